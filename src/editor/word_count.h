#pragma once

#include "document/chapter_words.h"

#include <QObject>
#include <vector>

class QTextDocument;

namespace fenn::editor {

// The live word and character counts of a document, the sums of its blocks' counts
// (document::countBlockText). Each change recounts only the blocks it touched, so a keystroke
// costs one block, not the whole chapter.
class WordCounter : public QObject
{
    Q_OBJECT
public:
    explicit WordCounter(QTextDocument& document, QObject* parent = nullptr);

    int total() const { return int(m_total.words); }
    const document::TextCounts& counts() const { return m_total; }

private:
    void onContentsChange(int position, int charsRemoved, int charsAdded);
    void recountAll();

    QTextDocument& m_document;
    std::vector<document::TextCounts> m_blockCounts;
    document::TextCounts m_total;
};

} // namespace fenn::editor
