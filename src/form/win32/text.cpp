/*
 * Converts UTF-8 to UTF-16 in two calls, one measuring and one writing.
 */
#include "form/win32/text.h"

#include <windows.h>

namespace form::win32 {

std::wstring widen(std::string_view utf8)
{
    // MultiByteToWideChar fails on a zero length.
    if (utf8.empty())
        return {};
    int size = static_cast<int>(utf8.size());
    // Given an explicit size, the count adds no terminator.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
    return out;
}

} // namespace form::win32
