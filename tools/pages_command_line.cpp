/*
 * Turns the program's arguments into a checked Request, and words the help and the error messages
 * from the same table of options. parse_command_line first walks the arguments, storing values and
 * flags as they come, and then checks how they go together, so options may stand in any order.
 * Whatever it cannot accept is thrown as BadArguments, with a text that tells the user what would
 * be accepted.
 */
#include "pages_command_line.h"

#include "edition_list.h"
#include "manual/page_catalogue.h"

#include <algorithm>
#include <charconv>

namespace tools {

namespace {

// The densities a screen can have; the window takes the same bounds from Xft.dpi. Tenths are
// what a fractional output scale comes to (150 % is 144 dpi, 115 % 110.4).
constexpr int lowest_dpi = 48;
constexpr int highest_dpi = 960;

// The command line in the order --help lists it: each option, the name of its value (none for
// a flag), what it does, and what its value has to be; a @ in the last two stands for the
// values it takes (values_of).
struct Option {
    std::string_view name;
    std::string_view value;
    std::string_view does;
    std::string_view value_is;
};
// A new entry also needs its own branch in parse_command_line. The last cases there are
// catch-alls: an unhandled flag would set check_fit, and an unhandled option with a value would
// land in sheet.
constexpr std::array options {
    Option { "--edition", "LANGUAGE", "the edition to use: @", "one of @" },
    Option { "--page", "NAME", "draw the page NAME: start-up, or a page as --json names it", "the name of a page: @" },
    Option { "--png", "FILE", "write the page drawn to the PNG file FILE", "the PNG file to write the page to" },
    Option { "--dpi", "DPI", "draw the page at DPI dots per inch instead of 96: @, tenths allowed",
        "a density of @ dpi with at most one decimal (110.4)" },
    Option { "--sheet", "FILE", "write all thirteen pages at half size, each under its name, to the PNG file FILE",
        "the PNG file to write the pages to" },
    Option { "--json", "", "print every text the edition shows, as JSON", "" },
    Option { "--po", "", "print every text the edition shows as a gettext catalogue that translates the English", "" },
    Option { "--check-fit", "", "list the texts that do not fit their labels at @ dpi", "" },
    Option { "--help", "", "print this help", "" },
    Option { "--version", "", "print the version", "" },
};

constexpr std::string_view what_to_do = "give one of --page NAME --png FILE, --sheet FILE, --json, --po, --check-fit";

std::string in_quotes(std::string_view text) { return '"' + std::string(text) + '"'; }

// The editions the tool can render, by their codes in the table of editions.
std::string edition_languages() { return edition_codes(", "); }

// The pages are named alike in every edition.
std::string page_names(const manual::PageCatalogue& catalogue)
{
    // start-up is put in by hand because it is the window before any click; parse_command_line
    // exempts it from the catalogue lookup in the same way.
    std::string names = "start-up";
    for (const manual::PageRecord& page : catalogue.pages())
        names += ", " + std::string(page.name);
    return names;
}

// The values an option takes, where they are a list or a range.
std::string values_of(const Option& option)
{
    if (option.name == "--edition")
        return edition_languages();
    // The help can be asked for without an edition, so the names come from the first known one;
    // the list of editions must therefore not be empty.
    if (option.name == "--page")
        return page_names(manual::PageCatalogue(*known_editions().front().texts));
    if (option.name == "--dpi")
        return std::to_string(lowest_dpi) + " to " + std::to_string(highest_dpi);
    // Joins the densities as prose: 96, 120 and 144 would read "96, 120 and 144". Options without
    // a list or range fall through to here and get an empty string.
    std::string densities;
    if (option.name == "--check-fit")
        for (int dpi : fit_densities)
            densities += (densities.empty() ? "" : dpi == fit_densities.back() ? " and " : ", ") + std::to_string(dpi);
    return densities;
}

// One of the option's texts with its values in place.
std::string with_values(std::string_view text, const Option& option)
{
    std::string out(text);
    // Only the first @ is replaced, so a text can hold one at most; a text without any comes back
    // unchanged.
    if (std::size_t at = out.find('@'); at != out.npos)
        out.replace(at, 1, values_of(option));
    return out;
}

// What the option's value has to be.
std::string value_is(const Option& option) { return with_values(option.value_is, option); }

std::string option_names()
{
    std::string names;
    for (const Option& option : options)
        names += (names.empty() ? "" : ", ") + std::string(option.name);
    return names;
}

const Option* option_named(std::string_view name)
{
    // The match is exact, so neither "--page=NAME" nor a shortened name is found. The pointer
    // returned leads into the static table and stays valid.
    auto found = std::ranges::find(options, name, &Option::name);
    return found == options.end() ? nullptr : &*found;
}

// The reference is to the edition table's own texts, and the Request keeps their address rather
// than a copy.
const editions::TextSet& edition_of(std::string_view code)
{
    const Edition* found = edition_named(code);
    if (!found)
        throw BadArguments("unknown edition " + in_quotes(code) + "; editions: " + edition_languages());
    return *found->texts;
}

// "110" or "110.4".
form::Density density_of(std::string_view text)
{
    const std::string wrong = "--dpi: " + in_quotes(text);
    const std::string accepted = "; give " + value_is(*option_named("--dpi"));
    auto digits = [](std::string_view part) {
        return !part.empty() && std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
    };
    // Splits at the first point: "110.4" gives "110" and "4", while "110" gets the decimal "0".
    // "110." leaves the decimals empty and "1.2.3" leaves "2.3", and both fail the digit test.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == text.npos ? "0" : text.substr(point + 1);
    // A leading minus is set aside for the digit test, so that "-96" is reported as out of range
    // and not as no number at all.
    const bool negative = whole.starts_with('-');
    if (!digits(negative ? whole.substr(1) : whole) || !digits(decimals))
        throw BadArguments(wrong + " is not a number" + accepted);
    // Counts digits, not their worth, so "96.00" is refused as well.
    if (decimals.size() > 1)
        throw BadArguments(wrong + " has more than one decimal" + accepted);
    int dpi = 0;
    auto [rest, error] = std::from_chars(whole.data(), whole.data() + whole.size(), dpi);
    const int tenths = 10 * dpi + (decimals[0] - '0');
    if (error != std::errc() || negative || tenths < 10 * lowest_dpi || tenths > 10 * highest_dpi)
        throw BadArguments(wrong + " is out of range" + accepted);
    // The density is handed on in whole tenths, 1104 for "110.4", which avoids rounding a
    // fraction.
    return form::Density::from_tenths(tenths);
}

} // namespace

// Gives callers the same wording that --help prints for the densities of --check-fit.
std::string fit_density_list() { return values_of(*option_named("--check-fit")); }

Request parse_command_line(const std::vector<std::string_view>& args)
{
    Request request;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        const Option* option = option_named(name);
        if (!option)
            throw BadArguments("unknown option " + in_quotes(name) + "; options: " + option_names());
        // Help and version answer at once, before the checks for an edition and a task. Arguments
        // after them are not looked at, but a mistake before them has already thrown.
        if (name == "--help" || name == "--version") {
            request.answer = name == "--help" ? Answer::Help : Answer::Version;
            return request;
        }
        if (std::ranges::find(given, name) != given.end())
            throw BadArguments(std::string(name) + " is given twice; give it once");
        given.push_back(name);
        // Flags take no value, so the next argument is read as an option again. Help and version
        // have returned by now, which leaves --check-fit as the last case.
        if (option->value.empty()) {
            (name == "--json" ? request.json : name == "--po" ? request.po : request.check_fit) = true;
            continue;
        }
        // An option in the value's place means that the value is missing: no page or file is
        // named like one.
        if (i + 1 == args.size() || args[i + 1].empty() || option_named(args[i + 1]))
            throw BadArguments(std::string(name) + " needs a value: " + value_is(*option));
        // Advancing i here consumes the value, so the loop does not take it for an option.
        const std::string_view value = args[++i];
        if (name == "--edition")
            request.texts = &edition_of(value);
        else if (name == "--dpi")
            request.density = density_of(value);
        else
            (name == "--page" ? request.page : name == "--png" ? request.png : request.sheet) = std::string(value);
    }

    if (!request.texts)
        throw BadArguments("no edition; give --edition with one of " + edition_languages());
    // Collects one name per task. --page and --png are two halves of one task and add a single
    // entry, so giving both is no conflict; whether the pair is complete is checked after the
    // conflicts.
    std::vector<std::string_view> chosen;
    if (request.page || request.png)
        chosen.push_back(request.page ? "--page" : "--png");
    if (request.sheet)
        chosen.push_back("--sheet");
    if (request.json)
        chosen.push_back("--json");
    if (request.po)
        chosen.push_back("--po");
    if (request.check_fit)
        chosen.push_back("--check-fit");
    if (chosen.empty())
        throw BadArguments("nothing to do; " + std::string(what_to_do));
    // Two names are enough for the message, even if more tasks were given.
    if (chosen.size() > 1)
        throw BadArguments(std::string(chosen[0]) + " and " + std::string(chosen[1]) + " cannot be combined; "
            + std::string(what_to_do));
    if (request.page && !request.png)
        throw BadArguments("--page needs --png FILE, " + value_is(*option_named("--png")));
    if (request.png && !request.page)
        throw BadArguments("--png needs --page NAME, " + value_is(*option_named("--page")));
    // --page without --png has been refused above, so testing for the page alone covers the pair.
    if (request.density && !request.page)
        throw BadArguments("--dpi goes only with --page NAME --png FILE");
    // The page name can be checked only now, since --page may stand before the --edition whose
    // catalogue is searched.
    const manual::PageCatalogue catalogue(*request.texts);
    if (request.page && *request.page != "start-up" && !catalogue.page_named(*request.page))
        throw BadArguments("unknown page " + in_quotes(*request.page) + "; pages: " + page_names(catalogue));
    return request;
}

std::string help_text()
{
    std::string text = "usage: pagewise-pages --edition LANGUAGE (--page NAME --png FILE [--dpi DPI] | --sheet FILE | "
                       "--json | --po | --check-fit)\n"
                       "       pagewise-pages --help | --version\n"
                       "Draws the manual's pages as the window shows them and prints the texts of an edition.\n";
    for (const Option& option : options) {
        std::string line = "  ";
        line += option.name;
        if (!option.value.empty())
            line.append(" ").append(option.value);
        // Descriptions start at column 22, or two spaces after a longer entry. "  --edition
        // LANGUAGE" is 20 characters long and just fits; a longer one would push its own
        // description to the right.
        line.resize(std::max<std::size_t>(line.size() + 2, 22), ' ');
        line += with_values(option.does, option);
        text += line + '\n';
    }
    return text;
}

} // namespace tools
