/*
 * Writes the application's style sheet by putting theme colours, formatted by css, into a fixed
 * template.
 */
#include "theme.h"

namespace fenn::shell::theme {

QString css(const QColor& color)
{
    // The arg calls fill the markers from the lowest number up, so their order is the order of the
    // colour parts. Opacity gets three decimals: alpha 128 of 255 gives 0.502.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// One arg call fills all nine markers by position: %1 popover, %2 popoverForeground, %3 border, %4
// accent, %5 mutedForeground, %6 input, %7 primary, %8 primaryForeground, %9 destructive. A marker
// may repeat, as %3 does for borders and separators. The rgba values spelled out in the text do
// not follow those constants.
QString applicationStyleSheet()
{
    // Object names select the roles: "dialogPanel", "primaryButton", "outlineButton",
    // "destructiveButton", "dialogTitle", "dialogText", "textField".
    return QStringLiteral(R"(
QMenu {
    background: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 4px;
}
QMenu::item { padding: 6px 24px 6px 10px; border-radius: 4px; }
QMenu::item:selected { background: %4; color: %2; }
QMenu::item:disabled { color: %5; }
QMenu::separator { height: 1px; background: %3; margin: 4px 2px; }
QWidget#dialogPanel { background: %1; border: 1px solid %3; border-radius: 12px; }
QLabel#dialogTitle { color: rgba(255, 255, 255, 0.9); font-size: 14px; font-weight: 500; }
QLabel#dialogText { color: %5; font-size: 14px; }
QLineEdit#textField {
    background: %6; color: %2; border: 1px solid %3; border-radius: 8px; padding: 6px 10px;
    font-size: 14px; selection-background-color: %7; selection-color: %8;
}
QLineEdit#textField:focus { border: 1px solid %7; }
QPushButton { border-radius: 6px; padding: 6px 14px; font-size: 14px; }
QPushButton#primaryButton { background: %7; color: %8; border: 1px solid %7; font-weight: 500; }
QPushButton#primaryButton:disabled { background: rgba(34, 211, 238, 0.5); }
QPushButton#outlineButton { background: transparent; color: %2; border: 1px solid %3; }
QPushButton#outlineButton:hover { background: %4; }
QPushButton#destructiveButton { background: %9; color: white; border: 1px solid %9; }
QPushButton:focus { outline: none; }
)")
        .arg(css(popover), css(popoverForeground), css(border), css(accent), css(mutedForeground),
             css(input), css(primary), css(primaryForeground), css(destructive));
}

} // namespace fenn::shell::theme
