# 64-bit Arm programs (Debian's arm64) from Debian's cross compilers, built against the arm64
# libraries installed beside the build machine's own (multiarch), run by qemu-user.
set(PAGEWISE_CROSS_TRIPLET aarch64-linux-gnu)
set(PAGEWISE_CROSS_PROCESSOR aarch64)
set(PAGEWISE_DEB_HOST_ARCH arm64)
set(PAGEWISE_CROSS_SYSROOT "")
set(PAGEWISE_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
