#pragma once

#include <string>

namespace fenn::store {

// The stem of a suggested file name made from a title: every run of white space becomes one
// "-", then every letter is lower-cased; all other characters stay ("My Novel" -> "my-novel").
[[nodiscard]] std::string exportFileStem(const std::string& title);

} // namespace fenn::store
