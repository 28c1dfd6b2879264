/*
 * Checks what a selection puts on the clipboard and what a paste makes of fragments, HTML, plain
 * text and file lists. Chapters are written in the test notation, so an expected string covers
 * text, formats, block kinds and the caret at once. A copy runs from showNotation to
 * clipboardData. A paste runs from pasteSource to insertContent or insertPlainText, and describe
 * then reads the document back. Source and target are separate documents, so the QMimeData is the
 * only thing that links them.
 */
#include "document_notation.h"
#include "editor/clipboard_export.h"
#include "editor/format_report.h"
#include "editor/html_conversion.h"
#include "editor/paste_import.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fenn::editor {
namespace {

using namespace fenn::document;

using test::describe;
using test::showNotation;

const SurfaceMetrics kMetrics;

// Pastes `data` at the marked caret or range of `target` as the editor does; returns the result.
std::string pasteInto(const char* target, const QMimeData& data)
{
    QTextDocument document;
    QTextCursor cursor = showNotation(document, target);
    // Without a source nothing is inserted and the target is described as it was, which is the
    // result FilesInsertNothing expects. Structured content wins over plain text, and the plain
    // text takes the format active at the caret.
    if (const std::optional<PasteSource> source = pasteSource(data)) {
        if (source->content)
            insertContent(cursor, *source->content, kMetrics);
        else
            insertPlainText(cursor, source->plainText, activeFormat(cursor), kMetrics);
    }
    return describe(document, &cursor);
}

std::unique_ptr<QMimeData> copyOf(const char* notation)
{
    // The document ends with this function, so the returned data has to hold its own copy of the
    // selection.
    QTextDocument document;
    return clipboardData(showNotation(document, notation));
}

std::unique_ptr<QMimeData> plainText(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

std::unique_ptr<QMimeData> html(const QString& markup)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(markup);
    // The text differs from the markup, so a paste that passed over the HTML would show "plain
    // fallback" in the result.
    data->setText(QStringLiteral("plain fallback"));
    return data;
}

TEST(Copy, GivesPlainTextHtmlAndFragment)
{
    // The range starts inside a paragraph and ends inside a heading, so a and d must stay out of
    // all three forms. Format 3 is bold and italic together, hence the nested b and i elements,
    // and indent 1 becomes a margin of 40px.
    const auto data = copyOf("p: a[b\nh2 center indent=1: <3>c</>]d");
    EXPECT_EQ(data->text(), QStringLiteral("b\nc"));
    EXPECT_EQ(data->html(),
              QStringLiteral("<p><span style=\"white-space: pre-wrap;\">b</span></p>"
                             "<h2 style=\"text-align: center;margin-left: 40px;\"><b><i><span "
                             "style=\"white-space: pre-wrap;\">c</span></i></b></h2>"));
    // The fragment is compared as one exact string, so key order and the keys that hold default
    // values count too. A paragraph carries textFormat and textStyle, while a heading carries its
    // tag instead.
    EXPECT_EQ(data->data(QString::fromLatin1(kFragmentMimeType)).toStdString(),
              R"({"namespace":"FennOrra","nodes":[{"children":[{"detail":0,"format":0,)"
              R"("mode":"normal","style":"","text":"b","type":"text","version":1}],)"
              R"("direction":null,"format":"","indent":0,"type":"paragraph","version":1,)"
              R"("textFormat":0,"textStyle":""},{"children":[{"detail":0,"format":3,)"
              R"("mode":"normal","style":"","text":"c","type":"text","version":1}],)"
              R"("direction":null,"format":"center","indent":1,"type":"heading","version":1,)"
              R"("tag":"h2"}]})");
    EXPECT_FALSE(copyOf("p: a|b")->hasText()) << "a caret copies nothing";
}

TEST(Paste, PlacesContentByTheBlockRules)
{
    struct Case
    {
        const char* name;
        const char* source; // copied from
        const char* target;
        const char* after;
    };
    // The first copied block joins the text before the caret, and the text after the caret moves
    // behind the last copied block. With b and an h2 holding c pasted at x|y, b follows x in the
    // paragraph and y ends up in the heading: "p: xb", then "h2: c|y". An empty part before the
    // caret gives way to the copied block with its kind and alignment, which is why a scene break
    // stays centred in an empty paragraph but not after text.
    const std::vector<Case> cases{
        {"whole scene break into an empty paragraph keeps the centring",
         "p: a\np center: [* * *]\np: b", "p: |", "p center: * * *|"},
        {"scene break after text joins that paragraph", "p: a\np center: [* * *]\np: b", "p: text|",
         "p: text* * *|"},
        {"blocks into the middle of a paragraph", "p: a[b\nh2: c]d", "p: x|y", "p: xb\nh2: c|y"},
        {"blocks at a paragraph start replace the empty part", "p: a[b\nh2: c]d", "p: |xy",
         "p: b\nh2: c|xy"},
        {"part of a run pastes inline with its format", "p: a[<1>bc</>]d", "p: x|y",
         "p: x<1>bc</>|y"},
        {"a range is replaced", "p: [one]", "p: a[bc]d", "p: aone|d"},
        {"a tab and a line break survive", "p: [x→y↵z]", "p: |", "p: x→y↵z|"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pasteInto(row.target, *copyOf(row.source)), row.after);
    }
}

TEST(Paste, PlainTextSplitsAtLineEndsAndTabs)
{
    // The pair \r\n counts as one line end, so the text gives three blocks and no empty one. New
    // blocks take over the centring, and cd moves behind the last line.
    EXPECT_EQ(pasteInto("p center: ab|cd", *plainText(QStringLiteral("one\ntwo\r\nthree"))),
              "p center: abone\np center: two\np center: three|cd");
    // Text pasted at a bold caret is bold, so x joins the run of ab. The tab becomes a leaf of its
    // own with format 0 and splits the bold text.
    EXPECT_EQ(pasteInto("p: <1>ab|</>", *plainText(QStringLiteral("x\ty"))),
              "p: <1>abx</>→<1>y</>|");
}

TEST(Paste, BrokenFragmentsFallBack)
{
    // Each row spoils the fragment in one way, and the plain text beside it must be pasted
    // instead. The x in some rows would show up in the result if the fragment were accepted. The
    // last row nests 30,000 arrays in a style value, so reading it must end in an ordinary refusal
    // and not exhaust the stack.
    const std::vector<std::pair<const char*, QByteArray>> fragments{
        {"not JSON", "{\"namespace\":\"FennOrra\",\"nodes\":["},
        {"another namespace", R"({"namespace":"Other","nodes":[{"type":"text","text":"x"}]})"},
        {"no nodes", R"({"namespace":"FennOrra"})"},
        {"unknown node type", R"({"namespace":"FennOrra","nodes":[{"type":"list"}]})"},
        {"wrong JSON types", R"({"namespace":"FennOrra","nodes":[{"type":"text","text":5}]})"},
        {"nodes not a list", R"({"namespace":"FennOrra","nodes":"x"})"},
        {"nested 30,000 deep", R"({"namespace":"FennOrra","nodes":[{"type":"text","text":"x",)"
                               R"("style":)" +
                                   QByteArray(30000, '[') + QByteArray(30000, ']') + "}]}"},
    };
    for (const auto& [name, fragment] : fragments) {
        SCOPED_TRACE(name);
        QMimeData data;
        data.setData(QString::fromLatin1(kFragmentMimeType), fragment);
        data.setText(QStringLiteral("fallback"));
        EXPECT_EQ(pasteInto("p: kept |text", data), "p: kept fallback|text");
    }
}

TEST(Paste, FilesInsertNothing)
{
    // QMimeData answers a request for text from its URL list when it has no text of its own, so
    // the file's address would land in the chapter if URLs were not told apart from text.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/chapter.txt"))});
    EXPECT_EQ(pasteInto("p: ab|", data), "p: ab|");
}

TEST(HtmlConversion, FollowsTheTable)
{
    struct Case
    {
        const char* name;
        const char* html;
        const char* after;
    };
    // One indent level is 40px, as in the copied HTML, so a margin of 80px reads as indent 2. The
    // inline row shows one format bit for each element, for example 1 for b, 2 for i, 8 for u and
    // 4 for s.
    const std::vector<Case> cases{
        {"h3 heading", "<h3>Title</h3>", "h3: Title|"},
        {"alignment and indent", "<p style=\"text-align:center; margin-left: 80px\">x</p>",
         "p center indent=2: x|"},
        {"align attribute", "<p align=\"right\">x</p>", "p right: x|"},
        {"inline formats",
         "<p><b>b</b><i>i</i><u>u</u><s>s</s><sub>d</sub><sup>p</sup><code>c</code></p>",
         "p: <1>b</><2>i</><8>u</><4>s</><32>d</><64>p</><16>c</>|"},
        {"b with normal weight is not bold", "<p><b style=\"font-weight:normal\">x</b></p>",
         "p: x|"},
        {"spans",
         "<p><span style=\"font-weight:700\">a</span><span "
         "style=\"font-style:italic\">b</span></p>",
         "p: <1>a</><2>b</>|"},
        {"pre keeps line ends and tabs", "<pre>a\n\tb</pre>", "p: a↵→b|"},
        {"white space collapses", "<p>  a \n  b  </p>", "p: a b|"},
        {"a lone br is dropped", "<p><br></p>", "p: |"},
        {"br inside text", "<p>a<br>b</p>", "p: a↵b|"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The target is an empty paragraph, so the first converted block brings its own kind,
        // alignment and indent. After existing text it would join that paragraph and the table
        // could not show them.
        EXPECT_EQ(pasteInto("p: |", *html(QString::fromUtf8(row.html))), row.after);
    }
}

TEST(HtmlConversion, KeepsOnlyTextOfEverythingElse)
{
    const QString hostile = QStringLiteral(
        "<html><head><style>@import url(http://example.com/x.css); p { color: red }</style>"
        "<script>document.write('evil')</script></head><body><p>Hello <b>bold</b></p>"
        "<table><tr><td>cell</td></tr></table><img src=\"http://example.com/x.png\">"
        "<img src=\"file:///etc/passwd\"><ul><li>one<ul><li>two</li></ul></li></ul></body></html>");
    std::string text;
    // The slash marks the end of each block, so "one/two" proves that the nested list items became
    // neighbouring blocks and "Hello bold/" that the inline runs stayed in one.
    for (const Block& block : htmlBlocks(hostile))
        text += blockPlainText(block) + "/";
    EXPECT_NE(text.find("Hello bold/"), std::string::npos) << text;
    EXPECT_NE(text.find("cell"), std::string::npos) << text;
    EXPECT_NE(text.find("one/two"), std::string::npos) << text;
    // This word occurs only in the script and "color" only in the style sheet, so finding either
    // would mean that element content was taken for text.
    EXPECT_EQ(text.find("evil"), std::string::npos) << text;
    EXPECT_EQ(text.find("color"), std::string::npos) << text;
}

TEST(Paste, FiveMegabytesOfPlainTextAreOneStep)
{
    QString text;
    const QString line = QStringLiteral("A line of pasted text\twith a tab in it.\n");
    while (text.size() < 5 * 1024 * 1024)
        text += line;
    QTextDocument document;
    QTextCursor cursor = showNotation(document, "p: before|after");
    insertPlainText(cursor, text, 0, kMetrics);
    // Each line end closes a block. The text also ends with one, so the last block holds nothing
    // but the "after" that stood behind the caret.
    EXPECT_EQ(document.blockCount(), text.count(QChar(u'\n')) + 1);
    EXPECT_TRUE(document.begin().text().startsWith(QStringLiteral("beforeA line")));
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("after"));
    document.undo(); // the whole paste is one step
    EXPECT_EQ(document.toPlainText(), QStringLiteral("beforeafter"));
}

} // namespace
} // namespace fenn::editor
