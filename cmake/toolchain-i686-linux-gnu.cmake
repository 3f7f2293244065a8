# 32-bit x86 programs (Debian's i386, for the i686 without SSE2 that Debian builds for) from
# Debian's cross compilers, built against the i386 libraries installed beside the build
# machine's own (multiarch). An x86-64 kernel runs them itself: no emulator.
set(PAGEWISE_CROSS_TRIPLET i686-linux-gnu)
set(PAGEWISE_CROSS_MULTIARCH i386-linux-gnu)
set(PAGEWISE_CROSS_PROCESSOR i686)
set(PAGEWISE_DEB_HOST_ARCH i386)
set(PAGEWISE_CROSS_SYSROOT "")
set(PAGEWISE_CROSS_EMULATOR "")
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
