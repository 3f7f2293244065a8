#!/bin/sh
# Builds the two Debian packages into a temporary directory and checks them: lintian finds
# nothing to warn about, each holds exactly the files a desktop installation needs, its
# dependencies came from dpkg-shlibdeps, and its program is stripped but keeps its identity.
# Usage: package_test.sh BUILD_DIR
set -eu
. "$(dirname "$0")/../support/checks.sh"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi

for package in pagewise zidudazo; do
    deb=$(echo "$work/${package}"_*.deb)
    [ -f "$deb" ] || { fail "no package $package"; continue; }

    # Clean even of information and pedantic tags.
    if ! tags=$(lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" 2>&1); then
        fail "lintian complains about $package"
    fi
    printf '%s\n' "$tags" | grep -v -e '^$' -e 'running with root privileges' || true

    # The German program has a German man page beside the English one.
    localized=""
    case $package in
        pagewise) app=io.github.pagewise.Pagewise ;;
        zidudazo) app=io.github.pagewise.Zidudazo localized="./usr/share/man/de/man1/$package.1.gz" ;;
    esac
    expected=$(printf '%s\n' \
        "./usr/bin/$package" \
        "./usr/share/applications/$app.desktop" \
        "./usr/share/doc/$package/changelog.gz" \
        "./usr/share/doc/$package/copyright" \
        "./usr/share/icons/hicolor/48x48/apps/$package.png" \
        "./usr/share/icons/hicolor/64x64/apps/$package.png" \
        "./usr/share/icons/hicolor/128x128/apps/$package.png" \
        "./usr/share/icons/hicolor/256x256/apps/$package.png" \
        "./usr/share/icons/hicolor/scalable/apps/$package.svg" \
        "./usr/share/man/man1/$package.1.gz" \
        "./usr/share/metainfo/$app.metainfo.xml" $localized | sort)
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
    [ "$listed" = "$expected" ] || fail "$package holds:
$listed
expected:
$expected"

    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libstdc++6 libxcb1 libxcb-shm0 libfreetype6; do
        echo "$depends" | grep -q "\\b$library\\b" || fail "$package does not depend on $library: $depends"
    done
    # Only a picture reduced below 96 dpi is decoded from its JPEG, and without the decoder it is
    # reduced from the pixels decoded at build time.
    dpkg-deb -f "$deb" Recommends | grep -q "\\blibturbojpeg0\\b" || fail "$package does not recommend libturbojpeg0"

    dpkg-deb -x "$deb" "$work/$package"
    binary="$work/$package/usr/bin/$package"
    sections=$(readelf -S -W "$binary")
    echo "$sections" | grep -q '\.symtab' && fail "$package: the program is not stripped"
    echo "$sections" | grep -q '\.comment' && fail "$package: the program keeps .comment"
    readelf --notes "$binary" | grep -q "\"name\":\"$package\"" || fail "$package: the package note is gone"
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
done
checks_summary || exit 1
echo "both packages are clean"
