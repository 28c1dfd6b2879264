#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

namespace fenn::editor {

// One spelling dictionary of the desktop's spell checker (enchant). Opening fails softly: without
// the dictionary the editor simply marks nothing.
class SpellDictionary
{
public:
    // The dictionary for `language` ("en_US"), or nothing when the checker or the dictionary is
    // missing.
    static std::unique_ptr<SpellDictionary> open(const QString& language);
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    // The languages of every dictionary installed for the checker ("en_GB", "en_US"), sorted,
    // each once.
    static QStringList installedLanguages();

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    // Adds the word to the user's personal word list, kept by the checker across runs.
    void addToPersonalList(const QString& word);

private:
    struct Handles;
    explicit SpellDictionary(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> m_handles;
};

} // namespace fenn::editor

namespace fenn::editor {

// The dictionary to check with: `chosen` when it is installed; otherwise the one for the system
// locale (`localeName`, "en_GB"), or one of the locale's language ("en" for "en_AU"), else the
// first English one, else the first installed; the empty text when none is installed.
QString spellLanguageFor(const QString& chosen, const QStringList& installed,
                         const QString& localeName);

// A word the spell checker is asked about: letters with inner apostrophes, no digits.
struct WordSpan
{
    int start = 0;
    int length = 0;
    bool operator==(const WordSpan&) const = default;
};

QList<WordSpan> spellingWords(QStringView text);

} // namespace fenn::editor
