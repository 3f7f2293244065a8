// The POSIX services: include nothing but the C++ library and the system's own headers; every
// Linux backend may include them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// System libraries that the program loads the first time it needs them instead of at start, so
// that a start that never needs one never maps it: each costs time before main() and resident
// memory. A library is a table of its functions, typed as its header declares them:
//
//   #define PAGEWISE_PIXMAN_FUNCTIONS(X) X(pixman_image_create_bits) X(pixman_image_unref)
//   PAGEWISE_SYSTEM_LIBRARY(Pixman, "libpixman-1.so.0", PAGEWISE_PIXMAN_FUNCTIONS);
//
//   if (const Pixman* pixman = posix::optional_library<Pixman>("what the program does without it"))
//       pixman->pixman_image_unref(image);
//
// A library is opened by its soname (the one its Debian package ships), with its symbols kept to
// itself (RTLD_LOCAL) and bound at once, and resolved all or nothing: either every function of
// the table is there or the program uses none of them. It is loaded once, by whichever thread
// asks first, and never closed, as a linked library would stay.
namespace form::posix {

namespace detail {

// The library's handle, or null with `failure` saying why in one line.
void* open_library(const char* soname, std::string& failure);
// The function's address, or null with `failure` saying which one is missing.
void* find_function(void* library, const char* soname, const char* name, std::string& failure);
void close_library(void* library);
// "<program>: <failure>; <without>" on stderr, as one write.
void report_missing(const std::string& failure, const char* without);

} // namespace detail

// What loading a table's library came to: its functions, or why there are none.
template<class Table> struct LoadedLibrary {
    std::optional<Table> functions;
    std::string failure;
};

// Loads the library on the first call (thread-safe); every later call returns the same result.
template<class Table> const LoadedLibrary<Table>& load_library()
{
    static const LoadedLibrary<Table> loaded = [] {
        LoadedLibrary<Table> result;
        void* library = detail::open_library(Table::soname, result.failure);
        if (!library)
            return result;
        Table table;
        auto find = [&](auto& function, const char* name) {
            void* address = detail::find_function(library, Table::soname, name, result.failure);
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
            return address != nullptr;
        };
        if (!table.resolve(find)) {
            detail::close_library(library);
            return result;
        }
        result.functions = table;
        return result;
    }();
    return loaded;
}

// A library the program can do without: its functions, or null once one line on stderr has said
// what is missing and what the program does instead (`without`, from the first caller).
template<class Table> const Table* optional_library(const char* without)
{
    static const Table* const table = [without] {
        const LoadedLibrary<Table>& loaded = load_library<Table>();
        if (!loaded.functions)
            detail::report_missing(loaded.failure, without);
        return loaded.functions ? &*loaded.functions : nullptr;
    }();
    return table;
}

// A library the program cannot go on without: its functions, or the runtime's error at the access
// that needed it, which ends the program through the one failure report.
template<class Table> const Table& required_library()
{
    const LoadedLibrary<Table>& loaded = load_library<Table>();
    if (!loaded.functions)
        throw std::runtime_error(loaded.failure);
    return *loaded.functions;
}

namespace detail {

// The table a member of it belongs to.
template<class> struct TableOf;
template<class Member, class Table> struct TableOf<Member Table::*> {
    using type = Table;
};

} // namespace detail

// One function of a required library, called as the function itself would be: a library's
// header can give each of its function names one of these within a namespace of the program's
//
//   inline constexpr posix::RequiredFunction<&FreeType::FT_Init_FreeType> FT_Init_FreeType {};
//
// so that the calling code there reads as if it were linked. As a variable rather than a
// function, the name also keeps argument-dependent lookup from finding the header's declaration.
template<auto function> struct RequiredFunction {
    template<class... Arguments> auto operator()(Arguments&&... arguments) const
    {
        using Table = typename detail::TableOf<decltype(function)>::type;
        return (required_library<Table>().*function)(std::forward<Arguments>(arguments)...);
    }
};

// One variable of a required library (a table's member for it is the address dlsym gives), taken
// by its address as the variable itself would be: `&name` is the loaded library's variable.
template<auto variable> struct RequiredVariable {
    auto operator&() const
    {
        using Table = typename detail::TableOf<decltype(variable)>::type;
        return required_library<Table>().*variable;
    }
};

} // namespace form::posix

// One member per function of FUNCTIONS, typed from the declaration the library's header gives (a
// variable's member is its address).
#define PAGEWISE_SYSTEM_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
// Resolves one member by its name; a table's resolve() is these joined by &&.
#define PAGEWISE_SYSTEM_FUNCTION_FIND(name) &&find(name, #name)

#define PAGEWISE_SYSTEM_LIBRARY(Table, library_soname, FUNCTIONS)                                                      \
    struct Table {                                                                                                     \
        static constexpr const char* soname = library_soname;                                                          \
        FUNCTIONS(PAGEWISE_SYSTEM_FUNCTION_POINTER)                                                                    \
        template<class Find> bool resolve(Find find) { return true FUNCTIONS(PAGEWISE_SYSTEM_FUNCTION_FIND); }         \
    }
