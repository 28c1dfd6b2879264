#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace fenn::host {

// A value bound to or read from a statement: null, boolean, number or string as a parameter; null,
// number or string as a result (BLOB results as base64 text).
using SqlValue = nlohmann::json;
using SqlParams = std::vector<SqlValue>;
using SqlRow = std::vector<SqlValue>;
using SqlRows = std::vector<SqlRow>;

} // namespace fenn::host
