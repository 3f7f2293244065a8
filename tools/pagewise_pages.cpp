// Renders the manual's pages on the headless screen, exactly as the window paints them, and
// prints the page catalogue: for documentation, reviews and translators, in a package of its own.

#include "catalogue_json.h"
#include "catalogue_po.h"
#include "edition_list.h"
#include "pages_command_line.h"
#include "page_render.h"
#include "png_writer.h"
#include "text_fit.h"

#include "manual/page_catalogue.h"

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Only a file that cannot be written is reported here; exceptions from the encoder travel on to
// main.
bool write(const std::string& path, const form::software::Image& image)
{
    if (tools::write_png(path, image.width, image.height, image.pixels, tools::PngAlpha::Opaque))
        return true;
    std::cerr << "pagewise-pages: cannot write " << path << '\n';
    return false;
}

// Prints each text that does not fit and a summary; the status is 1 when any does not.
int check_fit(const tools::Request& request)
{
    const std::vector<tools::LabelFit> fits = tools::check_fit(*request.texts, tools::fit_densities);
    std::size_t too_long = 0;
    for (const tools::LabelFit& fit : fits) {
        if (!fit.fits()) {
            std::cout << tools::describe(fit) << '\n';
            ++too_long;
        }
    }
    std::cout << request.texts->language << ": " << fits.size() << " texts in their labels at "
              << tools::fit_density_list() << " dpi: ";
    if (too_long == 0)
        std::cout << "all fit\n";
    else
        std::cout << too_long << " do not fit\n";
    return std::cout.flush() && too_long == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    tools::Request request;
    try {
        request = tools::parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const tools::BadArguments& refusal) {
        std::cerr << "pagewise-pages: " << refusal.what() << '\n';
        return 2;
    }
    try {
        if (request.answer != tools::Answer::Render) {
            // The version is the project's, which the build passes in.
            std::cout << (request.answer == tools::Answer::Help ? tools::help_text()
                                                                : "pagewise-pages " PAGEWISE_VERSION "\n");
            return std::cout.flush() ? 0 : 1;
        }
        if (request.json) {
            const manual::PageCatalogue catalogue(*request.texts);
            std::cout << tools::catalogue_json(request.texts->language, *request.texts, catalogue);
            return std::cout.flush() ? 0 : 1;
        }
        if (request.po) {
            // The source language's texts are the ids that the catalogue translates.
            std::cout << tools::catalogue_po(*tools::known_editions().front().texts, *request.texts);
            return std::cout.flush() ? 0 : 1;
        }
        if (request.check_fit)
            return check_fit(request);
        if (request.sheet)
            return write(*request.sheet, tools::render_contact_sheet(*request.texts)) ? 0 : 1;
        return write(*request.png,
                   tools::render_page(*request.texts, *request.page, request.density.value_or(form::Density(96))))
            ? 0
            : 1;
    } catch (const std::exception& error) {
        std::cerr << "pagewise-pages: " << error.what() << '\n';
        return 1;
    }
}
