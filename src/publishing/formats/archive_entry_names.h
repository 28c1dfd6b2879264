#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace fenn::publishing {

// Names of the entries of an archive made from names found in a file (slugs, titles): each
// becomes one safe relative path component, and no two entries of one folder meet when the
// archive is unpacked, even on a file system that ignores letter case.
class ArchiveEntryNames
{
public:
    // `reserved` names are taken at the top level from the start ("manifest.json").
    explicit ArchiveEntryNames(std::initializer_list<std::string> reserved = {});

    // A name for `wanted` + `extension` inside `folder` ("" for the top level, otherwise ending
    // in "/"), not given out there before: the safe form of `wanted`, then "-2", "-3", ... .
    std::string add(const std::string& folder, std::string_view wanted,
                    std::string_view extension = {});

    // One path component made of `name`: separators, control characters and NUL become "-", a
    // name of nothing but dots (".", "..") or of nothing at all becomes "untitled", and a long
    // name is cut (at a character boundary) so that the component stays within what file
    // systems allow.
    static std::string safeComponent(std::string_view name);

private:
    std::map<std::string, std::set<std::string>> m_taken; // folder -> names in lower case
};

} // namespace fenn::publishing
