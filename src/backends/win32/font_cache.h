#pragma once

#include "form/font.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace form::win32 {

// The GDI fonts of one density, made on first use and kept for the window's life.
//
// Labels without a font of their own get the face and size of DEFAULT_GUI_FONT: the 8-point
// sans-serif of dialogs that the designed label heights (17 pixels a line) and the body's line
// breaks were laid out for. The non-client message font is 9-point on current systems and
// would wrap the body into more lines than its label holds.
class FontCache {
public:
    explicit FontCache(int dpi);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    HFONT font(const FontSpec& spec);

private:
    HFONT create(const FontSpec& spec) const;

    int m_dpi;
    std::vector<std::pair<FontSpec, HFONT>> m_fonts;
};

} // namespace form::win32
