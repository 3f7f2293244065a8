# shellcheck shell=sh
# Libraries that the program loads on demand, made unusable for the tests. Source it from sh or
# bash:
#
#   unusable_library PROGRAM DIR SONAME
#       puts into DIR, under SONAME, a real library of PROGRAM's architecture that has none of
#       SONAME's functions: with DIR in LD_LIBRARY_PATH the loader finds it first, loads it, and
#       the program meets a library it cannot use. The stand-in is a copy of libXau: it has
#       none of the functions the program asks any of its libraries for, needs only the C
#       library, and is there wherever libxcb is (which needs it). It is taken from beside the
#       C library the program is linked against: the directory of the program's architecture.

unusable_library()
{
    unusable_libc=$(ldd "$1" | awk '$1 == "libc.so.6" { print $3 }')
    mkdir -p "$2"
    cp "$(dirname "$unusable_libc")/libXau.so.6" "$2/$3"
}
