#pragma once

#include "backends/win32/text.h"
#include "form/failure_report.h"

#include <windows.h>

namespace form::win32 {

// The system's message box, over `owner` where there is one, and waits until it is dismissed.
inline void show_message_box(HWND owner, const FailureMessage& message)
{
    MessageBoxW(owner, wide(message.text), wide(message.title), MB_OK | MB_ICONERROR);
}

} // namespace form::win32
