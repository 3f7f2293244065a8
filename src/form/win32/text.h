#pragma once

#include <string>
#include <string_view>

namespace form::win32 {

// The runtime's captions are UTF-16 code units, which is what wchar_t holds on Windows: they go
// to the wide API calls as they are, without a copy.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline const wchar_t* wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

// Error messages and the program's name are UTF-8.
std::wstring widen(std::string_view utf8);

} // namespace form::win32
