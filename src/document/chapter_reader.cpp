#include "document/chapter_reader.h"

#include "host/json_text.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace fenn::document {

namespace {

using Json = nlohmann::json;

NodeType nodeTypeOf(std::string_view name)
{
    static constexpr std::pair<std::string_view, NodeType> kTypes[] = {
        {"root", NodeType::Root},       {"paragraph", NodeType::Paragraph},
        {"heading", NodeType::Heading}, {"text", NodeType::Text},
        {"tab", NodeType::Tab},         {"linebreak", NodeType::LineBreak}};
    for (const auto& [known, type] : kTypes)
        if (name == known)
            return type;
    return NodeType::Unknown;
}

char headingLevelOf(std::string_view tag)
{
    return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6' ? tag[1] : 0;
}

constexpr std::pair<std::string_view, Member ChapterNode::*> kMembers[] = {
    {"type", &ChapterNode::typeName},         {"format", &ChapterNode::format},
    {"detail", &ChapterNode::detail},         {"mode", &ChapterNode::mode},
    {"style", &ChapterNode::style},           {"tag", &ChapterNode::tag},
    {"direction", &ChapterNode::direction},   {"indent", &ChapterNode::indent},
    {"textFormat", &ChapterNode::textFormat}, {"textStyle", &ChapterNode::textStyle}};

// The member of `node` a key names; nullptr for "text" and "children" (read apart) and for
// members that are not kept.
Member* memberOf(ChapterNode& node, std::string_view key)
{
    for (const auto& [name, member] : kMembers)
        if (key == name)
            return &(node.*member);
    return nullptr;
}

// Whether a string under `key` in a node is kept.
bool keptString(std::string_view key)
{
    return key == "text" ||
           std::ranges::any_of(kMembers, [&](const auto& entry) { return entry.first == key; });
}

// Builds the flat nodes from a JSON text's values in the order written. Only the top object's
// "root", the members of nodes and their "children" lists are looked at; every other object or
// list is passed over. Each call returns false to stop the read (the text nests too deep).
class NodeBuilder
{
public:
    explicit NodeBuilder(ChapterNodes& out, std::size_t textSize) : m_out(out)
    {
        m_out.text.reserve(textSize);
    }

    const std::string& error() const { return m_error; }

    bool null() { return scalar(Member{Member::Kind::Other, {}, 0}); }
    bool boolean() { return scalar(Member{Member::Kind::Other, {}, 0}); }
    bool integer(std::int64_t value) { return scalar(Member{Member::Kind::Integer, {}, value}); }
    bool unsignedInteger(std::uint64_t value)
    {
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar(Member{Member::Kind::Other, {}, 0}, double(value));
        return integer(static_cast<std::int64_t>(value));
    }
    bool floating(double value) { return scalar(Member{Member::Kind::Other, {}, 0}, value); }
    bool string(std::string_view value)
    {
        if (!inNode() || !m_keepString)
            return scalar(Member{Member::Kind::Other, {}, 0});
        Member member{Member::Kind::String, keep(value), 0};
        return scalar(member);
    }

    bool startObject()
    {
        if (!deeper())
            return false;
        switch (placeOfValue()) {
        case Place::Top:
            m_frames.emplace_back(Frame::Top);
            m_out.shape = ChapterNodes::Shape::EmptyObject;
            return true;
        case Place::Root:
        case Place::Child:
            m_frames.emplace_back(Frame::Node, addNode(true));
            return true;
        case Place::Other:
            break;
        }
        passOver();
        return true;
    }

    bool key(std::string_view key)
    {
        Frame& frame = m_frames.back();
        if (frame.kind == Frame::Top && m_out.shape != ChapterNodes::Shape::Document)
            m_out.shape =
                key == "root" ? ChapterNodes::Shape::Document : ChapterNodes::Shape::NoRoot;
        frame.key = key;
        m_keepString = frame.kind == Frame::Node && keptString(key);
        return true;
    }

    bool endObject()
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        --m_depth;
        if (frame.kind == Frame::Node)
            m_out.nodes[frame.node].end = static_cast<std::uint32_t>(m_out.nodes.size());
        return true;
    }

    bool startArray()
    {
        if (!deeper())
            return false;
        const Place place = placeOfValue();
        if (place == Place::Root || place == Place::Child) {
            addNode(false); // a list where a node belongs is no node
            m_frames.emplace_back(Frame::Skip);
            return true;
        }
        if (place == Place::Other && inNode() && m_frames.back().key == "children") {
            const std::uint32_t owner = m_frames.back().node;
            openChildren(owner, true);
            m_frames.emplace_back(Frame::Children, owner);
            return true;
        }
        passOver();
        return true;
    }

    bool endArray()
    {
        m_frames.pop_back();
        --m_depth;
        return true;
    }

    // The parser's own message for text that is no JSON.
    bool parseError(std::string message)
    {
        m_error = std::move(message);
        return false;
    }

private:
    struct Frame
    {
        enum Kind { Top, Node, Children, Skip };
        explicit Frame(Kind kind, std::uint32_t node = 0) : kind(kind), node(node) {}
        Kind kind;
        std::uint32_t node; // of a Node, or the owner of a Children list
        std::string key;    // the member being read, in a Top or Node object
    };
    enum class Place { Top, Root, Child, Other };

    bool inNode() const { return !m_frames.empty() && m_frames.back().kind == Frame::Node; }

    // An object or list nobody reads: its contents are passed over, but as the value of a node's
    // member it still replaces what the member held, as it does in JSON.
    void passOver()
    {
        if (inNode())
            scalar(Member{Member::Kind::Other, {}, 0});
        m_frames.emplace_back(Frame::Skip);
    }

    // Where the value that starts now belongs.
    Place placeOfValue() const
    {
        if (m_frames.empty())
            return Place::Top;
        const Frame& frame = m_frames.back();
        if (frame.kind == Frame::Top && frame.key == "root")
            return Place::Root;
        if (frame.kind == Frame::Children)
            return Place::Child;
        return Place::Other;
    }

    bool deeper()
    {
        if (++m_depth <= host::kMaxJsonDepth)
            return true;
        m_error = fmt::format("JSON nested deeper than {} levels", host::kMaxJsonDepth);
        return false;
    }

    TextSpan keep(std::string_view value)
    {
        const TextSpan span{static_cast<std::uint32_t>(m_out.text.size()),
                            static_cast<std::uint32_t>(value.size())};
        m_out.text += value;
        return span;
    }

    std::uint32_t addNode(bool object)
    {
        if (placeOfValue() == Place::Root)
            m_out.nodes.clear(); // a later "root" replaces an earlier one, as it does in JSON
        const auto index = static_cast<std::uint32_t>(m_out.nodes.size());
        ChapterNode& node = m_out.nodes.emplace_back();
        if (object)
            node.flags |= kNodeObject;
        node.end = index + 1;
        return index;
    }

    // The owner's "children" starts again: what an earlier "children" gave it is dropped.
    void openChildren(std::uint32_t owner, bool list)
    {
        m_out.nodes.resize(owner + 1);
        ChapterNode& node = m_out.nodes[owner];
        node.flags |= kNodeHasChildren;
        if (list)
            node.flags |= kNodeChildrenList;
        else
            node.flags &= static_cast<std::uint16_t>(~kNodeChildrenList);
    }

    // A value that is no object or list, with `number` its numeric value where it has one.
    bool scalar(Member value, double number = 0)
    {
        if (value.kind == Member::Kind::Integer)
            number = static_cast<double>(value.integer);
        switch (placeOfValue()) {
        case Place::Root:
        case Place::Child:
            addNode(false);
            return true;
        case Place::Top:
        case Place::Other:
            break;
        }
        if (!inNode())
            return true;
        const Frame& frame = m_frames.back();
        ChapterNode& node = m_out.nodes[frame.node];
        if (frame.key == "children") {
            openChildren(frame.node, false);
            return true;
        }
        if (frame.key == "text") {
            if (value.kind == Member::Kind::String) {
                node.text = value.string;
                node.flags |= kNodeHasText;
            } else {
                node.text = {};
                node.flags &= static_cast<std::uint16_t>(~kNodeHasText);
            }
            return true;
        }
        Member* member = memberOf(node, frame.key);
        if (!member)
            return true;
        *member = value;
        const std::string_view string =
            value.kind == Member::Kind::String ? m_out.view(value.string) : std::string_view();
        if (member == &node.typeName) {
            node.type = value.kind == Member::Kind::String ? nodeTypeOf(string) : NodeType::Unknown;
        } else if (member == &node.tag) {
            node.headingLevel = headingLevelOf(string);
        } else if (member == &node.format) {
            node.flags &= static_cast<std::uint16_t>(~(kNodeCentred | kNodeBold | kNodeItalic));
            if (string == "center" || number == 2.0)
                node.flags |= kNodeCentred;
            if (value.kind == Member::Kind::Integer)
                node.flags |=
                    (value.integer & 1 ? kNodeBold : 0) | (value.integer & 2 ? kNodeItalic : 0);
        }
        return true;
    }

    ChapterNodes& m_out;
    std::vector<Frame> m_frames;
    int m_depth = 0;
    bool m_keepString = false;
    std::string m_error;
};

// nlohmann's events for the builder: reads the texts simdjson refuses, so that text which is no
// JSON fails with the message it always had, and what nlohmann reads that simdjson does not
// (integers beyond 64 bits, a leading byte order mark) still reads.
class SaxEvents : public nlohmann::json_sax<Json>
{
public:
    explicit SaxEvents(NodeBuilder& builder) : m_builder(builder) {}

    bool null() override { return m_builder.null(); }
    bool boolean(bool) override { return m_builder.boolean(); }
    bool number_integer(number_integer_t value) override { return m_builder.integer(value); }
    bool number_unsigned(number_unsigned_t value) override
    {
        return m_builder.unsignedInteger(value);
    }
    bool number_float(number_float_t value, const string_t&) override
    {
        return m_builder.floating(value);
    }
    bool string(string_t& value) override { return m_builder.string(value); }
    bool binary(binary_t&) override { return m_builder.boolean(); }
    bool start_object(std::size_t) override { return m_builder.startObject(); }
    bool key(string_t& key) override { return m_builder.key(key); }
    bool end_object() override { return m_builder.endObject(); }
    bool start_array(std::size_t) override { return m_builder.startArray(); }
    bool end_array() override { return m_builder.endArray(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override
    {
        return m_builder.parseError(error.what());
    }

private:
    NodeBuilder& m_builder;
};

// Gives the builder a value simdjson parsed, in the order written; repeated members come as often
// as they were written. Recurses once per level: the parser nests no deeper than its default of
// 1024 levels, and the builder stops at 257.
bool walk(const simdjson::dom::element& value, NodeBuilder& builder)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::OBJECT:
        if (!builder.startObject())
            return false;
        for (const simdjson::dom::key_value_pair member : simdjson::dom::object(value))
            if (!builder.key(member.key) || !walk(member.value, builder))
                return false;
        return builder.endObject();
    case element_type::ARRAY:
        if (!builder.startArray())
            return false;
        for (const simdjson::dom::element item : simdjson::dom::array(value))
            if (!walk(item, builder))
                return false;
        return builder.endArray();
    case element_type::STRING:
        return builder.string(std::string_view(value));
    case element_type::INT64:
        return builder.integer(std::int64_t(value));
    case element_type::UINT64:
        return builder.unsignedInteger(std::uint64_t(value));
    case element_type::DOUBLE:
        return builder.floating(double(value));
    case element_type::BOOL:
        return builder.boolean();
    case element_type::NULL_VALUE:
        break;
    }
    return builder.null();
}

} // namespace

Result<ChapterNodes> readChapterNodes(std::string_view stored)
{
    // One parser per thread keeps its buffers from chapter to chapter.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element parsed;
    ChapterNodes nodes;
    if (parser.parse(stored.data(), stored.size()).get(parsed) == simdjson::SUCCESS) {
        NodeBuilder builder(nodes, stored.size());
        if (!walk(parsed, builder))
            return fail(builder.error());
    } else {
        NodeBuilder builder(nodes, stored.size());
        SaxEvents events(builder);
        if (!Json::sax_parse(stored.begin(), stored.end(), &events))
            return fail(builder.error());
    }
    if (nodes.shape != ChapterNodes::Shape::Document)
        nodes.nodes.clear();
    return nodes;
}

} // namespace fenn::document
