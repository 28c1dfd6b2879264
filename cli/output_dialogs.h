#pragma once

#include "store/file_dialogs.h"

#include <optional>
#include <string>

namespace fenn::cli {

// The save "dialog" of the command line: the path given with -o, or else the suggested name in
// the current folder, exactly as the app would propose it. Remembers what it answered so the
// command can say where the file went. There is nothing to open interactively.
class OutputDialogs : public store::FileDialogs
{
public:
    explicit OutputDialogs(std::optional<std::string> output) : m_output(std::move(output)) {}

    std::optional<std::string> saveFile(const std::string& suggestedName,
                                        const store::FileFilters&) override
    {
        m_chosen = m_output.value_or(suggestedName);
        return m_chosen;
    }
    std::optional<std::string> openFile(const store::FileFilters&) override { return {}; }

    const std::string& chosenPath() const { return m_chosen; }

private:
    std::optional<std::string> m_output;
    std::string m_chosen;
};

} // namespace fenn::cli
