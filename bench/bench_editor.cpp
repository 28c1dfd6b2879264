// A keystroke in a 100,000-word chapter: the chapter editor (its word count, autosave timer,
// spell check, decorations and caret) against a bare QTextEdit holding the same text, both
// shown, typing at the end of the chapter.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "timing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTest>
#include <QTextBlock>

namespace {

using namespace fenn;
constexpr int kRuns = 7;
constexpr int kKeystrokes = 200;

void typeAtEnd(QTextEdit& edit)
{
    for (int i = 0; i < kKeystrokes; ++i)
        QTest::keyClick(&edit, i % 6 == 5 ? Qt::Key_Space : Qt::Key_A);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const document::ChapterDocument chapter = bench::makeChapter(100000);
    bench::OneChapter storage;
    storage.storedText = document::serializeChapterDocument(chapter);
    QString plainText;
    for (const document::Block& block : chapter.blocks)
        plainText += QString::fromStdString(document::blockPlainText(block)) + QLatin1Char('\n');

    editor::SettingsModel settings;
    editor::ChapterEditor editor(storage, settings);
    editor.resize(900, 700);
    editor.show();
    editor.switchWorkspace(storage, "s/b/c");
    QTextEdit bare;
    bare.resize(900, 700);
    bare.show();
    bare.setPlainText(plainText);
    for (QTextEdit* edit : {static_cast<QTextEdit*>(&editor), &bare}) {
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
    }

    const bench::Pair typing = bench::interleavedMedians(
        kRuns, nullptr, [&] { typeAtEnd(editor); }, nullptr, [&] { typeAtEnd(bare); });
    const double ours = typing.ours / kKeystrokes;
    const double reference = typing.reference / kKeystrokes;
    bench::printBudget("keystroke in a 100,000-word chapter", ours, "bare QTextEdit", reference,
                       bench::times(ours / reference), "<= 1.5x", ours <= 1.5 * reference);
    return 0;
}
