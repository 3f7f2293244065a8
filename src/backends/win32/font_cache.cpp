#include "backends/win32/font_cache.h"

#include "backends/win32/dpi.h"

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

HFONT FontCache::create(const FontSpec& requested) const
{
    // The window's default font is the 8-point sans-serif the labels' heights and line breaks
    // were laid out for, asked for by name: the stock GUI font differs between Windows versions
    // and resolves to a wider face under some (Tahoma), which wraps the footer's first line.
    FontSpec spec = requested;
    if (spec.is_default()) {
        spec.face = "MS Sans Serif";
        spec.points = 8;
        spec.charset = DEFAULT_CHARSET;
    }
    LOGFONTW logfont {};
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
    HFONT font = CreateFontIndirectW(&logfont);
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace form::win32
