#include "support/editions.h"
#include "support/page_state.h"

#include "editions/text_set.h"
#include "form/headless/screen.h"
#include "form/region.h"
#include "form/software/builtin_font.h"
#include "form/software/jpeg_image.h"
#include "viewer/form1.h"

#include <gtest/gtest.h>

namespace {

using form::software::Image;
using form::software::Pixel;
using form::software::PixelView;

// The window keeps the picture alone as its base layer and composes only the pieces that labels
// draw over, band by band in a small buffer. Put together in memory the same way, the pieces
// must give the pixels of the whole form painted at once, which the headless screen shows.
Image composed_in_pieces(form::Form& form, form::Density density, int band_rows)
{
    form::software::FontEngine fonts(form::software::builtin_font(), density);
    form::PixelRect client = form.client_rect();
    const form::Picture* backdrop = form.backdrop();
    if (!backdrop)
        return {};
    form::PixelRect rect = form.pixel_rect(*backdrop);
    Image base { rect.width(), rect.height(),
        std::vector<Pixel>(static_cast<std::size_t>(rect.width()) * rect.height()) };
    form::software::decode_jpeg(backdrop->encoded(), base.view());
    form::software::RasterPainter painter(fonts, base.view(), { rect.left, rect.top });
    painter.use_picture(backdrop->encoded(), base.view());
    form.paint_base(painter, client);

    Image out { client.width(), client.height(),
        std::vector<Pixel>(static_cast<std::size_t>(client.width()) * client.height()) };
    std::vector<form::PixelRect> overlays;
    std::vector<form::RegionPiece> pieces;
    form.overlays(overlays);
    form::split_by_cover(client, overlays, pieces);
    std::vector<Pixel> scratch;
    for (const form::RegionPiece& piece : pieces) {
        for (int top = piece.rect.top; top < piece.rect.bottom; top += band_rows) {
            form::PixelRect band { piece.rect.left, top, piece.rect.right,
                std::min(piece.rect.bottom, top + band_rows) };
            PixelView source { base.view().row(band.top - rect.top) + (band.left - rect.left), band.width(),
                band.height(), base.width };
            if (piece.covered) {
                scratch.assign(static_cast<std::size_t>(band.width()) * band.height(), 0);
                source = { scratch.data(), band.width(), band.height(), band.width() };
                painter.set_target(source, { band.left, band.top });
                form.paint(painter, band);
            }
            for (int y = 0; y < band.height(); ++y)
                std::copy(source.row(y), source.row(y) + band.width(), out.view().row(band.top + y) + band.left);
        }
    }
    return out;
}

TEST(Composition, PiecesOverThePictureGiveTheWholeFrameAtEveryDensity)
{
    for (const editions::TextSet* texts : both_editions) {
        for (int dpi : { 96, 144, 192 }) {
            for (bool paged : { false, true }) {
                SCOPED_TRACE(testing::Message() << dpi << " dpi, " << (paged ? "Interface 2" : "start-up"));
                viewer::Form1 window(*texts);
                if (paged)
                    put_page(window, manual::PageName::Interface2);
                form::headless::Screen screen(window.form(), form::Density(dpi));
                screen.update();
                // Bands of 7 rows cut every line of text somewhere.
                Image pieces = composed_in_pieces(window.form(), form::Density(dpi), 7);
                ASSERT_EQ(pieces.width, screen.image().width);
                ASSERT_EQ(pieces.height, screen.image().height);
                EXPECT_TRUE(pieces.pixels == screen.image().pixels);
            }
        }
    }
}

} // namespace
