#pragma once

#include <QObject>
#include <vector>

class QTextDocument;

namespace fenn::editor {

// The live word count of a document, the sum of its blocks' counts (document::countBlockWords).
// Each change recounts only the blocks it touched, so a keystroke costs one block, not the whole
// chapter.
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
