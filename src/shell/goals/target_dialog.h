#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace fenn::shell {

class InputDialog;

// "Set Target…" of a book or chapter: a prompt for a whole number of words over the window,
// holding the current target (empty for none). Confirming passes the number typed (0 removes
// the target); the prompt closes and goes away on confirm and on cancel.
InputDialog* openTargetDialog(QWidget* window, const QString& itemName, std::int64_t current,
                              std::function<void(std::int64_t words)> onConfirm);

} // namespace fenn::shell
