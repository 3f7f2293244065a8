#include "backends/posix/system_library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace form::posix::detail {

namespace {

// dlerror()'s own words name the library and the cause ("libfoo.so.1: cannot open shared object
// file: No such file or directory"); ours stand in where it has none.
std::string reason(const char* soname, const char* what)
{
    const char* text = dlerror();
    return text ? std::string(text) : std::string(soname) + " " + what;
}

} // namespace

void* open_library(const char* soname, std::string& failure)
{
    // RTLD_LOCAL: nothing else in the program resolves against it. RTLD_NOW: a library that
    // cannot bind every symbol fails here, not in the middle of a call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        failure = reason(soname, "cannot be loaded");
    return library;
}

void* find_symbol(void* library, const char* soname, const char* name, std::string& failure)
{
    dlerror();
    void* address = dlsym(library, name);
    if (!address)
        failure = reason(soname, (std::string("has no ") + name).c_str());
    return address;
}

void close_library(void* library) { dlclose(library); }

} // namespace form::posix::detail

namespace form::posix {

void report_doing_without(const std::string& failure, const char* without)
{
    // One call, so that the line reaches stderr whole.
    std::fprintf(stderr, "%s: %s; %s\n", program_invocation_short_name, failure.c_str(), without);
    std::fflush(stderr);
}

} // namespace form::posix
