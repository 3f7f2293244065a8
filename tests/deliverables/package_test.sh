#!/bin/sh
# Builds the two Debian packages into a temporary directory and checks them: lintian finds
# nothing to warn about, each holds exactly the files a desktop installation needs, its
# dependencies came from dpkg-shlibdeps, and its program is stripped but keeps its identity.
# Usage: package_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi

failed=0
fail() { echo "FAIL: $*"; failed=1; }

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
        "./usr/share/man/man1/$package.1.gz" \
        "./usr/share/metainfo/$app.metainfo.xml" $localized | sort)
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
    [ "$listed" = "$expected" ] || fail "$package holds:
$listed
expected:
$expected"

    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libstdc++6 libxcb1 libfreetype6 libturbojpeg0; do
        echo "$depends" | grep -q "\\b$library\\b" || fail "$package does not depend on $library: $depends"
    done

    dpkg-deb -x "$deb" "$work/$package"
    binary="$work/$package/usr/bin/$package"
    sections=$(readelf -S -W "$binary")
    echo "$sections" | grep -q '\.symtab' && fail "$package: the program is not stripped"
    echo "$sections" | grep -q '\.comment' && fail "$package: the program keeps .comment"
    readelf --notes "$binary" | grep -q "\"name\":\"$package\"" || fail "$package: the package note is gone"
    icon=$(file -b "$work/$package/usr/share/icons/hicolor/48x48/apps/$package.png")
    case $icon in
        "PNG image data, 48 x 48, 8-bit/color RGBA"*) ;;
        *) fail "$package: the icon is $icon" ;;
    esac
done
[ $failed -eq 0 ] && echo "both packages are clean"
exit $failed
