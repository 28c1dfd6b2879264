// The editing commands against the bare QTextCursor operation nearest to each, on the same
// 100,000-word chapter in the same run: a scene break and a heading inserted mid-document
// against inserting a block, bold over 10,000 words against merging a character format, a 1 MB
// plain-text paste against inserting the text, and 200 undo steps in the editor against
// QTextDocument::undo.

#include "bench_chapter.h"
#include "editor/chapter_editor.h"
#include "editor/document/chapter_document_json.h"
#include "editor/document_mapping.h"
#include "editor/editing_commands.h"
#include "editor/paste_import.h"
#include "timing.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using namespace fenn;
using namespace fenn::editor;
constexpr int kWords = 100000;
constexpr int kRuns = 5;
constexpr int kRangeWords = 10000;
constexpr int kUndoSteps = 200;
constexpr double kTarget = 3.0;
const SurfaceMetrics kMetrics;

// A caret in the middle of the middle block.
QTextCursor middle(QTextDocument& document)
{
    const QTextBlock block = document.findBlockByNumber(document.blockCount() / 2);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + block.length() / 2);
    return cursor;
}

// A range of `words` words starting in the middle of the document.
QTextCursor middleRange(QTextDocument& document, int words)
{
    QTextCursor cursor = middle(document);
    cursor.movePosition(QTextCursor::StartOfWord);
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, words);
    return cursor;
}

QString megabyteOfText()
{
    QString text;
    const QString line =
        QStringLiteral("She walked towards the harbour where the lanterns swayed in the wind.\n");
    while (text.size() < 1024 * 1024)
        text += line;
    return text;
}

void compare(const char* what, const ChapterDocument& chapter,
             const std::function<void(QTextDocument&)>& ours,
             const std::function<void(QTextDocument&)>& floor)
{
    QTextDocument oursDocument;
    QTextDocument floorDocument;
    const auto result = bench::interleavedMedians(
        kRuns, [&] { showChapter(chapter, oursDocument, kMetrics); }, [&] { ours(oursDocument); },
        [&] { showChapter(chapter, floorDocument, kMetrics); }, [&] { floor(floorDocument); });
    bench::printRatio(what, result.ours, result.floor, kTarget);
}

// Undo in the editor (the key, its handling, and everything the editor does after a change)
// against the same keys in a bare QTextEdit of the same size holding the same document with the
// same 200 steps: QTextDocument::undo as a text widget runs it, laying out what changed. (Undo
// on a document that no widget lays out skips that work, so it is no counterpart.)
void compareUndo(const ChapterDocument& chapter)
{
    bench::OneChapter storage;
    storage.storedText = serializeChapterDocument(chapter);
    SettingsModel settings;
    ChapterEditor editor(storage, settings);
    editor.resize(800, 600);
    QTextEdit bare;
    bare.resize(800, 600);
    QTextDocument& floorDocument = *bare.document();
    std::chrono::milliseconds now{0};
    editor.undoGrouping().setClock([&] { return now; });
    editor.setChapterKey("s/b/c");
    const auto oursSetUp = [&] {
        storage.storedText = serializeChapterDocument(chapter);
        editor.reload();
        editor.setTextCursor(middle(*editor.document()));
        for (int i = 0; i < kUndoSteps; ++i) {
            QTest::keyClick(&editor, Qt::Key_A);
            now += std::chrono::seconds(1); // every character its own step
        }
    };
    const auto floorSetUp = [&] {
        showChapter(chapter, floorDocument, kMetrics);
        floorDocument.clearUndoRedoStacks();
        QTextCursor cursor = middle(floorDocument);
        for (int i = 0; i < kUndoSteps; ++i) {
            cursor.beginEditBlock();
            cursor.insertText(QStringLiteral("a"));
            cursor.endEditBlock();
        }
    };
    const auto result = bench::interleavedMedians(
        kRuns, oursSetUp,
        [&] {
            for (int i = 0; i < kUndoSteps; ++i)
                QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        },
        floorSetUp,
        [&] {
            for (int i = 0; i < kUndoSteps; ++i)
                QTest::keyClick(&bare, Qt::Key_Z, Qt::ControlModifier);
        });
    if (floorDocument.isUndoAvailable() || editor.document()->isUndoAvailable())
        std::fprintf(stderr, "undo steps left over: the runs did not undo alike\n");
    bench::printRatio("200 undo steps (editor vs bare QTextEdit undo)", result.ours, result.floor,
                      kTarget);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const ChapterDocument chapter = bench::makeChapter(kWords);
    std::printf("chapter: %d words, %zu blocks\n", kWords, chapter.blocks.size());
    bench::printHeader("Editing commands, 100,000-word chapter (median of 5)");

    const auto insertBlock = [](QTextDocument& document) {
        QTextCursor cursor = middle(document);
        cursor.insertBlock();
    };
    compare(
        "scene break mid-document (vs insertBlock)", chapter,
        [](QTextDocument& document) {
            QTextCursor cursor = middle(document);
            insertSceneBreak(cursor, kMetrics);
        },
        insertBlock);
    compare(
        "heading mid-document (vs insertBlock)", chapter,
        [](QTextDocument& document) {
            QTextCursor cursor = middle(document);
            insertHeading(cursor, kMetrics);
        },
        insertBlock);
    compare(
        "bold over 10,000 words (vs mergeCharFormat)", chapter,
        [](QTextDocument& document) {
            QTextCursor cursor = middleRange(document, kRangeWords);
            toggleFormatBit(cursor, kBold, 0);
        },
        [](QTextDocument& document) {
            QTextCursor cursor = middleRange(document, kRangeWords);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.mergeCharFormat(bold);
        });
    const QString text = megabyteOfText();
    compare(
        "1 MB plain-text paste (vs insertText)", chapter,
        [&](QTextDocument& document) {
            QTextCursor cursor = middle(document);
            insertPlainText(cursor, text, 0, kMetrics);
        },
        [&](QTextDocument& document) { middle(document).insertText(text); });
    compareUndo(chapter);
    return 0;
}
