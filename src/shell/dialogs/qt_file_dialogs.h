#pragma once

#include "workspace/file_dialogs.h"

class QWidget;

namespace fenn::shell {

// The platform's native open and save dialogs, parented to the window.
class QtFileDialogs : public workspace::FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* window) : m_window(window) {}

    std::optional<std::string> saveFile(const std::string& suggestedName,
                                        const workspace::FileFilters& filters) override;
    std::optional<std::string> openFile(const workspace::FileFilters& filters) override;

private:
    QWidget* m_window;
};

} // namespace fenn::shell
