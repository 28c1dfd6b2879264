#pragma once

#include "workspace/file_dialogs.h"

#include <filesystem>
#include <optional>
#include <string>

namespace fenn::cli {

// The file "dialogs" of the command line: the paths come from the arguments, so the file
// chooser grants exactly the files the user named and nothing else. The save dialog answers the
// given output path, or else the suggested name in the current folder, exactly as the app would
// propose it; a suggested name that is already taken is refused (the dialog is "cancelled")
// unless replacing was asked for, since nobody was there to confirm it. The open dialog answers
// the given input path, or is cancelled when there is none. Remembers the save answer so the
// command can say which name was refused.
class ArgumentDialogs : public workspace::FileDialogs
{
public:
    explicit ArgumentDialogs(std::optional<std::string> output,
                             std::optional<std::string> input = std::nullopt,
                             bool replaceSuggested = false)
        : m_output(std::move(output)), m_input(std::move(input)),
          m_replaceSuggested(replaceSuggested)
    {
    }

    std::optional<std::string> saveFile(const std::string& suggestedName,
                                        const workspace::FileFilters&) override
    {
        m_chosen = m_output.value_or(suggestedName);
        std::error_code ignored;
        if (!m_output && !m_replaceSuggested && std::filesystem::exists(m_chosen, ignored))
            return std::nullopt;
        return m_chosen;
    }
    std::optional<std::string> openFile(const workspace::FileFilters&) override { return m_input; }

    const std::string& chosenPath() const { return m_chosen; }

private:
    std::optional<std::string> m_output;
    std::optional<std::string> m_input;
    bool m_replaceSuggested;
    std::string m_chosen;
};

} // namespace fenn::cli
