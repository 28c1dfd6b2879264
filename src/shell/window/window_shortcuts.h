#pragma once

#include <optional>

class QKeyEvent;

namespace fenn::shell {

// The window-wide shortcuts, handled wherever the focus is. Command is Qt's Control modifier
// (the Command key on macOS, Ctrl elsewhere); the sidebar toggle also takes the Control key
// (Qt's Meta modifier on macOS).
//
// Find: Command+F. Find and Replace: Command+Option+F, and Ctrl+H outside macOS (where
// Command+H hides the app). Find in Workspace: Command+Shift+F. Next and previous match: F3 and
// Shift+F3, Command+G and Command+Shift+G.
enum class WindowShortcut {
    ToggleSettings,
    ToggleActionBar,
    Save,
    SaveAs,
    ToggleSidebar,
    Find,
    FindAndReplace,
    FindInWorkspace,
    FindNext,
    FindPrevious,
};

// Which shortcut a key press is, if any. With Shift held, Command+S is Save As, never Save.
std::optional<WindowShortcut> windowShortcutFor(const QKeyEvent& event);

} // namespace fenn::shell
