#include "backends/win32/dpi.h"

namespace form::win32 {

namespace {

// The per-monitor functions came with Windows 10; looked up at run time so that the program
// still starts where they are missing.
template<class Function> Function user32_function(const char* name)
{
    FARPROC address = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    // void (*)() converts to any function pointer type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

int system_dpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int window_dpi(HWND window)
{
    static const auto get_dpi_for_window = user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (get_dpi_for_window) {
        if (UINT dpi = get_dpi_for_window(window))
            return static_cast<int>(dpi);
    }
    return system_dpi();
}

SIZE window_size_for_client(int width, int height, DWORD style, DWORD ex_style, int dpi)
{
    static const auto adjust_for_dpi = user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT rect { 0, 0, width, height };
    if (!adjust_for_dpi || !adjust_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    return { rect.right - rect.left, rect.bottom - rect.top };
}

} // namespace form::win32
