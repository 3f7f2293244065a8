#!/bin/sh
# Builds the Debian packages into a temporary directory and checks them: lintian finds nothing
# to warn about, each holds exactly the files it needs (a program those of a desktop
# installation, the page tool its command, manual page and documentation), its dependencies came
# from dpkg-shlibdeps and name the libraries it loads, and its command is stripped but keeps its
# identity.
# Usage: package_test.sh BUILD_DIR
# A cross-build's packaged programs run through PAGEWISE_EMULATOR (tests/deliverables/CMakeLists.txt).
set -eu
. "$(dirname "$0")/../support/checks.sh"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi

for package in pagewise zidudazo pagewise-pages; do
    deb=$(echo "$work/${package}"_*.deb)
    [ -f "$deb" ] || { fail "no package $package"; continue; }

    # Clean even of information and pedantic tags.
    if ! tags=$(lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" 2>&1); then
        fail "lintian complains about $package"
    fi
    printf '%s\n' "$tags" | grep -v -e '^$' -e 'running with root privileges' || true

    # The German program has a German man page beside the English one; the page tool opens no
    # window and has none of a desktop's files.
    localized=""
    case $package in
        pagewise) app=io.github.pagewise.Pagewise ;;
        zidudazo) app=io.github.pagewise.Zidudazo localized="./usr/share/man/de/man1/$package.1.gz" ;;
        pagewise-pages) app="" ;;
    esac
    desktop=""
    [ -z "$app" ] || desktop=$(printf '%s\n' \
        "./usr/share/applications/$app.desktop" \
        "./usr/share/icons/hicolor/48x48/apps/$package.png" \
        "./usr/share/icons/hicolor/64x64/apps/$package.png" \
        "./usr/share/icons/hicolor/128x128/apps/$package.png" \
        "./usr/share/icons/hicolor/256x256/apps/$package.png" \
        "./usr/share/icons/hicolor/scalable/apps/$package.svg" \
        "./usr/share/lintian/overrides/$package" \
        "./usr/share/metainfo/$app.metainfo.xml")
    expected=$(printf '%s\n' \
        "./usr/bin/$package" \
        "./usr/share/doc/$package/changelog.gz" \
        "./usr/share/doc/$package/copyright" \
        "./usr/share/man/man1/$package.1.gz" $localized $desktop | sort)
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
    [ "$listed" = "$expected" ] || fail "$package holds:
$listed
expected:
$expected"

    # The painter's libraries for every package, a window's for the programs only.
    depends=$(dpkg-deb -f "$deb" Depends)
    needed="libc6 libstdc++6 libfreetype6 libpixman-1-0" unneeded=""
    case $package in
        pagewise-pages) needed="$needed zlib1g" unneeded="libxcb1 libxcb-shm0" ;;
        *) needed="$needed libxcb1" ;;
    esac
    for library in $needed; do
        echo "$depends" | grep -q "\\b$library\\b" || fail "$package does not depend on $library: $depends"
    done
    for library in $unneeded; do
        echo "$depends" | grep -q "\\b$library\\b" && fail "$package depends on $library, which it never loads"
    done
    # Without MIT-SHM's library a window's frames go over the socket.
    [ -z "$app" ] || dpkg-deb -f "$deb" Recommends | grep -q "\\blibxcb-shm0\\b" || fail "$package does not recommend libxcb-shm0"

    dpkg-deb -x "$deb" "$work/$package"
    binary="$work/$package/usr/bin/$package"
    sections=$(readelf -S -W "$binary")
    echo "$sections" | grep -q '\.symtab' && fail "$package: the program is not stripped"
    echo "$sections" | grep -q '\.comment' && fail "$package: the program keeps .comment"
    readelf --notes "$binary" | grep -q "\"name\":\"$package\"" || fail "$package: the package note is gone"
    if [ -z "$app" ]; then
        # The packaged tool runs from the package's own files and says the package's version.
        # shellcheck disable=SC2086 # the emulator's command and its arguments
        version=$(${PAGEWISE_EMULATOR:-} "$binary" --version) || fail "$package: --version fails"
        [ "$version" = "$package $(dpkg-deb -f "$deb" Version)" ] || fail "$package --version says $version"
        # shellcheck disable=SC2086
        ${PAGEWISE_EMULATOR:-} "$binary" --edition de --page "Quick Tips 2" --png "$work/page.png" ||
            fail "$package draws no page"
        continue
    fi
    for size in 48 64 128 256; do
        icon=$(file -b "$work/$package/usr/share/icons/hicolor/${size}x$size/apps/$package.png")
        case $icon in
            "PNG image data, $size x $size, 8-bit/color RGBA"*) ;;
            *) fail "$package: the $size-pixel icon is $icon" ;;
        esac
    done
    case $(file -b "$work/$package/usr/share/icons/hicolor/scalable/apps/$package.svg") in
        "SVG Scalable Vector Graphics image"*) ;;
        *) fail "$package: the scalable icon is no SVG" ;;
    esac

    # What a software centre's catalogue is made of: the package's files composed into
    # AppStream data, with its icon found at a size it takes.
    if ! appstreamcli compose --no-net --no-color --origin "$package" --result-root="$work/compose-$package" \
        "$work/$package" >"$work/compose.log" 2>&1; then
        fail "appstreamcli compose rejects $package:
$(cat "$work/compose.log")"
    fi
    # A language the metainfo names without its share of translated texts is composed as 0 %,
    # which a software centre shows as untranslated.
    catalogue="$work/compose-$package/usr/share/swcatalog/xml/$package.xml.gz"
    if ! zcat "$catalogue" | grep -q '<lang percentage="100">'; then
        fail "$package: the composed data gives its language no 100 %: $(zcat "$catalogue" | grep '<lang')"
    fi
done
checks_summary || exit 1
echo "the three packages are clean"
