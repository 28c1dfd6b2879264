/*
 * Keeps a word and character count for each text block, plus a total that equals their sum. The
 * constructor counts the whole document once; after that, each contentsChange signal maps the
 * changed range to old and new block numbers, takes the old counts out of the total and puts fresh
 * ones in. If the numbers don't fit the stored list, everything is recounted.
 */
#include "editor/word_count.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

namespace fenn::editor {

WordCounter::WordCounter(QTextDocument& document, QObject* parent)
    : QObject(parent), m_document(document)
{
    // A document announces the range of each change only once it has a layout.
    document.documentLayout();
    recountAll();
    connect(&document, &QTextDocument::contentsChange, this, &WordCounter::onContentsChange);
}

void WordCounter::recountAll()
{
    m_blockCounts.clear();
    m_blockCounts.reserve(static_cast<std::size_t>(m_document.blockCount()));
    m_total = {};
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        m_blockCounts.push_back(document::countBlockText(block.text()));
        m_total += m_blockCounts.back();
    }
}

void WordCounter::onContentsChange(int position, int /*charsRemoved*/, int charsAdded)
{
    const int blockCount = m_document.blockCount();
    const int delta = blockCount - static_cast<int>(m_blockCounts.size());
    const int first = m_document.findBlock(position).blockNumber();
    QTextBlock lastBlock = m_document.findBlock(position + charsAdded);
    if (!lastBlock.isValid())
        lastBlock = m_document.lastBlock();
    const int last = lastBlock.blockNumber();
    // Return pressed in block 4 gives delta 1, first 4 and last 5, so oldLast is 4 and one count
    // is replaced by two. Joining blocks 4 and 5 gives delta -1 and oldLast 5.
    const int oldLast = last - delta;
    // An oldLast of first - 1 is allowed: blocks were purely inserted and no old count goes.
    if (first < 0 || oldLast < first - 1 || oldLast >= static_cast<int>(m_blockCounts.size())) {
        recountAll();
        return;
    }
    // Blocks first..oldLast of the old document became blocks first..last of the new one.
    for (int i = first; i <= oldLast; ++i)
        m_total -= m_blockCounts[static_cast<std::size_t>(i)];
    const auto begin = m_blockCounts.begin() + first;
    m_blockCounts.erase(begin, m_blockCounts.begin() + oldLast + 1);
    std::vector<document::TextCounts> counts;
    counts.reserve(static_cast<std::size_t>(last - first + 1));
    for (QTextBlock block = m_document.findBlockByNumber(first);
         block.isValid() && block.blockNumber() <= last; block = block.next()) {
        counts.push_back(document::countBlockText(block.text()));
        m_total += counts.back();
    }
    m_blockCounts.insert(m_blockCounts.begin() + first, counts.begin(), counts.end());
}

} // namespace fenn::editor
