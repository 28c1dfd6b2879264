#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fenn::publishing {

// The emphasis a book's own CSS gives its class names, so that `<span class="calibre4">` set
// bold by `.calibre4 { font-weight: bold }` arrives bold as `<b>` does. Read from class rules
// whose selector is one class, alone or on an element (`.x`, `span.x`, `p.x`; grouped with
// commas), and from `style` attributes:
// - font-style italic or oblique: italic (normal: not italic);
// - font-weight bold, bolder or 600 to 900: bold (normal, lighter, 100 to 500: not bold);
// - text-decoration (or -line) underline, line-through: those bits (none: neither);
// - font-variant (or -caps) small-caps, all-small-caps: small caps (normal: none);
// - vertical-align super or sub: superscript or subscript (baseline: neither);
// - the font shorthand's italic, oblique, bold, 600 to 900 and small-caps words.
// Other selectors (descendants, ids, pseudo-classes) and properties are not read. Later rules
// win over earlier ones, an element's rules over class-only ones, a style attribute over both.
class EmphasisStyles
{
public:
    // Reads the class rules of a style sheet (a CSS file of the book, or a `style` element's
    // text); rules inside @media blocks count, other at-rules do not.
    void addStyleSheet(std::string_view css);

    // `format` (the bits of the enclosing text) as an element changes it through its classes
    // (`classes`, the class attribute) and its style attribute.
    int apply(int format, std::string_view element, std::string_view classes,
              std::string_view style) const;

    bool empty() const { return m_rules.empty(); }

private:
    struct Change
    {
        int set = 0;
        int clear = 0;
        void then(const Change& later);
        int applied(int format) const { return (format & ~clear) | set; }
    };
    struct Rule
    {
        std::string element; // empty: any element
        Change change;
        std::size_t order; // rules in the order read
    };
    void addRule(std::string_view selectors, const Change& change);
    static Change declarations(std::string_view text);

    std::unordered_map<std::string, std::vector<Rule>> m_rules; // by class name
    std::size_t m_order = 0;
};

} // namespace fenn::publishing
