/*
 * Asks for a word target in a prompt and hands the number to the caller.
 */
#include "target_dialog.h"

#include "shell/dialogs/input_dialog.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>

namespace fenn::shell {

namespace {
constexpr int kMaxTarget = 10'000'000;
} // namespace

InputDialog* openTargetDialog(QWidget* window, const QString& itemName, std::int64_t current,
                              std::function<void(std::int64_t words)> onConfirm)
{
    // The callbacks exist before the dialog they close, so they share a pointer filled in
    // afterwards; it turns null once the dialog is deleted.
    auto dialog = std::make_shared<QPointer<InputDialog>>();
    const auto close = [dialog] {
        if (*dialog) {
            (*dialog)->hide();
            (*dialog)->deleteLater();
        }
    };
    *dialog = new InputDialog(
        window, QStringLiteral("Word Target for %1").arg(itemName),
        current > 0 ? QString::number(current) : QString(), "Words (0 for none)",
        [close, onConfirm = std::move(onConfirm)](const QString& text) {
            close();
            // Empty text converts to 0, which stands for no target.
            onConfirm(text.toLongLong());
        },
        close);
    (*dialog)->field()->setValidator(new QIntValidator(0, kMaxTarget, (*dialog)->field()));
    return *dialog;
}

} // namespace fenn::shell
