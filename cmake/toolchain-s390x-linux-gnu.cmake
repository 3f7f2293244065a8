# Big-endian 64-bit IBM Z programs (Debian's s390x) from Debian's cross compilers, run by
# qemu-user. Their libraries are not installed beside the build machine's own: Debian 12's
# security updates are not built for s390x, so its C library cannot match the build machine's
# version, which multiarch requires. They come from a root of s390x packages extracted by
# scripts/install-dependencies --cross.
set(PAGEWISE_CROSS_TRIPLET s390x-linux-gnu)
set(PAGEWISE_CROSS_PROCESSOR s390x)
set(PAGEWISE_DEB_HOST_ARCH s390x)
set(PAGEWISE_CROSS_SYSROOT /opt/pagewise/sysroot-s390x)
set(PAGEWISE_CROSS_EMULATOR qemu-s390x -L ${PAGEWISE_CROSS_SYSROOT})
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
