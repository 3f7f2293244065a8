# Compiler and linker flags that every build of a deliverable gets.
#
# Debian's build flags with all hardening on (stack protector, fortified functions, read-only
# relocations bound at start) and with 64-bit file offsets and inode numbers where the
# architecture's are 32-bit (i386, whose stat() fails on a file whose inode number does not fit
# in them), as dpkg-buildflags gives them, so that the programs and packages a plain release
# build makes are the ones Debian would make. Debug, sanitizer, fuzzing and
# Windows builds leave them out: their -O2 would hide a debug build's variables, the sanitizers
# replace the fortified functions, and mingw has no use for them.

# The architecture the programs are for, as dpkg names it: the build machine's own, or the one a
# cross-build's toolchain file names (cmake/DebianCross.cmake). The flags, the packages and the
# programs' notes are that architecture's.
if(NOT WIN32 AND NOT PAGEWISE_DEB_HOST_ARCH)
    find_program(DPKG dpkg)
    if(DPKG)
        execute_process(COMMAND "${DPKG}" --print-architecture OUTPUT_VARIABLE PAGEWISE_DEB_HOST_ARCH
            OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(debian_flags_default OFF)
if(DPKG_BUILDFLAGS AND NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(debian_flags_default ON)
endif()
option(PAGEWISE_DEBIAN_BUILD_FLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ${debian_flags_default})

if(PAGEWISE_DEBIAN_BUILD_FLAGS)
    if(NOT DPKG_BUILDFLAGS)
        message(FATAL_ERROR "PAGEWISE_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (package dpkg-dev)")
    endif()
    # The file paths are mapped below for every build, from the right directories; dpkg's own
    # mapping would take whatever the current directory is.
    function(pagewise_debian_flags variable out)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all future=+lfs reproducible=-fixfilepath,-fixdebugpath"
                "DEB_HOST_ARCH=${PAGEWISE_DEB_HOST_ARCH}"
                "${DPKG_BUILDFLAGS}" --get ${variable}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        set(${out} "${flags}" PARENT_SCOPE)
    endfunction()
    pagewise_debian_flags(CPPFLAGS cppflags)
    pagewise_debian_flags(CFLAGS cflags)
    pagewise_debian_flags(CXXFLAGS cxxflags)
    pagewise_debian_flags(LDFLAGS ldflags)
    # CMake reads no CPPFLAGS: the fortify define goes with the compiler flags.
    string(APPEND CMAKE_C_FLAGS " ${cflags} ${cppflags}")
    string(APPEND CMAKE_CXX_FLAGS " ${cxxflags} ${cppflags}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ldflags}")
endif()

# The same program from the same commit wherever it is built: no source or build directory in
# the output (assertions, debug information), and the assembler's embedded files are named
# relative to them too. Debug builds keep the real paths, for the debugger to find the sources.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

# A Windows program's header holds the time it was linked, unless told to leave it at zero.
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
    # Sections that start on a page of the file, as they do in memory: wine then maps the
    # program's read-only data (the picture's pixels, 1.2 MB) from the file instead of reading
    # it into memory of the process's own at start.
    add_link_options(-Wl,--file-alignment,4096)
endif()

# The program's relative relocations (about 1300, for its tables of pointers) packed as DT_RELR,
# which glibc 2.36 reads: 2 KB for the loader to read at start where they took 32 KB, and as much
# less of the program file resident. Debian 12's binutils packs them for x86 only, and ignores the
# option with a warning elsewhere. The programs then need glibc 2.36, which dpkg-shlibdeps does not
# see (the version has no symbols): the packages name it (packaging/).
set(PAGEWISE_PACKED_RELOCATIONS OFF)
if(NOT WIN32 AND PAGEWISE_DEB_HOST_ARCH MATCHES "^(amd64|i386)$")
    add_link_options(LINKER:-z,pack-relative-relocs)
    set(PAGEWISE_PACKED_RELOCATIONS ON)
endif()
