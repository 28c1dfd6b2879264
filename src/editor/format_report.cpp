#include "editor/format_report.h"

#include "editor/covered_runs.h"
#include "editor/text_properties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace fenn::editor {
namespace {

// The bits of the run holding the character at `position`, or nothing when that character is
// no text or tab (a line break or a block end).
std::optional<int> runBitsAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.contains(position))
            continue;
        const QTextCharFormat format = fragment.charFormat();
        // A line separator is a line break leaf unless it stands for a text leaf's own character.
        if (document.characterAt(position) == QChar(kLineBreakChar)
            && format.intProperty(textprop::LiteralChar) == 0)
            return std::nullopt;
        return format.intProperty(textprop::RunFormat);
    }
    return std::nullopt;
}

int caretFormat(const QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    if (block.length() <= 1)
        return block.blockFormat().intProperty(textprop::BlockTextFormat);
    const QTextDocument& document = *cursor.document();
    const int position = cursor.position();
    if (position > block.position())
        if (const auto before = runBitsAt(document, position - 1))
            return *before;
    if (position < block.position() + block.length() - 1)
        if (const auto after = runBitsAt(document, position))
            return *after;
    return 0;
}

int rangeFormat(const QTextCursor& cursor)
{
    std::optional<int> shared;
    for (const CoveredRun& run : coveredRuns(cursor)) {
        const QTextCharFormat format = run.fragment.charFormat();
        const bool literal = format.intProperty(textprop::LiteralChar) != 0;
        // A covered run counts when the covered part holds anything but line breaks.
        const QString covered = run.fragment.text().mid(run.from - run.fragment.position(), run.to - run.from);
        if (!literal && covered.count(QChar(kLineBreakChar)) == covered.size())
            continue;
        const int bits = format.intProperty(textprop::RunFormat);
        shared = shared ? (*shared & bits) : bits;
    }
    return shared.value_or(0);
}

} // namespace

int activeFormat(const QTextCursor& cursor)
{
    return cursor.hasSelection() ? rangeFormat(cursor) : caretFormat(cursor);
}

} // namespace fenn::editor
