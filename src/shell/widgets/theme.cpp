/*
 * Builds the style sheet for menus, dialogs, panels, lists and page buttons from the theme's
 * colour constants. css turns a colour into style sheet notation, and applicationStyleSheet sets
 * the results into a fixed template through numbered markers. Widgets pick up their rules by
 * object name or by a dynamic property, so a name changed in a widget but not in its selector
 * loses its look without an error. Nothing is cached; each call builds the text anew. The 11 px
 * corners of the settings navigation and the dialog header fit inside the panel's 12 px corner
 * with its 1 px border.
 */
#include "theme.h"

namespace fenn::shell::theme {

// Gives red, green and blue as 0 to 255 and the opacity as a fraction of 1, so white at alpha 128
// becomes "rgba(255, 255, 255, 0.502)". The result never holds a percent sign, and
// applicationStyleSheet depends on that: the colours of its first arg call are already in the text
// when the second one looks for markers, and a percent sign followed by a number would be taken
// for one.
QString css(const QColor& color)
{
    // Each arg call replaces the lowest-numbered marker left, so the calls have to stay in the
    // order red, green, blue, opacity. The 'f' format rules out exponents for very small values.
    // As the marker is %4 and not %L4, the decimal sign is a point whatever the locale; a comma
    // would split the opacity into two parts of the colour.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// The first arg call fills %1 to %9: popover, popoverForeground, border, accent, mutedForeground,
// input, primary, primaryForeground, destructive. The second finds %10 to %14 as the lowest left:
// pageText, rule, pageNote, compareRemoved, destructiveText. Every number has to stay in use, as a
// gap would shift the later colours by one. Between selectors of equal weight the later rule wins,
// so a checked pageButton keeps its tint under the pointer. Qt does not re-evaluate selectors on
// properties such as selected or unset when the property changes; the widget has to be polished
// again.
QString applicationStyleSheet()
{
    // Object names select the roles: "dialogPanel", "primaryButton", "outlineButton",
    // "destructiveButton", "dialogTitle", "dialogText", "textField" (or the property
    // role="textField" for inputs whose object name is their field id, role="choiceField" for
    // such drop-down lists, muted with unset="true" while they show their placeholder).
    return QStringLiteral(R"(
QMenu {
    background: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 4px;
}
QMenu::item { padding: 6px 24px 6px 10px; border-radius: 4px; }
QMenu::item:selected { background: %4; color: %2; }
QMenu::item:disabled { color: %5; }
QMenu::separator { height: 1px; background: %3; margin: 4px 2px; }
QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 4px 8px; font-size: 12px; }
QWidget#dialogPanel { background: %1; border: 1px solid %3; border-radius: 12px; }
QLabel#dialogTitle { color: rgba(255, 255, 255, 0.9); font-size: 14px; font-weight: 500; }
QLabel#dialogText { color: %5; font-size: 14px; }
QLineEdit#textField, QLineEdit[role="textField"], QPlainTextEdit[role="textField"] {
    background: %6; color: %2; border: 1px solid %3; border-radius: 8px; padding: 6px 10px;
    font-size: 14px; selection-background-color: %7; selection-color: %8;
}
QLineEdit#textField:focus, QLineEdit[role="textField"]:focus,
QPlainTextEdit[role="textField"]:focus { border: 1px solid %7; }
QPushButton { border-radius: 6px; padding: 6px 14px; font-size: 14px; }
QPushButton#primaryButton { background: %7; color: %8; border: 1px solid %7; font-weight: 500; }
QPushButton#primaryButton:disabled { background: rgba(34, 211, 238, 0.5); }
QPushButton#outlineButton { background: transparent; color: %2; border: 1px solid %3; }
QPushButton#outlineButton:hover { background: %4; }
QPushButton#destructiveButton { background: %9; color: white; border: 1px solid %9; font-weight: 500; }
QPushButton#destructiveButton:hover { background: rgba(220, 40, 40, 0.85); }
QPushButton#destructiveButton:disabled { background: rgba(220, 40, 40, 0.5); }
QPushButton:focus { outline: none; }
QPushButton#choiceButton {
    background: transparent; color: rgba(255, 255, 255, 0.4); border: 1px solid rgba(255, 255, 255, 0.15);
    padding: 0 10px;
}
QPushButton#choiceButton:hover { background: rgba(255, 255, 255, 0.05); }
QPushButton#choiceButton[selected="true"] {
    background: %4; color: white; border: 1px solid rgba(255, 255, 255, 0.3);
}
QPushButton#stepButton { background: transparent; color: %2; border: 1px solid %3; padding: 0; font-size: 16px; }
QPushButton#stepButton:hover { background: %4; }
QPushButton#stepButton:disabled { color: rgba(255, 255, 255, 0.25); }
QComboBox#spellLanguage, QComboBox[role="choiceField"] {
    background: %6; color: %2; border: 1px solid %3; border-radius: 6px; padding: 0 10px;
    min-height: 30px; font-size: 14px; combobox-popup: 0;
}
QComboBox#spellLanguage:hover, QComboBox[role="choiceField"]:hover { background: %4; }
QComboBox[role="choiceField"][unset="true"] { color: %5; }
QComboBox#spellLanguage::drop-down, QComboBox[role="choiceField"]::drop-down { border: none; width: 24px; }
QComboBox#spellLanguage::down-arrow, QComboBox[role="choiceField"]::down-arrow {
    image: url(:/chevron.down.svg); width: 12px; height: 12px;
}
QComboBox#spellLanguage QAbstractItemView, QComboBox[role="choiceField"] QAbstractItemView {
    background: %1; color: %2; border: 1px solid %3; selection-background-color: %4; outline: none;
    padding: 4px;
}
QComboBox#spellLanguage QAbstractItemView::item, QComboBox[role="choiceField"] QAbstractItemView::item {
    min-height: 28px; padding: 0 6px; border: none; border-radius: 4px;
}
QComboBox#spellLanguage QAbstractItemView::item:selected,
QComboBox[role="choiceField"] QAbstractItemView::item:selected { background: %4; color: white; }
QWidget#settingsNavigation {
    background: rgba(255, 255, 255, 0.03); border-right: 1px solid %3;
    border-top-left-radius: 11px; border-bottom-left-radius: 11px;
}
QLabel#settingsGroupLabel { color: %5; font-size: 12px; padding: 4px 10px; }
QPushButton#settingsNavEntry { text-align: left; background: transparent; color: %2; border: none; padding: 6px 10px; }
QPushButton#settingsNavEntry:hover { background: %4; }
QPushButton#settingsNavEntry[selected="true"] { background: %4; color: white; font-weight: 500; }
QLabel#settingsHeader { color: %2; font-size: 14px; font-weight: 500; padding: 0 24px; border-bottom: 1px solid %3; }
QLabel#settingLabel, QLabel#settingValue { color: %2; font-size: 14px; }
QLabel#aboutTitle { color: rgba(255, 255, 255, 0.9); font-size: 20px; font-weight: 600; }
QScrollArea#settingsScroll, QScrollArea#settingsScroll > QWidget > QWidget { background: transparent; }
QScrollArea#settingsScroll QScrollBar:vertical, QListWidget#actionList QScrollBar:vertical,
QScrollArea#sidebarScroll QScrollBar:vertical {
    background: transparent; width: 8px; margin: 2px;
}
QScrollArea#settingsScroll QScrollBar::handle:vertical, QListWidget#actionList QScrollBar::handle:vertical,
QScrollArea#sidebarScroll QScrollBar::handle:vertical {
    background: rgba(255, 255, 255, 0.15); border-radius: 2px; min-height: 24px;
}
QScrollArea#settingsScroll QScrollBar::add-line:vertical, QScrollArea#settingsScroll QScrollBar::sub-line:vertical,
QListWidget#actionList QScrollBar::add-line:vertical, QListWidget#actionList QScrollBar::sub-line:vertical,
QScrollArea#sidebarScroll QScrollBar::add-line:vertical, QScrollArea#sidebarScroll QScrollBar::sub-line:vertical {
    height: 0;
}
QScrollArea#settingsScroll QScrollBar::add-page:vertical, QScrollArea#settingsScroll QScrollBar::sub-page:vertical,
QListWidget#actionList QScrollBar::add-page:vertical, QListWidget#actionList QScrollBar::sub-page:vertical,
QScrollArea#sidebarScroll QScrollBar::add-page:vertical, QScrollArea#sidebarScroll QScrollBar::sub-page:vertical {
    background: none;
}
QTextEdit#pathView { background: transparent; color: %5; }
QWidget#separator { background: %3; }
QPushButton#quietButton { background: transparent; color: %2; border: none; }
QPushButton#quietButton:hover { background: %4; }
QPushButton#closeButton { background: transparent; color: rgba(255, 255, 255, 0.5); border: none; padding: 0; font-size: 18px; }
QPushButton#closeButton:hover { color: white; background: %4; }
QPushButton#resetButton { background: transparent; color: %5; border: none; padding: 0 4px; font-size: 12px; }
QPushButton#resetButton:hover { color: white; }
QWidget#dialogHeader { border-bottom: 1px solid %3; border-top-left-radius: 11px; border-top-right-radius: 11px; }
QWidget#historyPanel { background: %1; border-left: 1px solid %3; }
QWidget#historyRow { border: 1px solid rgba(255, 255, 255, 0.08); border-radius: 8px; }
QWidget#historyRow:hover { background: %4; }
QLabel#historyTime { color: rgba(255, 255, 255, 0.8); font-size: 14px; }
QLabel#historyWords { color: %5; font-size: 12px; }
QWidget#historyList { background: transparent; }
QPushButton#historyEntry { background: transparent; border: none; padding: 0; text-align: left; }
QPushButton#pageButton { background: transparent; color: %10; border: 1px solid %11; padding: 4px 10px; }
QPushButton#pageButton:hover { background: rgba(16, 24, 40, 0.06); }
QPushButton#pageButton:disabled { color: rgba(16, 24, 40, 0.3); border-color: rgba(16, 24, 40, 0.12); }
QPushButton#pageButton[role="primary"] { background: %7; color: %8; border: 1px solid %7; font-weight: 500; }
QPushButton#pageButton:checked { background: rgba(34, 211, 238, 0.22); border-color: %7; }
QLabel#compareTitle { color: %10; font-size: 14px; font-weight: 500; }
QLineEdit#findField {
    background: rgba(16, 24, 40, 0.04); color: %10; border: 1px solid %11; border-radius: 6px;
    padding: 4px 8px; font-size: 14px; selection-background-color: rgba(34, 211, 238, 0.35);
    selection-color: %10;
}
QLineEdit#findField:focus { border: 1px solid %7; }
QLabel#findStatus { color: %12; font-size: 13px; }
QLabel#findStatus[error="true"] { color: %13; }
QWidget#searchPanel { background: %1; border: 1px solid %3; border-radius: 12px; }
QPushButton#optionButton { background: transparent; color: %2; border: 1px solid %3; padding: 0 8px; font-size: 13px; }
QPushButton#optionButton:hover { background: %4; }
QPushButton#optionButton:checked { background: rgba(34, 211, 238, 0.18); color: white; border-color: %7; }
QLabel#searchSummary { color: %5; font-size: 12px; }
QLabel#searchError { color: %14; font-size: 12px; }
QWidget#replaceConfirmation { background: %4; border: 1px solid %3; border-radius: 8px; }
QTreeWidget#searchResults { background: transparent; border: none; outline: none; }
QTreeWidget#chapterPreview {
    background: %6; color: %2; border: 1px solid %3; border-radius: 8px; outline: none; padding: 4px;
    font-size: 13px;
}
QTreeWidget#chapterPreview::item { min-height: 24px; }
QTreeWidget#searchResults::branch { background: transparent; image: none; border-image: none; }
QTreeWidget#searchResults QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QTreeWidget#searchResults QScrollBar::handle:vertical {
    background: rgba(255, 255, 255, 0.15); border-radius: 2px; min-height: 24px;
}
QTreeWidget#searchResults QScrollBar::add-line:vertical, QTreeWidget#searchResults QScrollBar::sub-line:vertical { height: 0; }
QTreeWidget#searchResults QScrollBar::add-page:vertical, QTreeWidget#searchResults QScrollBar::sub-page:vertical { background: none; }
QLabel#compareNote { color: %12; font-size: 13px; }
QLineEdit#actionSearch {
    background: transparent; color: %2; border: none; border-bottom: 1px solid %3; padding: 0 12px; font-size: 14px;
}
QListWidget#actionList { background: transparent; border: none; outline: none; padding: 4px; }
QListWidget#backupList {
    background: %6; color: %2; border: 1px solid %3; border-radius: 8px; outline: none; padding: 4px;
    font-size: 13px;
}
QListWidget#backupList::item { padding: 6px 8px; border-radius: 6px; }
QListWidget#backupList::item:hover { background: %4; }
QListWidget#backupList::item:selected { background: rgba(34, 211, 238, 0.18); color: white; }
QLabel#statisticsHeading { color: %5; font-size: 12px; font-weight: 500; }
QWidget#statisticsTile { background: rgba(255, 255, 255, 0.03); border: 1px solid %3; border-radius: 8px; }
QLabel#statisticsTileName { color: %5; font-size: 12px; }
QLabel#statisticsTileValue { color: rgba(255, 255, 255, 0.9); font-size: 18px; font-weight: 500; }
QTreeWidget#trashList { background: transparent; color: %2; font-size: 13px; border: none; outline: none; }
QTreeWidget#trashList::item { height: 30px; }
QTreeWidget#trashList::item:selected { background: rgba(34, 211, 238, 0.18); color: white; }
QTreeWidget#trashList QHeaderView { background: transparent; border: none; }
QTreeWidget#trashList QHeaderView::section {
    background: transparent; color: %5; border: none; border-bottom: 1px solid %3; padding: 4px 6px;
    font-size: 12px;
}
QPushButton#outlineButton:disabled { color: %5; }
QTreeWidget#statisticsTree { background: transparent; color: %2; font-size: 13px; border: none; }
QTreeWidget#statisticsTree::item { height: 26px; }
QTreeWidget#statisticsTree QHeaderView { background: transparent; border: none; }
QTreeWidget#statisticsTree QHeaderView::section {
    background: transparent; color: %5; border: none; border-bottom: 1px solid %3; padding: 4px 6px;
    font-size: 12px;
}
)")
        .arg(css(popover), css(popoverForeground), css(border), css(accent), css(mutedForeground),
             css(input), css(primary), css(primaryForeground), css(destructive))
        .arg(css(pageText), css(rule), css(pageNote), css(compareRemoved), css(destructiveText));
}

} // namespace fenn::shell::theme
