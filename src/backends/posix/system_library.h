// The POSIX services: include nothing but the C++ library and the system's own headers; every
// Linux backend may include them.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

// Every library the program loads at run time is declared here, with PAGEWISE_SYSTEM_LIBRARY, by
// one list of the symbols the program takes from it, and loaded through this loader alone: none
// is linked, so that a start maps only what it needs (each library costs time before main() and
// resident memory). From the list come the declarations and the forwarders: in the namespace
// that holds the list, each symbol's own name is a forwarder to the loaded one, typed from the
// declaration in the library's header (decltype), so that the code there reads as if it were
// linked, a call that does not fit the header does not compile, and a call costs one call
// through a function pointer.
//
// clang-format off
//   #define PAGEWISE_PIXMAN_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(pixman_image_unref) OPTIONAL(pixman_image_create_bits_no_clear)
//   PAGEWISE_SYSTEM_LIBRARY(Pixman, "libpixman-1.so.0", PAGEWISE_PIXMAN_SYMBOLS);
//
//   if (!posix::load_optional<Pixman>("what the program does without it"))
//       return;
//   pixman_image_unref(image);
//   if (pixman_image_create_bits_no_clear) // null where the library is too old to have it
//       ...
// clang-format on
//
// A SYMBOL may be a variable too: `&name` is the loaded library's variable (or function). The
// library is opened by its soname (the one its Debian package ships), with its symbols kept to
// itself (RTLD_LOCAL) and bound at once, and resolved all or nothing: every SYMBOL is set, or
// none is. An OPTIONAL symbol, one that older versions of the library lack, does not fail the
// load; the code checks it before the call. A library is loaded once, by whichever thread asks
// first, and never closed, as a linked library would stay.
//
// To add a library: write its list beside the code that uses it, in the backend that may include
// its header (scripts/check-layers), and declare it there with PAGEWISE_SYSTEM_LIBRARY. Load it
// at the moment the program first needs it and no earlier, with load_optional() where the
// program can do without it (one line on stderr says what it does instead) or load_required()
// where it cannot: until then every forwarder is null. Name its package in the packages'
// dependencies (packaging/CMakeLists.txt), since the linker's list does not show it.
namespace form::posix {

template<class Pointer> class Symbol;

// "<program>: <failure>; <without>" on stderr, as one write: the line load_optional() writes,
// and the one for anything else the program goes on without (a bus it gives up).
void report_doing_without(const std::string& failure, const char* without);

namespace detail {

// The library's handle, or null with `failure` saying why in one line.
void* open_library(const char* soname, std::string& failure);
// The symbol's address, or null with `failure` saying which one is missing.
void* find_symbol(void* library, const char* soname, const char* name, std::string& failure);
void close_library(void* library);

// What the loader sets a symbol with.
struct Binder {
    template<class Pointer> static void bind(Symbol<Pointer>& symbol, void* address)
    {
        symbol.m_address = reinterpret_cast<Pointer>(address);
    }
};

// A symbol's address, null until its library is loaded.
template<class Pointer> class Address {
protected:
    Pointer m_address = nullptr;
    friend struct Binder;
};

// A function is called with the parameters its header gives it, so that each argument converts
// as in a direct call (a null pointer constant too); a variadic one passes the rest on as they
// come, to be promoted by the call through the pointer as by a direct call. A variable has no
// call.
template<class Pointer, class Type = std::remove_pointer_t<Pointer>> class Call : public Address<Pointer> {
};

template<class Pointer, class Result, class... Parameters, bool no_throw>
class Call<Pointer, Result(Parameters...) noexcept(no_throw)> : public Address<Pointer> {
public:
    [[gnu::always_inline]] Result operator()(Parameters... arguments) const { return this->m_address(arguments...); }
};

template<class Pointer, class Result, class... Parameters, bool no_throw>
class Call<Pointer, Result(Parameters..., ...) noexcept(no_throw)> : public Address<Pointer> {
public:
    template<class... Rest> [[gnu::always_inline]] Result operator()(Parameters... arguments, Rest... rest) const
    {
        return this->m_address(arguments..., rest...);
    }
};

// The symbol for a declaration: its type rebuilt from the parts of the header's, without the
// attributes (a format or a sentinel check) that a template argument cannot carry.
template<class Result, class... Parameters, bool no_throw>
auto symbol_for(Result (*)(Parameters...) noexcept(no_throw)) -> Symbol<Result (*)(Parameters...) noexcept(no_throw)>;
template<class Result, class... Parameters, bool no_throw>
auto symbol_for(Result (*)(Parameters..., ...) noexcept(no_throw))
    -> Symbol<Result (*)(Parameters..., ...) noexcept(no_throw)>;
template<class Variable> auto symbol_for(Variable*) -> Symbol<Variable*>;

} // namespace detail

// One symbol of a loaded library, under its own name: called as the function would be, `&name`
// as the function's or variable's address. As a variable rather than a function, the name also
// keeps argument-dependent lookup from finding the header's declaration.
template<class Pointer> class Symbol : public detail::Call<Pointer> {
public:
    Pointer operator&() const { return this->m_address; }
    // Whether the loaded library has it: false only for an OPTIONAL one it lacks, or before the
    // library is loaded.
    explicit operator bool() const { return this->m_address != nullptr; }
};

// What loading a list's library came to: every required symbol set, or why not.
struct LoadedLibrary {
    bool loaded = false;
    std::string failure;
};

// Loads the library on the first call (thread-safe); every later call returns the same result.
template<class Library> const LoadedLibrary& load_library()
{
    static const LoadedLibrary loaded = [] {
        LoadedLibrary result;
        void* library = detail::open_library(Library::soname, result.failure);
        if (!library)
            return result;
        auto find = [&]<class Pointer>(Symbol<Pointer>& symbol, const char* name, bool optional) {
            std::string missing;
            void* address = detail::find_symbol(library, Library::soname, name, optional ? missing : result.failure);
            detail::Binder::bind(symbol, address);
            return address != nullptr || optional;
        };
        if (!Library::resolve(find)) {
            auto unset = [](auto& symbol, const char*, bool) {
                detail::Binder::bind(symbol, nullptr);
                return true;
            };
            Library::resolve(unset);
            detail::close_library(library);
            return result;
        }
        result.loaded = true;
        return result;
    }();
    return loaded;
}

// Loads a library the program can do without: whether it is there, once one line on stderr has
// said what is missing and what the program does instead (`without`, from the first caller).
template<class Library> bool load_optional(const char* without)
{
    static const bool loaded = [without] {
        const LoadedLibrary& result = load_library<Library>();
        if (!result.loaded)
            report_doing_without(result.failure, without);
        return result.loaded;
    }();
    return loaded;
}

// Loads a library the program cannot go on without: where it cannot be loaded, the runtime's error
// at the access that needed it, which ends the program through the one failure report.
template<class Library> void load_required()
{
    const LoadedLibrary& result = load_library<Library>();
    if (!result.loaded)
        throw std::runtime_error(result.failure);
}

} // namespace form::posix

// One forwarder per symbol of a list, typed from the declaration the library's header gives.
#define PAGEWISE_SYSTEM_SYMBOL(name) inline constinit decltype(::form::posix::detail::symbol_for(&::name)) name {};
// Sets one forwarder by its name; a list's resolve() is these joined by &&.
#define PAGEWISE_SYSTEM_REQUIRED(name) &&find(name, #name, false)
#define PAGEWISE_SYSTEM_OPTIONAL(name) &&find(name, #name, true)

#define PAGEWISE_SYSTEM_LIBRARY(Library, library_soname, SYMBOLS)                                                      \
    SYMBOLS(PAGEWISE_SYSTEM_SYMBOL, PAGEWISE_SYSTEM_SYMBOL)                                                            \
    struct Library {                                                                                                   \
        static constexpr const char* soname = library_soname;                                                          \
        template<class Find> static bool resolve(Find& find)                                                           \
        {                                                                                                              \
            return true SYMBOLS(PAGEWISE_SYSTEM_REQUIRED, PAGEWISE_SYSTEM_OPTIONAL);                                   \
        }                                                                                                              \
    }
