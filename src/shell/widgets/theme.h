#pragma once

#include <QColor>
#include <QString>

namespace fenn::shell::theme {

// The named colours of the dark interface; shell widgets and dialogs use only these.
inline const QColor background{0x0f, 0x11, 0x21};
inline const QColor foreground{0xff, 0xff, 0xf0};
inline const QColor popover{0x1e, 0x1e, 0x2e};
inline const QColor popoverForeground{255, 255, 255, 204};
inline const QColor mutedForeground{255, 255, 255, 128};
inline const QColor border{255, 255, 255, 38};
inline const QColor input{255, 255, 255, 20};
inline const QColor accent{255, 255, 255, 20};
inline const QColor accentForeground{255, 255, 255, 204};
inline const QColor primary{0x22, 0xd3, 0xee};
inline const QColor primaryForeground{0x0f, 0x11, 0x21};
inline const QColor destructive{0xdc, 0x28, 0x28};
// Danger in text and thin strokes on the dark fills, where `destructive` is too dark to read.
inline const QColor destructiveText{0xf8, 0x71, 0x71};
inline const QColor sidebarForeground{255, 255, 255, 204};
inline const QColor sidebarAccent{255, 255, 255, 20};
inline const QColor sidebarAccentForeground{255, 255, 255, 230};
inline const QColor sidebarBorder{255, 255, 255, 31};
inline const QColor ivory{0xff, 0xff, 0xf0};
inline const QColor rule{0xc0, 0xc0, 0xb0};
inline const QColor pageText{0x10, 0x18, 0x28}; // gray 900
inline const QColor backdrop{0, 0, 0, 128};
// The compare view on the page: removed text in a muted red, added text underlined in the accent
// colour over a faint wash of it, moved paragraphs on a faint grey wash, notes in grey.
inline const QColor compareRemoved{0xb4, 0x53, 0x4b};
inline const QColor compareAddedWash{0x22, 0xd3, 0xee, 46};
inline const QColor compareMovedWash{0x10, 0x18, 0x28, 13};
inline const QColor pageNote{0x6b, 0x72, 0x80}; // gray 500
// Find on the page: every match on a quiet wash of the accent colour, the current one stronger.
inline const QColor findMatchWash{0x22, 0xd3, 0xee, 56};
inline const QColor findCurrentWash{0x22, 0xd3, 0xee, 150};

// "rgba(r, g, b, a)" for style sheets.
QString css(const QColor& color);

// The application-wide style sheet: dialogs, menus, buttons and inputs in the dark look.
QString applicationStyleSheet();

} // namespace fenn::shell::theme
