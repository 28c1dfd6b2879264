#pragma once

#include <QKeyCombination>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QTextEdit;
class QWidget;

namespace fenn::editor {

class ChapterEditor;
class SpellDictionary;

// A shortcut as the platform writes it in menus: "Ctrl+Shift+H" on Linux and Windows, "⇧⌘H" on
// macOS, where Qt's Control modifier is the Command key.
QString shortcutText(QKeyCombination keys);

// The editor's own right-click menu, used while spell checking is off: "Bold", "Italic", a
// separator, "Insert" (Scene Break, Heading) and "Align" (Left, Center, Right, Justify), with the
// program's shortcut hints. The caller owns the menu.
QMenu* createFormattingMenu(ChapterEditor& editor, QWidget* parent);

// The menu used while spell checking is on: for a misspelt word at `position`, its suggestions and
// "Add to dictionary" (then `afterAdd`), followed by the standard edit entries. The caller owns it.
QMenu* createSpellingMenu(QTextEdit& editor, SpellDictionary* dictionary, const QPoint& position,
                          const std::function<void()>& afterAdd);

} // namespace fenn::editor
