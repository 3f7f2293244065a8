#include "support/drawn_lines.h"
#include "support/editions.h"

#include "backends/win32/back_buffer.h"
#include "backends/win32/gdi_painter.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void read_pixels(HDC dc, int width, int height, std::vector<std::uint32_t>& pixels)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

} // namespace

// The GDI painter's half of the density sweep: every page of both editions painted into a back
// buffer at every density from 96 to 216 dpi, and every line the layout keeps for a label
// (all of it inside, or only its top) must leave glyph pixels in the label. Prints one check
// line, "ok - ..." or "not ok - ..." with the first lines that went missing.
int main()
{
    constexpr int first_dpi = 96;
    constexpr int last_dpi = 216;
    constexpr int shown_failures = 5;
    int failures = 0;
    std::string detail;
    for (int dpi = first_dpi; dpi <= last_dpi; ++dpi) {
        for (const editions::TextSet* texts : both_editions) {
            viewer::Form1 window(*texts);
            window.form().set_density(form::Density(dpi));
            form::PixelRect client = window.form().client_rect();
            form::win32::BackBuffer buffer(client.width(), client.height());
            form::win32::GdiPainter gdi(buffer.dc(), dpi);
            TextOnBlack painter(gdi);
            // The buffer's pixels read once per page: one GetPixel per pixel would cost most of the run.
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(client.width()) * client.height());
            auto is_ink = [&](int x, int y) {
                return (pixels[static_cast<std::size_t>(y) * client.width() + x] & 0xffffff) != 0;
            };
            auto reread = [&] { read_pixels(buffer.dc(), client.width(), client.height(), pixels); };
            for_every_page(window, painter, [&](const std::string& page) {
                reread();
                for (const MissingLine& missing :
                    lines_laid_out_but_not_drawn(window.form(), painter, is_ink, reread)) {
                    if (failures++ < shown_failures)
                        detail += "; " + std::string(texts->language) + " " + page + " at " + std::to_string(dpi)
                            + " dpi, " + describe(missing);
                }
            });
        }
    }
    const char* name = "GDI painter: every line the layout keeps is drawn at 96 to 216 dpi on every page";
    if (failures == 0)
        std::printf("ok - %s\n", name);
    else
        std::printf("not ok - %s: %d missing%s\n", name, failures, detail.c_str());
    return failures == 0 ? 0 : 1;
}
