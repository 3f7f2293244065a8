#include "form/win32/font_cache.h"

#include "form/win32/dpi.h"

#include <cmath>
#include <string>

namespace form::win32 {

FontCache::FontCache(int dpi)
    : m_dpi(dpi)
{
}

FontCache::~FontCache()
{
    for (auto& [spec, font] : m_fonts)
        DeleteObject(font);
}

HFONT FontCache::font(const FontSpec& spec)
{
    for (auto& [cached, font] : m_fonts) {
        if (cached == spec)
            return font;
    }
    HFONT font = create(spec);
    m_fonts.emplace_back(spec, font);
    return font;
}

HFONT FontCache::create(const FontSpec& spec) const
{
    LOGFONTW logfont {};
    if (spec.is_default()) {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logfont, &logfont);
        // The stock font is made for the system DPI; the window may sit on a monitor with another.
        logfont.lfHeight = MulDiv(logfont.lfHeight, m_dpi, system_dpi());
    } else {
        // A negative height asks for the character height (the em), which is what points measure.
        logfont.lfHeight = -static_cast<LONG>(std::lround(spec.points * m_dpi / 72.0));
        logfont.lfWeight = spec.weight;
        logfont.lfItalic = spec.italic;
        // The font draws its own underline, so it sits where the face puts it; the painter
        // reports no underline of its own to the runtime (see GdiPainter::metrics).
        logfont.lfUnderline = spec.underline;
        logfont.lfStrikeOut = spec.strikeout;
        logfont.lfCharSet = static_cast<BYTE>(spec.charset);
        logfont.lfOutPrecision = OUT_DEFAULT_PRECIS;
        logfont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        logfont.lfQuality = DEFAULT_QUALITY;
        logfont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        std::wstring face(spec.face.begin(), spec.face.end()); // face names in designs are ASCII
        face.copy(logfont.lfFaceName, LF_FACESIZE - 1);
    }
    HFONT font = CreateFontIndirectW(&logfont);
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace form::win32
