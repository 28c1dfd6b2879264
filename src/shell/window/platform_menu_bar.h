#pragma once

class QMainWindow;

namespace fenn::shell {

// The platform's standard application menu. On macOS: the application menu (About, Quit) and
// File, Edit (undo, redo and clipboard entries acting on the focused widget), View, Window and
// Help. Elsewhere nothing is added: the sidebar's workspace menu serves.
void installPlatformMenuBar(QMainWindow& window);

} // namespace fenn::shell
