#pragma once

#include <windows.h>

#include <type_traits>

// Every DLL the Windows program loads at run time rather than imports is declared here, with
// PAGEWISE_SYSTEM_LIBRARY, by one list of the functions the program takes from it, and loaded
// through this loader alone: the Windows side of backends/posix/system_library.h, in the same
// shape. From the list come the declarations and the forwarders: in the namespace that holds the
// list, each function's own name is a forwarder to the loaded one, typed from the declaration in
// the system's header (decltype), so that the code there reads as if it were imported, a call
// that does not fit the header does not compile, and a call costs one call through a function
// pointer.
//
// clang-format off
//   #define PAGEWISE_OLEACC_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(LresultFromObject) SYMBOL(AccessibleObjectFromWindow)
//   PAGEWISE_SYSTEM_LIBRARY(Oleacc, L"oleacc.dll", PAGEWISE_OLEACC_SYMBOLS);
//
//   if (!win32::load_library<Oleacc>())
//       return 0;
//   return LresultFromObject(iid, wparam, object);
// clang-format on
//
// A DLL is loaded from the system directory only, never from the program's or the current one,
// once, on the first call that asks for it, and never freed. Its functions are resolved all or
// nothing: every SYMBOL is set, or none is; an OPTIONAL one, which older versions of Windows
// lack, does not fail the load, and the code checks it before the call. Nothing is said where a
// DLL is missing (the program has no console): the caller does without it.
//
// To add a DLL: write its list beside the code that uses it, declare it there with
// PAGEWISE_SYSTEM_LIBRARY, and load it at the moment the program first needs it and no earlier,
// with load_library(): until then every forwarder is null.
namespace form::win32 {

template<class Pointer> class Symbol;

namespace detail {

// The DLL of that name in the system directory, or null.
HMODULE open_library(const wchar_t* name);
// The function's address, or null. GetProcAddress's own type says nothing of the function's: the
// cast through void(*)() tells the compiler that the caller, not the type system, vouches for it.
inline void (*find_symbol(HMODULE library, const char* name))()
{
    return reinterpret_cast<void (*)()>(GetProcAddress(library, name));
}

// What the loader sets a symbol with.
struct Binder {
    template<class Pointer> static void bind(Symbol<Pointer>& symbol, void (*address)())
    {
        symbol.m_address = reinterpret_cast<Pointer>(address);
    }
};

// A system function is called with the parameters its header gives it (WINAPI: on 32-bit
// Windows the callee pops them), so that each argument converts as in a direct call.
template<class Pointer> class Call;

template<class Result, class... Parameters> class Call<Result(WINAPI*)(Parameters...)> {
public:
    [[gnu::always_inline]] Result operator()(Parameters... arguments) const { return m_address(arguments...); }

protected:
    Result(WINAPI* m_address)(Parameters...) = nullptr;
    friend struct Binder;
};

} // namespace detail

// One function of a loaded DLL, under its own name: called as the function would be, `&name` as
// its address.
template<class Pointer> class Symbol : public detail::Call<Pointer> {
public:
    Pointer operator&() const { return this->m_address; }
    // Whether the loaded DLL has it: false only for an OPTIONAL one it lacks, or before the DLL
    // is loaded.
    explicit operator bool() const { return this->m_address != nullptr; }
};

// Loads the DLL on the first call; whether it is there with every required function, on that
// call and every later one.
template<class Library> bool load_library()
{
    static const bool loaded = [] {
        HMODULE library = detail::open_library(Library::name);
        if (!library)
            return false;
        auto find = [library](auto& symbol, const char* name, bool optional) {
            void (*address)() = detail::find_symbol(library, name);
            detail::Binder::bind(symbol, address);
            return address != nullptr || optional;
        };
        if (Library::resolve(find))
            return true;
        auto unset = [](auto& symbol, const char*, bool) {
            detail::Binder::bind(symbol, nullptr);
            return true;
        };
        Library::resolve(unset);
        FreeLibrary(library);
        return false;
    }();
    return loaded;
}

} // namespace form::win32

// One forwarder per function of a list, typed from the declaration the system's header gives.
#define PAGEWISE_SYSTEM_SYMBOL(name) inline constinit ::form::win32::Symbol<decltype(&::name)> name {};
// Sets one forwarder by its name; a list's resolve() is these joined by &&.
#define PAGEWISE_SYSTEM_REQUIRED(name) &&find(name, #name, false)
#define PAGEWISE_SYSTEM_OPTIONAL(name) &&find(name, #name, true)

#define PAGEWISE_SYSTEM_LIBRARY(Library, library_name, SYMBOLS)                                                        \
    SYMBOLS(PAGEWISE_SYSTEM_SYMBOL, PAGEWISE_SYSTEM_SYMBOL)                                                            \
    struct Library {                                                                                                   \
        static constexpr const wchar_t* name = library_name;                                                           \
        template<class Find> static bool resolve(Find& find)                                                           \
        {                                                                                                              \
            return true SYMBOLS(PAGEWISE_SYSTEM_REQUIRED, PAGEWISE_SYSTEM_OPTIONAL);                                   \
        }                                                                                                              \
    }
