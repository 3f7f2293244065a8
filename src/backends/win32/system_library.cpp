#include "backends/win32/system_library.h"

#include <string>

namespace form::win32::detail {

HMODULE open_library(const wchar_t* name)
{
    // By its full path in the system directory, never from the program's or current directory.
    wchar_t directory[MAX_PATH];
    UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path(directory, length);
    path += L'\\';
    path += name;
    return LoadLibraryW(path.c_str());
}

} // namespace form::win32::detail
