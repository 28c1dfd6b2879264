// The chapter editor against bare Qt on a 100,000-word chapter, in the same run: loading stored
// text into a shown editor against QTextEdit::setPlainText, saving against nlohmann-json
// serialising the same tree, and the editor's own work per keystroke against a bare QTextEdit.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "editor/chapter_editor.h"
#include "timing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <random>

// GCC 12 warns about members left out of designated initialisers even when they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace fenn;
using namespace fenn::editor;
using namespace fenn::document;
constexpr int kWords = 100000;
constexpr int kRuns = 5;
constexpr int kKeystrokes = 200;

// Lays out the whole document, as showing its end would.
void layOut(QTextEdit& edit)
{
    QTextDocument& document = *edit.document();
    edit.document()->documentLayout()->blockBoundingRect(document.lastBlock());
    QCoreApplication::processEvents();
}

void typeAtEnd(QTextEdit& edit)
{
    for (int i = 0; i < kKeystrokes; ++i)
        QTest::keyClick(&edit, i % 6 == 5 ? Qt::Key_Space : Qt::Key_A);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const ChapterDocument chapter = fenn::bench::makeChapter(kWords);
    fenn::bench::OneChapter storage;
    storage.storedText = serializeChapterDocument(chapter);
    QString plainText;
    for (const Block& block : chapter.blocks)
        plainText += QString::fromStdString(blockPlainText(block)) + QLatin1Char('\n');

    SettingsModel settings;
    ChapterEditor editor(storage, settings);
    editor.resize(900, 700);
    editor.show();
    QTextEdit bare;
    bare.resize(900, 700);
    bare.show();
    std::printf("chapter: %d words, %zu blocks, %zu bytes stored\n", kWords, chapter.blocks.size(),
                storage.storedText.size());

    bench::printHeader("Chapter editor, 100,000 words");
    const double load = bench::medianSeconds(kRuns, [&] {
        editor.switchWorkspace(storage, "s/b/c");
        layOut(editor);
    });
    const double plain = bench::medianSeconds(kRuns, [&] {
        bare.setPlainText(plainText);
        layOut(bare);
    });
    std::printf("(editor shows %d words)\n", editor.wordCount());
    bench::printRatio("load: stored text to laid-out editor vs setPlainText", load, plain, 3.0);

    // The editor's save reads its live document back into the tree and hands it to nlohmann-json;
    // the floor is nlohmann-json writing that same tree on its own.
    const double save = bench::medianSeconds(kRuns, [&] { (void)editor.saveCurrentState(); });
    std::string written;
    const double serialise =
        bench::medianSeconds(kRuns, [&] { written = serializeChapterDocument(chapter); });
    std::printf("(saved text %s the stored text)\n",
                storage.savedText == written ? "equals" : "DIFFERS FROM");
    bench::printRatio("save: document to stored text vs nlohmann-json", save, serialise, 2.0);
    const store::ChapterContent tree = store::ChapterContent::parse(storage.storedText);
    const double dump = bench::medianSeconds(kRuns, [&] { written = tree.dump(); });
    std::printf("  (nlohmann-json dumping an already built JSON tree alone: %.3f ms)\n",
                dump * 1e3);

    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    bare.moveCursor(QTextCursor::End);
    const double typing = bench::medianSeconds(kRuns, [&] { typeAtEnd(editor); });
    const double bareTyping = bench::medianSeconds(kRuns, [&] { typeAtEnd(bare); });
    bench::printRatio("200 keystrokes at the end vs bare QTextEdit", typing, bareTyping, 2.0);
    return 0;
}
