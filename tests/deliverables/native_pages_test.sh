#!/bin/sh
# What a cross-built page renderer draws is, byte for byte, what the build machine's draws with
# the same glyphs (a native build of it with the programs' glyph tables, tests/CMakeLists.txt):
# every page of both editions at 96 dpi, where the picture is the pixels decoded at build time,
# and at 192 dpi, where it is enlarged twice; two pages at 120 and 144 dpi, where pixman enlarges
# it. Below and between those densities the text is drawn by FreeType at run time and the
# picture at 72 dpi is reduced by the JPEG decoder: compared too where the build machine's
# FreeType draws the glyphs as the architecture's does (its own bake_glyphs makes the same
# tables from the same face and characters), which is not so everywhere.
#   native_pages_test.sh NATIVE_PAGES_TOOL PAGES_TOOL GLYPH_TABLES NATIVE_BAKE_GLYPHS FONT LIST...
set -u
native=$1
foreign=$2
tables=$3
native_bake=$4
font=$5
shift 5
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/checks.sh"

# The same picture, or how many pixels differ.
same_page() { # edition page dpi
    name="$work_dir/$1-$(echo "$2" | tr ' ' -)-$3"
    "$native" --edition "$1" --page "$2" --dpi "$3" --png "$name.native.png" || return 1
    run_within 120 "the page tool to render $1 $2 at $3 dpi" "$foreign" --edition "$1" --page "$2" --dpi "$3" \
        --png "$name.png" || return 1
    cmp -s "$name.native.png" "$name.png" && return 0
    echo "$1 $2 at $3 dpi: $(compare -metric AE "$name.native.png" "$name.png" null: 2>&1) pixels differ" >&2
    return 1
}

"$native_bake" "$font" "$work_dir/native_tables.cpp" "$@" || fail "the build machine's bake_glyphs failed"
between="72 110.4"
if ! cmp -s "$work_dir/native_tables.cpp" "$tables"; then
    echo "The build machine's FreeType draws some glyphs otherwise than this architecture's: not compared at $between dpi"
    between=""
fi

for edition in en de; do
    pages=$("$native" --edition "$edition" --json | /usr/bin/python3 -c \
        'import json, sys; print("\n".join(p["page"] for p in json.load(sys.stdin)["pages"]))')
    [ -n "$pages" ] || fail "$edition: the native page tool lists no pages"
    printf 'start-up\n%s\n' "$pages" >"$work_dir/pages"
    while read -r page; do
        for dpi in 96 192; do
            check "$edition $page at $dpi dpi is the native picture" same_page "$edition" "$page" "$dpi"
        done
    done <"$work_dir/pages"
    for page in start-up "Interface 1"; do
        for dpi in 120 144 $between; do
            check "$edition $page at $dpi dpi is the native picture" same_page "$edition" "$page" "$dpi"
        done
    done
done
checks_summary
