/*
 * Builds the two context menus of the editor and the shortcut labels shown in them. The formatting
 * menu ties its entries to ChapterEditor operations, while the spelling menu extends Qt's standard
 * one with entries for the word under the pointer. The work happens later, when an entry is
 * triggered, so the handlers carry what they need with them.
 */
#include "editor/editor_menus.h"

#include "editor/chapter_editor.h"
#include "editor/spell_dictionary.h"

#include <QKeySequence>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

namespace fenn::editor {
namespace {

constexpr int kMaxSuggestions = 6;

// A menu shows the text after a tab as the entry's shortcut, so the hints read exactly as given.
QString withHint(const QString& label, const QString& hint)
{
    return hint.isEmpty() ? label : label + QLatin1Char('\t') + hint;
}

// The hint is display text within the label and registers no shortcut, so choosing the entry and
// pressing the keys are separate paths. With the editor as receiver, Qt drops the connection when
// the editor is destroyed.
void addEntry(QMenu& menu, const QString& label, const QString& hint, ChapterEditor& editor,
              void (ChapterEditor::*operation)())
{
    QObject::connect(menu.addAction(withHint(label, hint)), &QAction::triggered, &editor,
                     operation);
}

} // namespace

QString shortcutText(QKeyCombination keys)
{
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

QMenu* createFormattingMenu(ChapterEditor& editor, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addEntry(*menu, QStringLiteral("Bold"), shortcutText(Qt::CTRL | Qt::Key_B), editor,
             &ChapterEditor::toggleBold);
    addEntry(*menu, QStringLiteral("Italic"), shortcutText(Qt::CTRL | Qt::Key_I), editor,
             &ChapterEditor::toggleItalic);
    menu->addSeparator();
    QMenu* insert = menu->addMenu(QStringLiteral("Insert"));
    addEntry(*insert, QStringLiteral("Scene Break"),
             shortcutText(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), editor,
             &ChapterEditor::insertSceneBreak);
    addEntry(*insert, QStringLiteral("Heading"), shortcutText(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
             editor, &ChapterEditor::insertHeading);
    QMenu* align = menu->addMenu(QStringLiteral("Align"));
    // An empty hint leaves the label without a tab, so no shortcut column text appears.
    addEntry(*align, QStringLiteral("Left"), {}, editor, &ChapterEditor::alignLeft);
    addEntry(*align, QStringLiteral("Center"), {}, editor, &ChapterEditor::alignCenter);
    addEntry(*align, QStringLiteral("Right"), {}, editor, &ChapterEditor::alignRight);
    addEntry(*align, QStringLiteral("Justify"), {}, editor, &ChapterEditor::alignJustify);
    return menu;
}

QMenu* createSpellingMenu(QTextEdit& editor, SpellDictionary* dictionary, const QPoint& position,
                          const std::function<void()>& afterAdd)
{
    QMenu* menu = editor.createStandardContextMenu(position);
    // Without a dictionary the standard menu is returned unchanged.
    if (!dictionary)
        return menu;
    const QTextCursor at = editor.cursorForPosition(position);
    const QTextBlock block = at.block();
    const int offset = at.position() - block.position();
    const QString text = block.text();
    for (const WordSpan& word : spellingWords(text)) {
        // Both ends count as inside the word: one starting at 4 with length 3 matches offsets 4 to
        // 7, so a click just behind its last letter still finds it.
        if (offset < word.start || offset > word.start + word.length)
            continue;
        const QString misspelt = text.mid(word.start, word.length);
        // The first word that matches the offset settles the matter; if it is spelt correctly, no
        // later word is looked at.
        if (dictionary->isCorrect(misspelt))
            break;
        // Taken before anything is inserted. Each new entry goes in front of this same action, so
        // suggestions keep the dictionary's order and the standard entries follow. If the menu is
        // empty this is null, and Qt then appends.
        QAction* first = menu->actions().value(0);
        const QStringList suggestions = dictionary->suggestions(misspelt).mid(0, kMaxSuggestions);
        for (const QString& suggestion : suggestions) {
            auto* replace = new QAction(suggestion, menu);
            // The block and word are captured by value and the position is computed on triggering,
            // so it follows a block that has moved. Inserting over the selected word replaces it.
            QObject::connect(replace, &QAction::triggered, &editor,
                             [&editor, block, word, suggestion] {
                                 QTextCursor cursor(block);
                                 cursor.setPosition(block.position() + word.start);
                                 cursor.setPosition(block.position() + word.start + word.length,
                                                    QTextCursor::KeepAnchor);
                                 cursor.insertText(suggestion);
                             });
            menu->insertAction(first, replace);
        }
        auto* add = new QAction(QStringLiteral("Add to dictionary"), menu);
        // The dictionary is captured as a bare pointer and has to outlive the menu. The callback
        // is copied and runs after the word is stored, so it can rely on the new entry; it must
        // not be empty, as calling an empty std::function throws.
        QObject::connect(add, &QAction::triggered, &editor, [dictionary, misspelt, afterAdd] {
            dictionary->addToPersonalList(misspelt);
            afterAdd();
        });
        menu->insertAction(first, add);
        menu->insertSeparator(first);
        break;
    }
    return menu;
}

} // namespace fenn::editor
