#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fenn::document {

// The stored form of one chapter's text: a root holding blocks (paragraphs and headings), each
// block holding leaves (text runs, tabs and soft line breaks). There is no deeper nesting.

// Character-format bits of text and tab leaves and of a block's remembered `textFormat`.
enum TextFormatBit : int {
    kBold = 1,
    kItalic = 2,
    kStrikethrough = 4,
    kUnderline = 8,
    kCode = 16,
    kSubscript = 32,
    kSuperscript = 64,
    kHighlight = 128,
    kLowercase = 256,
    kUppercase = 512,
    kCapitalize = 1024,
    // Lower-case letters set as small capitals: kept from imported books and manuscripts, where
    // it is common in chapter openings and names.
    kSmallCaps = 2048,
};

// Leaf detail bits.
enum TextDetailBit : int {
    kDirectionless = 1,
    kUnmergeable = 2,
};

// Block alignment, in its fixed internal order; the document stores the name.
enum class Alignment { None, Left, Center, Right, Justify, Start, End };

enum class Direction { Auto, Ltr, Rtl };

enum class TextMode { Normal, Token, Segmented };

struct TextLeaf
{
    std::string text;
    int format = 0;
    int detail = 0;
    TextMode mode = TextMode::Normal;
    std::string style;
    bool operator==(const TextLeaf&) const = default;
};

// Always one U+0009, detail "unmergeable" and mode "normal"; only its format and style vary.
struct TabLeaf
{
    int format = 0;
    std::string style;
    bool operator==(const TabLeaf&) const = default;
};

struct LineBreakLeaf
{
    bool operator==(const LineBreakLeaf&) const = default;
};

using Leaf = std::variant<TextLeaf, TabLeaf, LineBreakLeaf>;

enum class BlockKind { Paragraph, Heading };

struct Block
{
    BlockKind kind = BlockKind::Paragraph;
    std::vector<Leaf> children;
    Direction direction = Direction::Auto;
    Alignment alignment = Alignment::None;
    int indent = 0;
    // What text typed into the block starts with; only stored while the block holds no text or
    // tab leaf, since the first such leaf decides it otherwise.
    int textFormat = 0;
    std::string textStyle;
    std::string tag; // heading level "h1" to "h6"; empty for a paragraph
    bool operator==(const Block&) const = default;
};

struct ChapterDocument
{
    std::vector<Block> blocks; // never empty in a document the editor holds
    Direction direction = Direction::Auto;
    Alignment alignment = Alignment::None;
    int indent = 0;
    bool operator==(const ChapterDocument&) const = default;
};

// A chapter without text: one empty paragraph.
ChapterDocument emptyChapterDocument();

// The stored names of the format bits, lowest bit first ("bold" is bit 1).
inline constexpr std::array<std::string_view, 12> kTextFormatNames{
    "bold",        "italic",    "strikethrough", "underline", "code",       "subscript",
    "superscript", "highlight", "lowercase",     "uppercase", "capitalize", "smallcaps"};

// The stored names of the alignments, in the order of `Alignment`.
inline constexpr std::array<std::string_view, 7> kAlignmentNames{
    "", "left", "center", "right", "justify", "start", "end"};

std::string_view alignmentName(Alignment alignment);
// Any name outside the table reads as no alignment.
Alignment alignmentFromName(std::string_view name);

// "ltr" and "rtl"; any other name reads as no direction of its own.
Direction directionFromName(std::string_view name);

// The bit of one stored format name ("bold" gives 1), or nothing for an unknown name.
std::optional<int> textFormatBit(std::string_view name);

// The plain text of a block: its leaves' texts joined, a tab giving U+0009 and a line break U+000A.
std::string blockPlainText(const Block& block);

} // namespace fenn::document
