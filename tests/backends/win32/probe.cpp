// Reports what the window system knows of a program's window, for the wine tests: the title, the
// client area's size and screen position, the frame's styles and the class's double-click style.
// Waits up to thirty seconds for the window: wine starts a program slowly on a loaded machine.
//   probe.exe TITLE
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: probe TITLE\n", stderr);
        return 2;
    }
    HWND window = nullptr;
    for (int i = 0; i < 300 && !window; ++i) {
        window = FindWindowW(nullptr, argv[1]);
        if (!window)
            Sleep(100);
    }
    if (!window) {
        std::fputs("no window\n", stderr);
        return 1;
    }
    wchar_t title[256] {};
    GetWindowTextW(window, title, 256);
    RECT client {};
    GetClientRect(window, &client);
    POINT origin {};
    ClientToScreen(window, &origin);
    auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    auto class_style = static_cast<DWORD>(GetClassLongW(window, GCL_STYLE));
    std::printf("title %ls\n", title);
    std::printf("client %ldx%ld\n", client.right - client.left, client.bottom - client.top);
    std::printf("origin %ld %ld\n", origin.x, origin.y);
    std::printf("caption %d\nsysmenu %d\nminimizebox %d\nmaximizebox %d\nthickframe %d\n",
        (style & WS_CAPTION) == WS_CAPTION, (style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0,
        (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0);
    std::printf("dblclks %d\n", (class_style & CS_DBLCLKS) != 0);
    return 0;
}
