#pragma once

#include "store/file_dialogs.h"

#include <optional>
#include <string>

namespace fenn::cli {

// The file "dialogs" of the command line: the paths come from the arguments, so the file
// utilities grant exactly the files the user named and nothing else. The save dialog answers the
// given output path, or else the suggested name in the current folder, exactly as the app would
// propose it; the open dialog answers the given input path, or is cancelled when there is none.
// Remembers the save answer so the command can say where the file went.
class ArgumentDialogs : public store::FileDialogs
{
public:
    explicit ArgumentDialogs(std::optional<std::string> output,
                             std::optional<std::string> input = std::nullopt)
        : m_output(std::move(output)), m_input(std::move(input))
    {
    }

    std::optional<std::string> saveFile(const std::string& suggestedName,
                                        const store::FileFilters&) override
    {
        m_chosen = m_output.value_or(suggestedName);
        return m_chosen;
    }
    std::optional<std::string> openFile(const store::FileFilters&) override { return m_input; }

    const std::string& chosenPath() const { return m_chosen; }

private:
    std::optional<std::string> m_output;
    std::optional<std::string> m_input;
    std::string m_chosen;
};

} // namespace fenn::cli
