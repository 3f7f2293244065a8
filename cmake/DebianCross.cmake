# What the toolchain files of the Linux cross-builds share: Debian 12's cross compilers
# (crossbuild-essential-ARCH) and the libraries of the architecture the programs are for. The
# toolchain file sets, before it includes this one:
#   PAGEWISE_CROSS_TRIPLET      the GNU triplet, which names the compilers
#   PAGEWISE_CROSS_MULTIARCH    the multiarch folders' name, where it is not the triplet
#   PAGEWISE_CROSS_PROCESSOR    CMAKE_SYSTEM_PROCESSOR
#   PAGEWISE_DEB_HOST_ARCH      the architecture as dpkg names it: the packages' and the flags'
#   PAGEWISE_CROSS_SYSROOT      where the libraries are when they are not installed beside the
#                               build machine's own (an extracted root, scripts/install-dependencies);
#                               empty for multiarch (dpkg --add-architecture)
#   PAGEWISE_CROSS_EMULATOR     what runs the programs on the build machine: qemu-user, or nothing
#                               where the build machine's processor runs them itself
# The programs that the build runs (tools/) are built for the build machine (cmake/HostTools.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PAGEWISE_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${PAGEWISE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PAGEWISE_CROSS_TRIPLET}-g++)
set(CMAKE_ASM_COMPILER ${PAGEWISE_CROSS_TRIPLET}-gcc)
if(NOT PAGEWISE_CROSS_MULTIARCH)
    set(PAGEWISE_CROSS_MULTIARCH ${PAGEWISE_CROSS_TRIPLET})
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${PAGEWISE_CROSS_MULTIARCH})

# pkg-config reads the architecture's .pc files only; the build machine's would name its own
# libraries.
set(pkgconfig_dirs /usr/lib/${PAGEWISE_CROSS_MULTIARCH}/pkgconfig /usr/share/pkgconfig)
if(PAGEWISE_CROSS_SYSROOT)
    if(NOT EXISTS "${PAGEWISE_CROSS_SYSROOT}/usr/lib/${PAGEWISE_CROSS_MULTIARCH}")
        message(FATAL_ERROR "${PAGEWISE_CROSS_SYSROOT} holds no ${PAGEWISE_CROSS_MULTIARCH} libraries: "
            "run scripts/install-dependencies --cross")
    endif()
    set(CMAKE_SYSROOT "${PAGEWISE_CROSS_SYSROOT}")
    # Headers, libraries and packages from the root only; programs are the build machine's.
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    list(TRANSFORM pkgconfig_dirs PREPEND "${PAGEWISE_CROSS_SYSROOT}")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "${PAGEWISE_CROSS_SYSROOT}")
endif()
list(JOIN pkgconfig_dirs ":" pkgconfig_path)
set(ENV{PKG_CONFIG_LIBDIR} "${pkgconfig_path}")
set(ENV{PKG_CONFIG_PATH} "")

# The unit tests run through it (CTest and the test discovery prefix it), and so do the tests that
# start the programs themselves (tests/CMakeLists.txt hands it to them).
set(CMAKE_CROSSCOMPILING_EMULATOR ${PAGEWISE_CROSS_EMULATOR})
