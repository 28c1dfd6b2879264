/*
 * Checks that UndoGrouping undoes a change that throws halfway, without disturbing the undo step
 * before it.
 */
#include "document_notation.h"
#include "editor/undo_grouping.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <stdexcept>

namespace fenn::editor {
namespace {

using namespace fenn::document;

TEST(UndoGrouping, AFailingChangeIsTakenBackWhole)
{
    QTextDocument document;
    QTextCursor cursor = test::showNotation(document, "p: ab|");
    UndoGrouping grouping(document);
    ASSERT_TRUE(grouping.run(UndoGrouping::ChangeKind::Other, cursor,
                             [&] { cursor.insertText(QStringLiteral("c")); }));
    // The exception must not leave run(), which reports it by returning false. By then the text
    // and a new block are already in, so both have to be removed.
    const bool changed = grouping.run(UndoGrouping::ChangeKind::Other, cursor, [&] {
        cursor.insertText(QStringLiteral("x"));
        cursor.insertBlock();
        throw std::runtime_error("broken change");
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(test::describe(document), "p: abc");
    EXPECT_FALSE(document.isRedoAvailable()) << "the failed change is not offered again";
    document.undo();
    EXPECT_EQ(test::describe(document), "p: ab") << "the change before it is still one step";
}

} // namespace
} // namespace fenn::editor
