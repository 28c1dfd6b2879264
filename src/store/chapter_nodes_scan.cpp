#include "store/chapter_nodes_scan.h"

#include "host/hex_digit.h"
#include "host/json_string_bytes.h"

#include <bit>
#include <cstring>

namespace fenn::store {
namespace {

// Far deeper than any chapter document (root, block, leaf); past it the parser takes over.
constexpr int kMaxDepth = 64;

// The members a node's reading depends on; each may appear once.
enum Member : unsigned {
    kOtherMember = 0,
    kType = 1,
    kText = 2,
    kFormat = 4,
    kTag = 8,
    kChildren = 16
};

Member memberOf(std::string_view key)
{
    if (key == "type")
        return kType;
    if (key == "text")
        return kText;
    if (key == "format")
        return kFormat;
    if (key == "tag")
        return kTag;
    if (key == "children")
        return kChildren;
    return kOtherMember;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Eight bytes at a time: a mark in the top bit of each byte the scan has to look at itself
// (the lowest mark exact, as `host::jsonEscapeBytes` says).
std::uint64_t specialBytes(std::uint64_t bytes)
{
    return host::jsonEscapeBytes(bytes) | host::nonAsciiBytes(bytes);
}

// Four hex digits at `p`, before `end`, or -1.
int hex4(const char* p, const char* end)
{
    if (end - p < 4)
        return -1;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = host::hexDigitValue(p[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

int encodeUtf8(int code, char* out)
{
    const auto byte = [](int value) { return static_cast<char>(value); };
    if (code < 0x80) {
        out[0] = byte(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = byte(0xC0 | (code >> 6));
        out[1] = byte(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = byte(0xE0 | (code >> 12));
        out[1] = byte(0x80 | ((code >> 6) & 0x3F));
        out[2] = byte(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (code >> 18));
    out[1] = byte(0x80 | ((code >> 12) & 0x3F));
    out[2] = byte(0x80 | ((code >> 6) & 0x3F));
    out[3] = byte(0x80 | (code & 0x3F));
    return 4;
}

struct Decoded
{
    int consumed = 0; // bytes of JSON taken; 0 for a malformed escape or an unpaired surrogate
    int length = 0;   // bytes written to the output
};

// The escape at `p` (its backslash), before `end`, decoded into `out` (room for four bytes).
Decoded decodeEscape(const char* p, const char* end, char* out)
{
    if (end - p < 2)
        return {};
    const auto one = [&](char c) {
        out[0] = c;
        return Decoded{2, 1};
    };
    switch (p[1]) {
    case '"':
    case '\\':
    case '/':
        return one(p[1]);
    case 'b':
        return one('\b');
    case 'f':
        return one('\f');
    case 'n':
        return one('\n');
    case 'r':
        return one('\r');
    case 't':
        return one('\t');
    case 'u':
        break;
    default:
        return {};
    }
    int code = hex4(p + 2, end);
    int consumed = 6;
    if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
        return {};
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (end - p < 12 || p[6] != '\\' || p[7] != 'u')
            return {};
        const int low = hex4(p + 8, end);
        if (low < 0xDC00 || low > 0xDFFF)
            return {};
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        consumed = 12;
    }
    return {consumed, encodeUtf8(code, out)};
}

// Decodes a string's escapes where it stands (the text only shrinks); returns its new length.
// The string was checked by the scan.
std::uint32_t decodeInPlace(char* text, std::uint32_t size)
{
    const char* p = text;
    const char* end = text + size;
    char* w = text;
    while (p < end) {
        if (*p != '\\') {
            *w++ = *p++;
            continue;
        }
        char decoded[4];
        const Decoded escape = decodeEscape(p, end, decoded);
        std::memcpy(w, decoded, static_cast<std::size_t>(escape.length));
        w += escape.length;
        p += escape.consumed;
    }
    return static_cast<std::uint32_t>(w - text);
}

class Scanner
{
public:
    Scanner(std::string_view json, ChapterNodes& out)
        : m_begin(json.data()), m_at(json.data()), m_end(json.data() + json.size()), m_out(out)
    {
    }

    bool document()
    {
        space();
        if (!take('{'))
            return false;
        bool root = false;
        return members([&](std::string_view key) {
                   if (key != "root")
                       return skip(1);
                   if (root)
                       return false;
                   root = true;
                   return element(1);
               }) &&
               (space(), m_at == m_end);
    }

    // The nodes whose text holds escapes, still written as in the JSON.
    const std::vector<std::uint32_t>& escapedTexts() const { return m_escaped; }

private:
    void space()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    bool at(char c) const { return m_at < m_end && *m_at == c; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++m_at;
        return true;
    }

    // The items of an object or list whose opening bracket is taken, up to `close`, each read
    // by `item()`.
    template <typename Item> bool items(char close, Item&& item)
    {
        space();
        if (take(close))
            return true;
        for (;;) {
            if (!item())
                return false;
            space();
            if (take(close))
                return true;
            if (!take(','))
                return false;
            space();
        }
    }

    // The members of an object whose "{" is taken, each value read by `value(key)`.
    template <typename Value> bool members(Value&& value)
    {
        return items('}', [&] {
            std::string_view key;
            if (!plain(key))
                return false;
            space();
            if (!take(':'))
                return false;
            space();
            return value(key);
        });
    }

    // The elements of a list whose "[" is taken, each read by `value()`.
    template <typename Value> bool elements(Value&& value)
    {
        return items(']', value);
    }

    // One element of a "children" list (or the root): a node, whatever the value is.
    bool element(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        const std::size_t index = m_out.nodes.size();
        m_out.nodes.emplace_back();
        const bool read = take('{') ? nodeMembers(index, depth) : skip(depth);
        m_out.nodes[index].end = static_cast<std::uint32_t>(m_out.nodes.size());
        return read;
    }

    bool nodeMembers(std::size_t index, int depth)
    {
        unsigned seen = 0;
        return members([&](std::string_view key) {
            const Member member = memberOf(key);
            if ((seen & member) != 0)
                return false;
            seen |= member;
            switch (member) {
            case kType:
                return stringMember(depth, [&](std::string_view name) {
                    m_out.nodes[index].type = chapterNodeType(name);
                });
            case kTag:
                return stringMember(depth, [&](std::string_view tag) {
                    m_out.nodes[index].headingLevel = headingLevel(tag);
                });
            case kText:
                return textMember(index, depth);
            case kFormat:
                return formatMember(index, depth);
            case kChildren:
                m_out.nodes[index].flags |= kNodeHasChildren;
                if (take('['))
                    return elements([&] { return element(depth + 1); });
                return skip(depth + 1);
            case kOtherMember:
                break;
            }
            return skip(depth + 1);
        });
    }

    // A member read only when it is a string, which `use` is given.
    template <typename Use> bool stringMember(int depth, Use&& use)
    {
        if (!at('"'))
            return skip(depth + 1);
        std::string_view value;
        if (!plain(value))
            return false;
        use(value);
        return true;
    }

    // The text is left where it stands in the JSON; escapes are decoded in place once the whole
    // document has been read, so that the text is intact should the parser have to take over.
    bool textMember(std::size_t index, int depth)
    {
        if (!at('"'))
            return skip(depth + 1);
        const char* begin = m_at + 1;
        bool escaped = false;
        if (!string(&escaped))
            return false;
        ChapterNode& node = m_out.nodes[index];
        node.flags |= kNodeHasText;
        node.textBegin = static_cast<std::uint32_t>(begin - m_begin);
        node.textSize = static_cast<std::uint32_t>(m_at - 1 - begin);
        if (escaped)
            m_escaped.push_back(static_cast<std::uint32_t>(index));
        return true;
    }

    bool formatMember(std::size_t index, int depth)
    {
        ChapterNode& node = m_out.nodes[index];
        if (at('"'))
            return stringMember(depth, [&](std::string_view name) {
                if (name == "center")
                    node.flags |= kNodeCentred;
            });
        if (!at('-') && !(m_at < m_end && isDigit(*m_at)))
            return skip(depth + 1);
        std::int64_t bits = 0;
        if (!integer(&bits))
            return false;
        node.flags |= formatRunFlags(bits) | (bits == 2 ? kNodeCentred : 0);
        return true;
    }

    // Any value, checked and passed over.
    bool skip(int depth)
    {
        if (depth > kMaxDepth || m_at == m_end)
            return false;
        switch (*m_at) {
        case '"':
            return string(nullptr);
        case '{':
            ++m_at;
            return members([&](std::string_view) { return skip(depth + 1); });
        case '[':
            ++m_at;
            return elements([&] { return skip(depth + 1); });
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return integer(nullptr);
        }
    }

    bool literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_at) < word.size() ||
            std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    // An integer of up to 18 digits; anything with a fraction or an exponent is left to the
    // parser, whose reading of it decides.
    bool integer(std::int64_t* value)
    {
        const bool negative = take('-');
        if (m_at == m_end || !isDigit(*m_at))
            return false;
        if (*m_at == '0' && m_at + 1 < m_end && isDigit(m_at[1]))
            return false;
        std::int64_t number = 0;
        int digits = 0;
        for (; m_at < m_end && isDigit(*m_at); ++m_at) {
            if (++digits > 18)
                return false;
            number = number * 10 + (*m_at - '0');
        }
        if (m_at < m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E'))
            return false;
        if (value)
            *value = negative ? -number : number;
        return true;
    }

    // A key or short name: printable ASCII without escapes.
    bool plain(std::string_view& value)
    {
        if (!take('"'))
            return false;
        const char* begin = m_at;
        for (; m_at < m_end && *m_at != '"'; ++m_at)
            if (*m_at < 0x20 || *m_at == '\\' || static_cast<unsigned char>(*m_at) >= 0x7f)
                return false;
        if (m_at == m_end)
            return false;
        value = std::string_view(begin, static_cast<std::size_t>(m_at - begin));
        ++m_at;
        return true;
    }

    // A string at its opening quote, checked; `escaped` (when given) tells whether it holds
    // escapes.
    bool string(bool* escaped)
    {
        const char* p = m_at + 1;
        for (;;) {
            while (m_end - p >= 8) {
                std::uint64_t bytes;
                std::memcpy(&bytes, p, 8);
                const std::uint64_t special = specialBytes(bytes);
                if (special == 0) {
                    p += 8;
                    continue;
                }
                p += std::countr_zero(special) / 8;
                break;
            }
            if (p == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                m_at = p + 1;
                return true;
            }
            int length = 1;
            if (c == '\\') {
                char decoded[4];
                length = decodeEscape(p, m_end, decoded).consumed;
                if (escaped)
                    *escaped = true;
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0x80) {
                length = utf8Length(p);
            }
            if (length == 0)
                return false;
            p += length;
        }
    }

    // The length of the well-formed UTF-8 sequence at `p`, or 0.
    int utf8Length(const char* p) const
    {
        const auto byteAt = [&](int i) {
            return p + i < m_end ? static_cast<unsigned char>(p[i]) : 0u;
        };
        const auto in = [](unsigned value, unsigned low, unsigned high) {
            return value >= low && value <= high;
        };
        const unsigned lead = byteAt(0);
        unsigned secondLow = 0x80;
        unsigned secondHigh = 0xBF;
        int length = 0;
        if (in(lead, 0xC2, 0xDF))
            length = 2;
        else if (in(lead, 0xE0, 0xEF))
            length = 3;
        else if (in(lead, 0xF0, 0xF4))
            length = 4;
        else
            return 0;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
        else if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
        if (!in(byteAt(1), secondLow, secondHigh))
            return 0;
        for (int i = 2; i < length; ++i)
            if (!in(byteAt(i), 0x80, 0xBF))
                return 0;
        return length;
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    ChapterNodes& m_out;
    std::vector<std::uint32_t> m_escaped;
};

} // namespace

bool scanChapterNodes(std::string& json, ChapterNodes& out)
{
    out = {};
    out.nodes.reserve(json.size() / 128);
    Scanner scanner(json, out);
    if (!scanner.document()) {
        out = {};
        return false;
    }
    for (const std::uint32_t index : scanner.escapedTexts()) {
        ChapterNode& node = out.nodes[index];
        node.textSize = decodeInPlace(json.data() + node.textBegin, node.textSize);
    }
    out.text = std::move(json);
    return true;
}

} // namespace fenn::store
