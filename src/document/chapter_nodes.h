#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::document {

// A stored chapter document as read: the nodes reached from "root" through "children" lists, in
// one flat array in document order, each node followed by its descendants, and every string they
// hold in one buffer. The book writers walk it front to back; the editor's document is made from
// it (chapter_document_json.h). Members other than those below ("version", any unknown one) are
// not kept.

enum class NodeType : std::uint8_t { Unknown, Root, Paragraph, Heading, Text, Tab, LineBreak };

enum ChapterNodeFlag : std::uint16_t {
    kNodeObject = 1,       // the node is an object (a list element may be anything)
    kNodeHasText = 2,      // "text" is a string
    kNodeHasChildren = 4,  // "children" is present, whatever its value
    kNodeChildrenList = 8, // "children" is a list
    kNodeCentred = 16,     // "format" is "center" or the number 2
    kNodeBold = 32,        // "format" is an integer with the bold bit
    kNodeItalic = 64,      // "format" is an integer with the italic bit
};

// A string in the nodes' buffer.
struct TextSpan
{
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
};

// One member of a node as stored.
struct Member
{
    enum class Kind : std::uint8_t { Missing, String, Integer, Other };
    Kind kind = Kind::Missing;
    TextSpan string;          // of a String
    std::int64_t integer = 0; // of an Integer: a number written without fraction or exponent
};

struct ChapterNode
{
    NodeType type = NodeType::Unknown;
    std::uint16_t flags = 0;
    char headingLevel = 0; // '1' to '6' when "tag" is "h1" to "h6", otherwise 0
    std::uint32_t end = 0; // index one past this node's last descendant
    TextSpan text;         // "text", when it is a string
    Member typeName;       // "type" as stored, for what is said of a node of no known type
    Member format;
    Member detail;
    Member mode;
    Member style;
    Member tag;
    Member direction;
    Member indent;
    Member textFormat;
    Member textStyle;
};

struct ChapterNodes
{
    // What the stored text is at its top: not an object (the text null of a chapter never saved
    // among them), an object without members, an object without "root", or a document.
    enum class Shape : std::uint8_t { NotObject, EmptyObject, NoRoot, Document };
    Shape shape = Shape::NotObject;
    // Empty unless the shape is Document; then the root comes first.
    std::vector<ChapterNode> nodes;
    std::string text;

    std::string_view textOf(const ChapterNode& node) const { return view(node.text); }
    std::string_view view(TextSpan span) const
    {
        return std::string_view(text).substr(span.begin, span.size);
    }
    // The same nodes with the same texts, wherever in `text` they are found.
    bool operator==(const ChapterNodes& other) const;
};

} // namespace fenn::document
