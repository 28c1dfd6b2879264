#pragma once

#include "store_access.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fenn::store {

// Readers of query rows by column position, shared by the store operations.

// The first column of the first row as an integer; nothing when there is no row or it is not one.
[[nodiscard]] std::optional<std::int64_t> firstInteger(const SqlRows& rows);

// The first column of every row as text (NULL and non-text values read as the empty text).
[[nodiscard]] std::vector<std::string> firstTextColumn(SqlRows&& rows);

// An integer column; a value of another kind (only a hand-edited file holds one) reads as 0.
[[nodiscard]] std::int64_t integerOf(const SqlValue& value);

// Moves a text value out of a row; NULL and non-text values give the empty text.
[[nodiscard]] std::string takeText(SqlValue& value);

} // namespace fenn::store
