/*
 * Works out which emphasis bits a piece of book text carries, judging by the book's CSS. A style
 * sheet is stripped of comments and walked block by block; the declarations of a class rule are
 * boiled down to two bit masks, one to set and one to clear, and filed under the class name.
 * Looking up an element gathers the masks of its classes, folds them together by precedence, adds
 * its style attribute last and lays the outcome over the enclosing format. Sheets therefore have
 * to be added before the text they style is looked up.
 */
#include "epub_styles.h"

#include "document/chapter_document.h"

#include <algorithm>
#include <charconv>

namespace fenn::publishing {

namespace {

using namespace document;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds only ASCII letters, so the bytes of UTF-8 names pass through untouched.
std::string lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// The words of a value, split at white space and commas.
std::vector<std::string_view> wordsOf(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (isSpace(text[at]) || text[at] == ','))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end]) && text[end] != ',')
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word has to be a number: "700" gives 700, while "12px", an empty word or one too large
// for an int gives nothing.
std::optional<int> weightNumber(std::string_view word)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// `css` without its comments.
std::string withoutComments(std::string_view css)
{
    std::string out;
    out.reserve(css.size());
    std::size_t at = 0;
    while (at < css.size()) {
        const auto open = css.find("/*", at);
        if (open == std::string_view::npos) {
            out.append(css.substr(at));
            break;
        }
        out.append(css.substr(at, open - at));
        // The search starts past the opening mark so that its star cannot also close the comment.
        // A comment that never ends swallows the rest of the sheet.
        const auto close = css.find("*/", open + 2);
        if (close == std::string_view::npos)
            break;
        out += ' ';
        at = close + 2;
    }
    return out;
}

// The position after the block that opens at `open` (a "{"), counting nested blocks; the end
// of the text when it is never closed.
std::size_t blockEnd(std::string_view css, std::size_t open)
{
    // The scan has to start on the brace itself, which makes the depth 1. For "{a{b}c}" from 0,
    // the inner closing brace brings it back to 1 and the last one to 0, giving 7.
    int depth = 0;
    for (std::size_t at = open; at < css.size(); ++at) {
        if (css[at] == '{')
            ++depth;
        else if (css[at] == '}' && --depth == 0)
            return at + 1;
    }
    return css.size();
}

// A selector of one class, alone or on an element: the element (empty for any) and the class.
std::optional<std::pair<std::string, std::string>> classSelector(std::string_view selector)
{
    selector = trimmed(selector);
    const auto dot = selector.find('.');
    if (dot == std::string_view::npos || selector.find('.', dot + 1) != std::string_view::npos)
        return std::nullopt;
    // An empty name passes, which lets ".x" through with no element; the class name is tested for
    // emptiness separately. Spaces, "#", ":" and ">" fail, and that is what turns away "div .x"
    // and ".x:hover".
    const auto isName = [](std::string_view name) {
        return std::ranges::all_of(name, [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
        });
    };
    const std::string_view element = selector.substr(0, dot);
    const std::string_view name = selector.substr(dot + 1);
    if (name.empty() || !isName(name) || !isName(element))
        return std::nullopt;
    // Element names are compared without regard to case, class names exactly: "SPAN.Note" gives
    // "span" and "Note".
    return std::pair{lower(element), std::string(name)};
}

} // namespace

void EmphasisStyles::Change::then(const Change& later)
{
    // The later change wins bit by bit, and no bit lands in both masks as long as neither input
    // has it in both. Bold set and then cleared is left only in the clear mask, so it is also
    // taken from the enclosing text; a bit in neither mask is inherited.
    set = (set & ~later.clear) | later.set;
    clear = (clear & ~later.set) | later.clear;
}

EmphasisStyles::Change EmphasisStyles::declarations(std::string_view text)
{
    Change change;
    const auto on = [&](int bits) { change.then({bits, 0}); };
    const auto off = [&](int bits) { change.then({0, bits}); };
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find(';', at), text.size());
        const std::string_view declaration = text.substr(at, end - at);
        at = end + 1;
        const auto colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string property = lower(trimmed(declaration.substr(0, colon)));
        std::string value = lower(trimmed(declaration.substr(colon + 1)));
        // Cutting at the "!" lets "bold!important" match as "bold". The new string is built before
        // it replaces the old one, which the view still points into.
        if (const auto important = value.find('!'); important != std::string::npos)
            value = std::string(trimmed(std::string_view(value).substr(0, important)));
        const auto words = wordsOf(value);
        const auto has = [&](std::string_view word) {
            return std::ranges::find(words, word) != words.end();
        };
        if (property == "font-style") {
            if (has("italic") || has("oblique"))
                on(kItalic);
            else if (has("normal"))
                off(kItalic);
        } else if (property == "font-weight") {
            const auto number = words.empty() ? std::nullopt : weightNumber(words.front());
            if (has("bold") || has("bolder") || (number && *number >= 600))
                on(kBold);
            else if (has("normal") || has("lighter") || number)
                off(kBold);
        } else if (property == "text-decoration" || property == "text-decoration-line") {
            // Tested in turn, not as alternatives, because one value can name several lines:
            // "underline line-through" sets both.
            if (has("none"))
                off(kUnderline | kStrikethrough);
            if (has("underline"))
                on(kUnderline);
            if (has("line-through"))
                on(kStrikethrough);
        } else if (property == "font-variant" || property == "font-variant-caps") {
            if (has("small-caps") || has("all-small-caps"))
                on(kSmallCaps);
            else if (has("normal") || has("none"))
                off(kSmallCaps);
        } else if (property == "vertical-align") {
            if (has("super")) {
                // The two positions exclude each other, so setting one also clears the other where
                // the enclosing text has it.
                off(kSubscript);
                on(kSuperscript);
            } else if (has("sub")) {
                off(kSuperscript);
                on(kSubscript);
            } else if (has("baseline")) {
                off(kSuperscript | kSubscript);
            }
        } else if (property == "font") {
            if (has("italic") || has("oblique"))
                on(kItalic);
            if (has("bold") || has("bolder") ||
                std::ranges::any_of(words, [](std::string_view word) {
                    // Other numbers in the shorthand must not pass for a weight: in "700 12px
                    // serif" only 700 counts, as "12px" is not wholly a number.
                    const auto number = weightNumber(word);
                    return number && *number >= 600 && *number <= 900 && *number % 100 == 0;
                }))
                on(kBold);
            if (has("small-caps"))
                on(kSmallCaps);
        }
    }
    return change;
}

void EmphasisStyles::addRule(std::string_view selectors, const Change& change)
{
    std::size_t at = 0;
    while (at <= selectors.size()) {
        const auto end = std::min(selectors.find(',', at), selectors.size());
        // Each selector of a group is judged alone, so "h1 b, .x" still gives a rule for "x". The
        // order number counts on across style sheets, so that a later sheet outranks an earlier
        // one.
        if (const auto selector = classSelector(selectors.substr(at, end - at)))
            m_rules[selector->second].push_back({selector->first, change, m_order++});
        at = end + 1;
    }
}

void EmphasisStyles::addStyleSheet(std::string_view css)
{
    const std::string text = withoutComments(css);
    const std::string_view sheet = text;
    // Blocks to read: the sheet itself and the bodies of its @media rules, nested or not.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, sheet.size()}};
    while (!pending.empty()) {
        auto [at, stop] = pending.back();
        pending.pop_back();
        while (at < stop) {
            const auto open = sheet.find('{', at);
            if (open == std::string_view::npos || open >= stop)
                break;
            const std::size_t close = std::min(blockEnd(sheet, open), stop);
            // The block's inside, without its closing brace (none when it was never closed).
            const std::size_t inner = close - (sheet[close - 1] == '}' && close - 1 > open ? 1 : 0);
            const std::string_view prelude = trimmed(sheet.substr(at, open - at));
            if (prelude.starts_with('@')) {
                if (lower(prelude).starts_with("@media"))
                    pending.emplace_back(open + 1, inner);
            } else {
                const std::string_view body = sheet.substr(open + 1, inner - open - 1);
                // A brace inside means nested rules, not plain declarations; such a block is
                // passed over whole.
                if (body.find('{') == std::string_view::npos) {
                    const Change change = declarations(body);
                    // A rule that touches no emphasis is not stored, so a book without such rules
                    // leaves m_rules empty and apply skips the matching.
                    if (change.set != 0 || change.clear != 0)
                        addRule(prelude, change);
                }
            }
            at = close;
        }
    }
}

int EmphasisStyles::apply(int format, std::string_view element, std::string_view classes,
                          std::string_view style) const
{
    Change change;
    if (!m_rules.empty() && !classes.empty()) {
        const std::string name = lower(element);
        // Class-only rules first, then those on this element, each in the order read.
        std::vector<const Rule*> matched;
        for (const std::string_view className : wordsOf(classes))
            if (const auto found = m_rules.find(std::string(className)); found != m_rules.end())
                for (const Rule& rule : found->second)
                    if (rule.element.empty() || rule.element == name)
                        matched.push_back(&rule);
        // Order numbers differ from rule to rule, so the sort need not be stable. With "p.a" (not
        // bold) read before ".a" (bold), a p of class a is not bold: ".a" sorts first and "p.a" is
        // folded in over it.
        std::ranges::sort(matched, [](const Rule* a, const Rule* b) {
            return std::pair(!a->element.empty(), a->order) <
                   std::pair(!b->element.empty(), b->order);
        });
        for (const Rule* rule : matched)
            change.then(rule->change);
    }
    if (!style.empty())
        change.then(declarations(style));
    return change.applied(format);
}

} // namespace fenn::publishing
