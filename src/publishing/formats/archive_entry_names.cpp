/*
 * Turns arbitrary names into archive path components that stay distinct within their folder. Each
 * add() cleans the wanted name, compares it in case-folded form with the names already taken in
 * that folder, and counts a suffix up until a free one turns up. The taken names live as long as
 * the object, so one object has to serve a whole archive.
 */
#include "publishing/formats/archive_entry_names.h"

#include <QString>
#include <algorithm>

namespace fenn::publishing {

namespace {

// File systems allow 255 bytes to a name; room is left for "-N" and the extension.
constexpr std::size_t kMaxComponentBytes = 200;

std::string caseFolded(const std::string& name)
{
    return QString::fromStdString(name).toCaseFolded().toStdString();
}

} // namespace

ArchiveEntryNames::ArchiveEntryNames(std::initializer_list<std::string> reserved)
{
    for (const std::string& name : reserved)
        m_taken[""].insert(caseFolded(name));
}

std::string ArchiveEntryNames::safeComponent(std::string_view name)
{
    std::string safe;
    // Compared as unsigned: where char is signed, the bytes of multi-byte characters are negative
    // and would count as control characters.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        safe += c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f ? '-' : c;
    }
    if (safe.size() > kMaxComponentBytes) {
        // If a two-byte character fills bytes 199 and 200, byte 200 is a continuation byte, so the
        // cut moves back to 199 and the character goes whole.
        std::size_t cut = kMaxComponentBytes;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80)
            --cut; // not inside a multi-byte character
        safe.resize(cut);
    }
    // all_of also holds for an empty string, which covers the empty name.
    if (std::ranges::all_of(safe, [](char c) { return c == '.'; }))
        return "untitled";
    return safe;
}

std::string ArchiveEntryNames::add(const std::string& folder, std::string_view wanted,
                                   std::string_view extension)
{
    const std::string base = safeComponent(wanted);
    std::set<std::string>& taken = m_taken[folder];
    std::string name = base + std::string(extension);
    // "One" and then "one", both with ".txt", give "One.txt" and "one-2.txt"; each candidate is
    // tested again, as a suffixed name may itself be taken.
    for (int suffix = 2; taken.contains(caseFolded(name)); ++suffix)
        name = base + "-" + std::to_string(suffix) + std::string(extension);
    taken.insert(caseFolded(name));
    return name;
}

} // namespace fenn::publishing
