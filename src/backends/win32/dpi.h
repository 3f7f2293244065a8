#pragma once

#include <windows.h>

namespace form::win32 {

// The density the window is shown at: its monitor's where the system tracks DPI per monitor,
// the system-wide one on older systems.
int window_dpi(HWND window);
int system_dpi();

// The outer size of a window whose client area is width x height pixels at the given DPI.
SIZE window_size_for_client(int width, int height, DWORD style, DWORD ex_style, int dpi);

} // namespace form::win32
