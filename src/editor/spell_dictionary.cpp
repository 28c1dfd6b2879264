/*
 * Wraps the enchant library for checking, suggesting and remembering words, and decides which
 * language to use and which stretches of a text are words. An open dictionary holds its broker and
 * dictionary handles for its whole life; installedLanguages() uses a short-lived broker of its
 * own. Text goes to the library as UTF-8 with byte lengths, while word spans count the UTF-16
 * units of the text.
 */
#include "editor/spell_dictionary.h"

#include <enchant.h>

namespace fenn::editor {

struct SpellDictionary::Handles
{
    EnchantBroker* broker = nullptr;
    EnchantDict* dictionary = nullptr;
    ~Handles()
    {
        // The dictionary goes before its broker because freeing it needs the live broker. Either
        // is null when opening stopped halfway.
        if (dictionary)
            enchant_broker_free_dict(broker, dictionary);
        if (broker)
            enchant_broker_free(broker);
    }
};

std::unique_ptr<SpellDictionary> SpellDictionary::open(const QString& language)
{
    auto handles = std::make_unique<Handles>();
    handles->broker = enchant_broker_init();
    if (!handles->broker)
        return nullptr;
    handles->dictionary =
        enchant_broker_request_dict(handles->broker, language.toUtf8().constData());
    if (!handles->dictionary)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SpellDictionary>(new SpellDictionary(std::move(handles)));
}

QStringList SpellDictionary::installedLanguages()
{
    QStringList languages;
    EnchantBroker* broker = enchant_broker_init();
    if (!broker)
        return languages;
    // The lambda captures nothing so that it converts to a C callback; the list travels through
    // the data pointer.
    enchant_broker_list_dicts(
        broker,
        [](const char* tag, const char*, const char*, const char*, void* data) {
            static_cast<QStringList*>(data)->append(QString::fromUtf8(tag));
        },
        &languages);
    enchant_broker_free(broker);
    languages.sort();
    languages.removeDuplicates();
    return languages;
}

SpellDictionary::SpellDictionary(std::unique_ptr<Handles> handles) : m_handles(std::move(handles))
{
}

SpellDictionary::~SpellDictionary() = default;

bool SpellDictionary::isCorrect(const QString& word) const
{
    const QByteArray utf8 = word.toUtf8();
    // Enchant returns 0 for a known word, a positive value for an unknown one and a negative one
    // on error, so an error counts as misspelt.
    return enchant_dict_check(m_handles->dictionary, utf8.constData(), utf8.size()) == 0;
}

QStringList SpellDictionary::suggestions(const QString& word) const
{
    const QByteArray utf8 = word.toUtf8();
    std::size_t count = 0;
    char** list =
        enchant_dict_suggest(m_handles->dictionary, utf8.constData(), utf8.size(), &count);
    QStringList result;
    for (std::size_t i = 0; i < count; ++i)
        result.append(QString::fromUtf8(list[i]));
    // The strings were allocated by the library and need its own release call.
    if (list)
        enchant_dict_free_string_list(m_handles->dictionary, list);
    return result;
}

void SpellDictionary::addToPersonalList(const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    enchant_dict_add(m_handles->dictionary, utf8.constData(), utf8.size());
}

} // namespace fenn::editor

namespace fenn::editor {
namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

bool isWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

} // namespace

QString spellLanguageFor(const QString& chosen, const QStringList& installed,
                         const QString& localeName)
{
    if (installed.contains(chosen))
        return chosen;
    if (installed.contains(localeName))
        return localeName;
    // The separator keeps "en" from matching a longer code that merely starts with it; "en_US" and
    // "en-US" both match.
    const auto firstOf = [&](const QString& language) {
        for (const QString& tag : installed)
            if (tag == language || tag.startsWith(language + QLatin1Char('_')) ||
                tag.startsWith(language + QLatin1Char('-')))
                return tag;
        return QString();
    };
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    if (const QString same = firstOf(language); !language.isEmpty() && !same.isEmpty())
        return same;
    if (const QString english = firstOf(QStringLiteral("en")); !english.isEmpty())
        return english;
    // value(0) gives the empty text for an empty list, where indexing would be out of range.
    return installed.value(0);
}

QList<WordSpan> spellingWords(QStringView text)
{
    QList<WordSpan> words;
    const int size = static_cast<int>(text.size());
    int i = 0;
    while (i < size) {
        // A digit also opens a run, so "3rd" is passed over whole instead of leaving "rd" to be
        // checked.
        if (!isWordLetter(text[i]) && !text[i].isDigit()) {
            ++i;
            continue;
        }
        const int start = i;
        bool hasDigit = false;
        // An apostrophe stays only before a letter: "don't" is one span of 5, "dogs'" ends after
        // 4.
        while (i < size) {
            if (isWordLetter(text[i]))
                ++i;
            else if (text[i].isDigit())
                hasDigit = true, ++i;
            else if (isApostrophe(text[i]) && i + 1 < size && isWordLetter(text[i + 1]))
                ++i;
            else
                break;
        }
        if (!hasDigit)
            words.append({start, i - start});
    }
    return words;
}

} // namespace fenn::editor
