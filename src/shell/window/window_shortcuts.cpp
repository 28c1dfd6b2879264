/*
 * Maps a key press to a window shortcut by testing from the special cases to the general one. The
 * sidebar toggle, F3 and Find and Replace come first because the later Command-without-Alt check
 * would turn away some of their key combinations.
 */
#include "window_shortcuts.h"

#include <QKeyEvent>

namespace fenn::shell {

std::optional<WindowShortcut> windowShortcutFor(const QKeyEvent& event)
{
    // The keypad flag is dropped because the F3 and Command+Alt+F tests compare the whole modifier
    // set.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool command = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (event.key() == Qt::Key_Backslash && (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return WindowShortcut::ToggleSidebar;
    // Shift only picks the direction; with another modifier, as in Ctrl+F3, the key ends as no
    // shortcut.
    if (event.key() == Qt::Key_F3 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return shift ? WindowShortcut::FindPrevious : WindowShortcut::FindNext;
    if (event.key() == Qt::Key_F && modifiers == (Qt::ControlModifier | Qt::AltModifier))
        return WindowShortcut::FindAndReplace;
    if (!command || (modifiers & Qt::AltModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Comma:
        return WindowShortcut::ToggleSettings;
    case Qt::Key_K:
        return WindowShortcut::ToggleActionBar;
    case Qt::Key_S:
        return shift ? WindowShortcut::SaveAs : WindowShortcut::Save;
    case Qt::Key_F:
        return shift ? WindowShortcut::FindInWorkspace : WindowShortcut::Find;
    case Qt::Key_G:
        return shift ? WindowShortcut::FindPrevious : WindowShortcut::FindNext;
#ifndef Q_OS_MACOS
    // Shift+Ctrl+H is left unclaimed.
    case Qt::Key_H:
        return shift ? std::nullopt : std::optional(WindowShortcut::FindAndReplace);
#endif
    default:
        return std::nullopt;
    }
}

} // namespace fenn::shell
