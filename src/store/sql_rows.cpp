/*
 * Reads cells of query rows without throwing on an unexpected type, falling back to nothing, 0 or
 * empty text.
 */
#include "sql_rows.h"

namespace fenn::store {

std::optional<std::int64_t> firstInteger(const SqlRows& rows)
{
    // Checked here because integerOf would turn a missing integer into 0.
    if (rows.empty() || rows.front().empty() || !rows.front().front().is_number_integer())
        return std::nullopt;
    return integerOf(rows.front().front());
}

std::vector<std::string> firstTextColumn(SqlRows&& rows)
{
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (auto& row : rows)
        texts.push_back(row.empty() ? std::string() : takeText(row.front()));
    return texts;
}

std::int64_t integerOf(const SqlValue& value)
{
    return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

std::string takeText(SqlValue& value)
{
    // The text is moved out, so read each cell only once.
    return value.is_string() ? std::move(value.get_ref<std::string&>()) : std::string();
}

} // namespace fenn::store
