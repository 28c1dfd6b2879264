#pragma once

#include <optional>

class QKeyEvent;

namespace fenn::shell {

// The window-wide shortcuts, handled wherever the focus is. Command is Qt's Control modifier
// (the Command key on macOS, Ctrl elsewhere); the sidebar toggle also takes the Control key
// (Qt's Meta modifier on macOS).
enum class WindowShortcut { ToggleSettings, ToggleActionBar, Save, SaveAs, ToggleSidebar };

// Which shortcut a key press is, if any. With Shift held, Command+S is Save As, never Save.
std::optional<WindowShortcut> windowShortcutFor(const QKeyEvent& event);

} // namespace fenn::shell
