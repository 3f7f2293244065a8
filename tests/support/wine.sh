# shellcheck shell=sh
# A fresh wine prefix for the Windows programs, on the X server of tests/support/xserver.sh
# (source that first and start a server). Source it from sh or bash:
#
#   . tests/support/wine.sh
#   start_wine_prefix DIR [decorated]
#       Makes a new 32-bit prefix in DIR (removed first) for $DISPLAY: Debian's wine fonts copied
#       in, and without "decorated" wine drawing the frames itself (for a server without a window
#       manager). Exports WINEPREFIX, WINEARCH, WINEDEBUG and WINEDLLOVERRIDES; at exit the
#       prefix's own wineserver is ended.

: "${work_dir:?source tests/support/xserver.sh first}"

start_wine_prefix()
{
    rm -rf "$1"
    export WINEPREFIX="$1" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    on_exit 'WINEPREFIX="'"$1"'" wineserver -k 2>/dev/null'
    if ! wineboot -i >"$work_dir/wineboot.log" 2>&1; then
        echo "FAIL: wineboot did not make the prefix $1; its log:" >&2
        sed 's/^/    /' "$work_dir/wineboot.log" >&2
        exit 1
    fi
    # Debian's wine does not find the fonts of its own fonts-wine package.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    if [ "${2:-}" != decorated ]; then
        # Without a window manager wine must draw the frame itself.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    fi
    wineserver -w
}
