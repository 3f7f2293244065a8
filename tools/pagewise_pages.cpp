// Renders the manual's pages on the headless screen, exactly as the window paints them, and
// prints the page catalogue: for documentation, reviews and tests, never installed.

#include "catalogue_json.h"
#include "page_render.h"
#include "png_writer.h"
#include "text_fit.h"

#include "editions/text_set.h"
#include "manual/page_catalogue.h"

#include <array>
#include <charconv>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view usage
    = "usage: pagewise-pages --edition en|de (--page NAME --png FILE [--dpi 48.0..960.0] | "
      "--sheet FILE | --json | --check-fit)\n";

// The densities a translator's text has to fit at: the common desktop scales of 100 to 200 %.
constexpr std::array fit_densities { 96, 120, 144, 192 };

// What the command line asked for; an empty optional or null pointer means the option was not
// given, which is also how parse notices repeats. Once parse succeeds, texts is set and exactly
// one mode is chosen: page together with png, sheet, json or check_fit.
struct Request {
    const editions::TextSet* texts = nullptr;
    std::string_view edition;
    std::optional<std::string> page;
    std::optional<std::string> png;
    std::optional<std::string> sheet;
    std::optional<form::Density> density;
    bool json = false;
    bool check_fit = false;
};

// "110" or "110.4": whole dpi and at most one decimal, 48 to 960 dpi.
std::optional<form::Density> parse_density(std::string_view text)
{
    const char* const end = text.data() + text.size();
    int whole = 0;
    // from_chars takes neither leading blanks nor a plus sign, but it does take a minus, hence the
    // test for a negative value.
    auto [rest, error] = std::from_chars(text.data(), end, whole);
    if (error != std::errc() || rest == text.data() || whole < 0)
        return std::nullopt;
    int tenths = 10 * whole;
    if (rest != end) {
        // Exactly a point and one digit may follow, so "110." and "110.45" are refused. "110.4"
        // becomes 1100 + 4 = 1104, kept in whole tenths to avoid binary rounding.
        if (end - rest != 2 || rest[0] != '.' || rest[1] < '0' || rest[1] > '9')
            return std::nullopt;
        tenths += rest[1] - '0';
    }
    // Both ends are allowed: 48 is 480 tenths and passes, 47.9 is 479 and does not.
    if (tenths < 480 || tenths > 9600)
        return std::nullopt;
    return form::Density::from_tenths(tenths);
}

std::optional<Request> parse(const std::vector<std::string_view>& args)
{
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        if (option == "--json" || option == "--check-fit") {
            bool& flag = option == "--json" ? request.json : request.check_fit;
            // Giving the same flag twice is a usage error, as it is for the options with values.
            if (flag)
                return std::nullopt;
            flag = true;
            continue;
        }
        // The remaining options need a value, and the next argument is taken as it stands, even
        // when it begins with dashes.
        if (i + 1 == args.size())
            return std::nullopt;
        std::string_view value = args[++i];
        // Fills a slot once; a repeated option or an empty value returns false and leaves the slot
        // alone.
        auto take = [&](std::optional<std::string>& slot) {
            if (slot || value.empty())
                return false;
            slot = std::string(value);
            return true;
        };
        // A second --dpi or --edition fails its own condition, falls through to the last branch,
        // matches no name there and is refused like an unknown option.
        if (option == "--dpi" && !request.density) {
            // The densities a screen can have; the window takes the same bounds from Xft.dpi.
            // Tenths are what a fractional output scale comes to (150 % is 144 dpi, 115 % 110.4).
            request.density = parse_density(value);
            if (!request.density)
                return std::nullopt;
        } else if (option == "--edition" && !request.texts && (value == "en" || value == "de")) {
            request.edition = value;
            request.texts = value == "en" ? &editions::english : &editions::german;
        } else if (!(option == "--page" && take(request.page)) && !(option == "--png" && take(request.png))
            && !(option == "--sheet" && take(request.sheet))) {
            return std::nullopt;
        }
    }
    // Either of --page and --png counts as one mode, so one without the other still gives 1 and
    // has to be caught by the separate test on page below. Adding --json to a full pair gives 2. A
    // density is accepted only with a single page.
    const int modes = (request.page || request.png) + bool(request.sheet) + request.json + request.check_fit;
    const bool page = request.page && request.png;
    if (!request.texts || modes != 1 || (!page && (request.page || request.png)) || (request.density && !page))
        return std::nullopt;
    return request;
}

// Only a file that cannot be written is reported here; exceptions from the encoder travel on to
// main.
bool write(const std::string& path, const form::software::Image& image)
{
    if (tools::write_png(path, image.width, image.height, image.pixels, tools::PngAlpha::Opaque))
        return true;
    std::cerr << "pagewise-pages: cannot write " << path << '\n';
    return false;
}

// The start-up state is put first by hand because it is accepted as a name without being in the
// catalogue.
std::string page_names(const manual::PageCatalogue& catalogue)
{
    std::string names = "start-up";
    for (const manual::PageRecord& page : catalogue.pages())
        names += ", " + std::string(page.name);
    return names;
}

// Prints each text that does not fit and a summary; the status is 1 when any does not.
int check_fit(const Request& request)
{
    const std::vector<tools::LabelFit> fits = tools::check_fit(*request.texts, fit_densities);
    std::size_t too_long = 0;
    for (const tools::LabelFit& fit : fits) {
        if (!fit.fits()) {
            std::cout << tools::describe(fit) << '\n';
            ++too_long;
        }
    }
    // Joins the list as "96, 120, 144 and 192"; the last density is recognised by its value, so
    // the values must differ.
    std::string densities;
    for (int dpi : fit_densities)
        densities += (densities.empty() ? "" : dpi == fit_densities.back() ? " and " : ", ") + std::to_string(dpi);
    std::cout << request.edition << ": " << fits.size() << " texts in their labels at " << densities << " dpi: ";
    if (too_long == 0)
        std::cout << "all fit\n";
    else
        std::cout << too_long << " do not fit\n";
    // The flush makes a failed write to standard output show up in the status, even when all texts
    // fit.
    return std::cout.flush() && too_long == 0 ? 0 : 1;
}

} // namespace

// The status is 2 for bad usage or an unknown page, 1 for a failed write, a caught exception or
// texts that do not fit, and 0 otherwise.
int main(int argc, char** argv)
{
    std::optional<Request> request = parse(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!request) {
        std::cerr << usage;
        return 2;
    }
    const manual::PageCatalogue catalogue(*request->texts);
    try {
        if (request->json) {
            std::cout << tools::catalogue_json(request->edition, *request->texts, catalogue);
            return std::cout.flush() ? 0 : 1;
        }
        if (request->check_fit)
            return check_fit(*request);
        if (request->sheet)
            return write(*request->sheet, tools::render_contact_sheet(*request->texts)) ? 0 : 1;
        // Checked before rendering so that the user gets the list of names and status 2; show_page
        // would throw for the same name and end in status 1.
        if (*request->page != "start-up" && !catalogue.page_named(*request->page)) {
            std::cerr << "pagewise-pages: no page \"" << *request->page << "\"; pages: " << page_names(catalogue)
                      << '\n';
            return 2;
        }
        return write(*request->png,
                   tools::render_page(*request->texts, *request->page, request->density.value_or(form::Density(96))))
            ? 0
            : 1;
    } catch (const std::exception& error) {
        std::cerr << "pagewise-pages: " << error.what() << '\n';
        return 1;
    }
}
