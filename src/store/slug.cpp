/*
 * Derives slugs from names and makes them unique among siblings. The two steps are separate:
 * uniqueSlug cleans nothing, so its base should already have been through slugify.
 */
#include "slug.h"

#include <QList>
#include <QString>
#include <unordered_set>

namespace fenn::store {

namespace {

bool isLetterOrNumber(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string trimName(const std::string& name)
{
    return QString::fromStdString(name).trimmed().toStdString();
}

std::string slugify(const std::string& name)
{
    QString slug;
    // Starting as true keeps leading separators from writing a dash. " Book: One!" builds
    // "book-one-", and the last dash is cut after the loop.
    bool afterSeparator = true;
    // Whole code points are classed, so a letter outside the 16-bit range isn't split into two
    // surrogates.
    for (const uint ucs4 : QString::fromStdString(name).toUcs4()) {
        const auto codePoint = static_cast<char32_t>(ucs4);
        if (isLetterOrNumber(codePoint)) {
            // One code point on its own: its full lower-case mapping, free of any context rule.
            slug += QString::fromUcs4(&codePoint, 1).toLower();
            afterSeparator = false;
        } else if (!afterSeparator) {
            slug += u'-';
            afterSeparator = true;
        }
    }
    if (slug.endsWith(u'-'))
        slug.chop(1);
    return slug.isEmpty() ? std::string("untitled") : slug.toStdString();
}

std::string uniqueSlug(const std::string& base, const std::vector<std::string>& siblings)
{
    const std::unordered_set<std::string> taken(siblings.begin(), siblings.end());
    std::string candidate = base;
    // With "intro" and "intro-2" taken, "intro" becomes "intro-3".
    for (int suffix = 2; taken.contains(candidate); ++suffix)
        candidate = base + "-" + std::to_string(suffix);
    return candidate;
}

} // namespace fenn::store
