/*
 * Maps a key press to one of five window shortcuts, testing the sidebar toggle before the general
 * Command check because Meta alone is enough for it.
 */
#include "window_shortcuts.h"

#include <QKeyEvent>

namespace fenn::shell {

std::optional<WindowShortcut> windowShortcutFor(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool command = modifiers & Qt::ControlModifier;
    if (event.key() == Qt::Key_Backslash && (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return WindowShortcut::ToggleSidebar;
    // From here Command is required and Alt rules a press out; Shift matters to S alone.
    if (!command || (modifiers & Qt::AltModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Comma:
        return WindowShortcut::ToggleSettings;
    case Qt::Key_K:
        return WindowShortcut::ToggleActionBar;
    case Qt::Key_S:
        return (modifiers & Qt::ShiftModifier) ? WindowShortcut::SaveAs : WindowShortcut::Save;
    default:
        return std::nullopt;
    }
}

} // namespace fenn::shell
