#pragma once

#include <QTextFormat>

namespace fenn::editor {

// Where the live QTextDocument keeps what the stored chapter document holds and Qt has no field
// for. These properties are the document's truth; everything visible (alignment, fonts, margins)
// is derived from them, so saving reads only these.
namespace textprop {

enum : int {
    // Block format.
    BlockKind = QTextFormat::UserProperty + 1, // int: 0 paragraph, 1 heading
    HeadingTag,                                // QString "h1".."h6"
    BlockAlignment,                            // int: the stored alignment's index
    BlockIndent,                               // int: indent level
    BlockDirection,                            // int: 0 automatic, 1 ltr, 2 rtl
    BlockTextFormat,                           // int: format bits typing into the block starts with
    BlockTextStyle,                            // QString: style typing into the block starts with

    // Character format of text and tab leaves.
    RunFormat,                                 // int: character-format bits
    RunStyle,                                  // QString: inline style declarations
    RunDetail,                                 // int: detail bits of a text leaf
    RunMode,                                   // int: 0 normal, 1 token, 2 segmented
    // Tells apart neighbouring unmergeable text leaves that are otherwise alike.
    RunSerial,
    // On a character of a text leaf that the live document would otherwise read as a tab, a line
    // break or a block end: the character's real code point.
    LiteralChar,

    // Root frame format: the root element's own direction, alignment and indent.
    RootDirection,
    RootAlignment,
    RootIndent,
};

} // namespace textprop

// The characters that stand for leaves in the live document.
inline constexpr char16_t kTabChar = u'\t';
inline constexpr char16_t kLineBreakChar = 0x2028;

inline bool isHeading(const QTextFormat& blockFormat)
{
    return blockFormat.intProperty(textprop::BlockKind) == 1;
}

} // namespace fenn::editor
