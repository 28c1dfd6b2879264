#pragma once

#include <string>

namespace fenn::store {

// The stem of a suggested file name made from a title: every run of white space becomes one
// "-", then every letter is lower-cased ("My Novel" -> "my-novel"). A title is data, never a
// path: "/" and "\" become "-" as well and control characters are left out, so the name stays
// in the folder it is offered in. All other characters stay.
[[nodiscard]] std::string exportFileStem(const std::string& title);

} // namespace fenn::store
