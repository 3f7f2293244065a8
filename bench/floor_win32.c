/* The least a Windows program can do to show a window of the viewer's size: one fixed-size
 * window that paints one ready bitmap on WM_PAINT. Under wine, the viewer's Windows build is
 * measured against it, as the Linux build is against the least xcb client. */
#include <windows.h>

#include <stdint.h>

enum { width = 639, height = 478 };

static HDC bitmap_dc;

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        BitBlt(dc, 0, 0, width, height, bitmap_dc, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void)previous;
    (void)command_line;
    /* Made before the window: the floor measures the window's cost, not a drawing's. */
    BITMAPINFO info
        = { { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 }, { { 0, 0, 0, 0 } } };
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!bitmap)
        return 1;
    uint32_t* pixels = bits;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = (uint32_t)(((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40);
    bitmap_dc = CreateCompatibleDC(NULL);
    SelectObject(bitmap_dc, bitmap);

    WNDCLASSW window_class
        = { 0, window_proc, 0, 0, instance, NULL, LoadCursor(NULL, IDC_ARROW), NULL, NULL, L"floor" };
    RegisterClassW(&window_class);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = { 0, 0, width, height };
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"floor", L"floor", style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
        frame.bottom - frame.top, NULL, NULL, instance, NULL);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
