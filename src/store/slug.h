#pragma once

#include <string>
#include <vector>

namespace fenn::store {

// The slug of a name: every Unicode letter or number in its own default lower-case mapping, every
// run of other characters (space, punctuation, symbols, marks, emoji) as one "-" between them,
// none at either end; "untitled" when nothing is left. Made once when an item is created.
// A name as it is stored: leading and trailing white space removed; it may end up empty.
[[nodiscard]] std::string trimName(const std::string& name);

[[nodiscard]] std::string slugify(const std::string& name);

// `base`, or the first of base + "-2", base + "-3", ... that none of `siblings` holds exactly.
[[nodiscard]] std::string uniqueSlug(const std::string& base,
                                     const std::vector<std::string>& siblings);

} // namespace fenn::store
