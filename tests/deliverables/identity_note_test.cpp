// The build identity that a program carries in its package-metadata note must be its text
// set's, field for field, beside the fields the package-note convention defines: the build reads
// the text set's source to write the note, and this reads the compiled text set back.
// Usage: identity_note_test en PROGRAM de PROGRAM

#include "editions/text_set.h"

#include <elf.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;

// A note's type has meaning only together with its owner, so note_payload compares this along with
// the owner name FDO.
constexpr std::uint32_t package_metadata_type = 0xcafe1a7e;

// Finds the section .note.package through the section table and returns its payload without the
// closing NUL, or nothing if a check fails. It is a template because the 32-bit and 64-bit headers
// share field names but differ in layout. Numbers are read in the byte order of the machine
// running the test.
template<typename Header, typename Section> std::optional<std::string> note_payload(const std::vector<char>& file)
{
    if (file.size() < sizeof(Header))
        return std::nullopt;
    Header header;
    // Copied out rather than cast, since a byte buffer promises no alignment for the header type.
    std::memcpy(&header, file.data(), sizeof header);
    // Checks no bounds itself; the test of the section table's extent just below must come before
    // the first call.
    auto section_at = [&](std::size_t index) {
        Section section;
        std::memcpy(&section, file.data() + header.e_shoff + index * sizeof(Section), sizeof section);
        return section;
    };
    if (header.e_shoff + header.e_shnum * sizeof(Section) > file.size() || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    // A section's sh_name is an offset into this string table, not a text.
    const Section names = section_at(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Section section = section_at(i);
        // Other notes, such as a build id, have the same section type, so the name has to match
        // too.
        if (section.sh_type != SHT_NOTE
            || std::strcmp(file.data() + names.sh_offset + section.sh_name, ".note.package"))
            continue;
        // One note: name size, payload size, type, the owner padded to four, the payload.
        std::uint32_t words[3];
        // The smallest section accepted is 16 bytes: three words of four bytes and the padded
        // owner.
        if (section.sh_offset + section.sh_size > file.size() || section.sh_size < sizeof words + 4)
            return std::nullopt;
        std::memcpy(words, file.data() + section.sh_offset, sizeof words);
        const char* owner = file.data() + section.sh_offset + sizeof words;
        // The owner's size of 4 counts its NUL, and comparing four bytes includes it. A payload of
        // 100 bytes needs a section of at least 116.
        if (words[0] != 4 || std::memcmp(owner, "FDO", 4) || words[2] != package_metadata_type
            || sizeof words + 4 + words[1] > section.sh_size)
            return std::nullopt;
        const char* payload = owner + 4;
        // The zero test comes first because the unsigned size minus one would wrap round.
        if (words[1] == 0 || payload[words[1] - 1] != '\0')
            return std::nullopt; // the payload is one NUL-ended string
        return std::string(payload);
    }
    return std::nullopt;
}

// The payload is one flat object of strings with distinct keys; anything else is not what the
// build writes.
std::optional<Fields> parse_flat_object(const std::string& json)
{
    Fields fields;
    // The map tells Name from name, so the lower-case forms are kept separately to catch such
    // pairs.
    std::set<std::string> folded_keys;
    std::size_t at = 0;
    // Reads one quoted string at the shared position: it must stand on the opening quote, and on
    // success it ends just past the closing one.
    auto string = [&]() -> std::optional<std::string> {
        if (at >= json.size() || json[at] != '"')
            return std::nullopt;
        std::string out;
        for (++at; at < json.size() && json[at] != '"'; ++at) {
            // The backslash is dropped and the character after it is kept, so an escaped quote
            // does not end the string. A backslash as the last character fails.
            if (json[at] == '\\' && ++at == json.size())
                return std::nullopt;
            out += json[at];
        }
        // The loop stops at a closing quote or at the end of the text; the old position tells
        // which, and the step moves past the quote.
        if (at++ == json.size())
            return std::nullopt;
        return out;
    };
    // No white space is accepted, here or between the parts.
    if (json.empty() || json[at++] != '{')
        return std::nullopt;
    while (true) {
        auto key = string();
        // An empty object fails here too, because a key is required after the brace.
        if (!key || at >= json.size() || json[at++] != ':')
            return std::nullopt;
        auto value = string();
        // Keys differing only in case count as the same key.
        std::string folded = *key;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The value is tested before it is dereferenced, and the last condition guards the read of
        // the next character.
        if (!value || !folded_keys.insert(folded).second || !fields.emplace(*key, *value).second || at >= json.size())
            return std::nullopt;
        char next = json[at++];
        // Anything after the closing brace makes the whole text invalid.
        if (next == '}')
            return at == json.size() ? std::optional(fields) : std::nullopt;
        // After a comma the loop demands another key, so a trailing comma fails.
        if (next != ',')
            return std::nullopt;
    }
}

Fields expected_fields(const editions::TextSet& texts, const std::string& package)
{
    const editions::BuildIdentity& id = texts.identity;
    return {
        { "type", "deb" },
        { "os", PAGEWISE_NOTE_OS },
        { "osVersion", PAGEWISE_NOTE_OS_VERSION },
        { "architecture", PAGEWISE_NOTE_ARCHITECTURE },
        { "name", package },
        { "language", std::string(texts.language) },
        { "version", PAGEWISE_VERSION },
        { "CompanyName", std::string(id.company_name) },
        { "ProductName", std::string(id.product_name) },
        { "FileVersion", std::string(id.file_version) },
        { "ProductVersion", std::string(id.product_version) },
        { "InternalName", std::string(id.internal_name) },
        { "OriginalFilename", std::string(id.original_filename) },
    };
}

// Reports each difference on the error stream rather than stopping at the first. A file that
// cannot be opened reads as empty and is reported as having no note.
bool check(const editions::TextSet& texts, const std::string& package, const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<std::string> payload;
    // The class byte in the ELF identification chooses the header layout; the size test keeps a
    // very short file from being indexed.
    if (file.size() > EI_CLASS && file[EI_CLASS] == ELFCLASS64)
        payload = note_payload<Elf64_Ehdr, Elf64_Shdr>(file);
    else if (file.size() > EI_CLASS && file[EI_CLASS] == ELFCLASS32)
        payload = note_payload<Elf32_Ehdr, Elf32_Shdr>(file);
    if (!payload) {
        std::cerr << path << ": no package-metadata note\n";
        return false;
    }
    std::optional<Fields> fields = parse_flat_object(*payload);
    if (!fields) {
        std::cerr << path << ": the note is not a flat JSON object of strings: " << *payload << '\n';
        return false;
    }
    const Fields expected = expected_fields(texts, package);
    bool ok = true;
    for (const auto& [key, value] : expected) {
        auto found = fields->find(key);
        if (found == fields->end() || found->second != value) {
            std::cerr << path << ": " << key << " is "
                      << (found == fields->end() ? "missing" : '"' + found->second + '"') << ", expected \"" << value
                      << "\"\n";
            ok = false;
        }
    }
    // The first loop finds missing and differing fields; this one finds fields that are in the
    // note but not expected.
    for (const auto& [key, value] : *fields) {
        if (!expected.contains(key)) {
            std::cerr << path << ": unexpected field " << key << '\n';
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The languages are fixed words in fixed places, so swapped programs cannot be passed by
    // swapping the pairs. A usage error returns 2, a mismatch 1.
    if (argc != 5 || std::string(argv[1]) != "en" || std::string(argv[3]) != "de") {
        std::cerr << "usage: identity_note_test en PROGRAM de PROGRAM\n";
        return 2;
    }
    // Both results are taken before they are combined; calling check inside the && would skip the
    // German report after an English failure.
    bool english = check(editions::english, "pagewise", argv[2]);
    bool german = check(editions::german, "zidudazo", argv[4]);
    return english && german ? 0 : 1;
}
