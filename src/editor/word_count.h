#pragma once

#include <QObject>
#include <QStringView>

#include <vector>

class QTextDocument;

namespace fenn::editor {

// Words in one block's plain text: the pieces between runs of white space that hold at least one
// digit, basic Latin letter, accented Latin letter or Cyrillic letter. Pieces of punctuation or
// symbols only ("* * *") and words wholly in other scripts count nothing.
int countBlockWords(QStringView blockText);

// The live word count of a document, the sum of its blocks' counts. Each change recounts only the
// blocks it touched, so a keystroke costs one block, not the whole chapter.
class WordCounter : public QObject
{
    Q_OBJECT
public:
    explicit WordCounter(QTextDocument& document, QObject* parent = nullptr);

    int total() const { return m_total; }

private:
    void onContentsChange(int position, int charsRemoved, int charsAdded);
    void recountAll();

    QTextDocument& m_document;
    std::vector<int> m_blockCounts;
    int m_total = 0;
};

} // namespace fenn::editor
