/*
 * Feeds small books and chapters built as strings to the chapter parser, the EPUB reader and the
 * ZIP reader, and compares what comes back with literal expectations. The chapter tests call
 * parseEpubChapter on one XHTML document and flatten its blocks with blockLines. The reader tests
 * pack entries with zipOf, run readEpub over the bytes and compare chapter names with block lines
 * through chaptersOf. Failure tests compare the message and mostly the kind and format too,
 * because the window words its report from those. Most tests loop over a local table of named
 * cases, so a new rule usually needs only a new row.
 */
#include "epub_fixture.h"
#include "publishing/formats/zip_reader.h"
#include "publishing/import/epub_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fenn::publishing {
namespace {

using namespace fenn::test;
using Lines = std::vector<std::string>;

// For books that should import. A failed read is recorded without stopping the test, and the
// caller gets an empty EpubContent, so its own comparisons fail next instead of touching a missing
// value. The streamed error text is evaluated only when the check fails, which is the only time
// there is an error to ask for.
EpubContent readOk(const std::string& epub)
{
    auto content = readEpub(epub);
    EXPECT_TRUE(content.has_value()) << content.error().message;
    return content.value_or(EpubContent{});
}

// Every block of text arrives once, in reading order, whatever element holds it.
TEST(EpubChapterTest, EveryBlockOfTextBecomesItsOwnBlock)
{
    // One row: the markup placed inside the body element, and the lines blockLines should make of
    // it. The name appears in the failure output.
    struct Case
    {
        const char* name;
        std::string body;
        // Neighbouring text with the same format must arrive as one leaf, and these lines show it:
        // "<b>b</b><strong>s</strong>" is expected as "<b>bs</b>", while two separate leaves would
        // print as "<b>b</b><b>s</b>".
        Lines expected;
    };
    // Two rows worth tracing. In the table row, the cells "Mon" and "6:00", "18:20" become "p:
    // Mon<tab>6:00<br>18:20": a tab stands between cells and a line break between paragraphs
    // inside one cell. In the first row "h1: Storm" stays in the text because "Lead" comes before
    // it; in the second row the same heading opens the chapter, so it is only the name and is
    // missing from the blocks.
    const Case cases[] = {
        {"paragraphs keep their tab; headings keep their level",
         "<p>Lead</p><h1> Storm </h1><p>One</p><h4>Deep</h4><h6>Deeper</h6><p>  </p>",
         {"p: Lead", "h1: Storm", "p: One", "h4: Deep", "h6: Deeper"}},
        {"the heading that names the chapter and opens it is its name, not its text",
         "<h1> Storm </h1><p>One</p><h2>Later</h2>",
         {"p: One", "h2: Later"}},
        {"a div wrapping paragraphs gives one block each",
         "<div>\n    <p>First</p>\n    <p>Second</p>\n  </div>",
         {"p: First", "p: Second"}},
        {"text beside nested blocks and directly in the body",
         "loose <i>words</i><div>intro<p>inner</p>tail</div>end",
         {"p: loose <i>words</i>", "p: intro", "p: inner", "p: tail", "p: end"}},
        {"lists, nested lists and definition lists",
         "<ul><li>one</li><li>two<ol><li>two a</li></ol></li></ul><dl><dt>term</dt><dd>meaning"
         "</dd></dl>",
         {"p: one", "p: two", "p: two a", "p: term", "p: meaning"}},
        {"quotes, figures, asides, headers and footers",
         "<header>top</header><blockquote><p>quoted</p>said</blockquote><figure><img alt=\"no\"/>"
         "<figcaption>caption</figcaption></figure><aside>note</aside><footer>bottom</footer>",
         {"p: top", "p: quoted", "p: said", "p: caption", "p: note", "p: bottom"}},
        {"a table row is one paragraph, its cells separated by tabs",
         "<table><caption>Tides</caption><thead><tr><th>Day</th><th>High</th></tr></thead>"
         "<tbody><tr><td>Mon</td><td><p>6:00</p><p>18:20</p></td></tr></tbody></table>",
         {"p: Tides", "p: Day<tab>High", "p: Mon<tab>6:00<br>18:20"}},
        {"preformatted text keeps its lines and tabs",
         "<pre>\nline  one\n\tline two\n</pre>",
         {"p: line  one<br><tab>line two"}},
        {"verse in nested divs and spans",
         "<div class=\"poem\"><div class=\"stanza\"><span>Roses are red,</span><br/>\n"
         "<span class=\"i2\">violets blue</span></div><div><div>Line</div></div></div>",
         {"p: Roses are red,<br>violets blue", "p: Line"}},
        {"white space collapses as a browser shows it",
         "<p>\n  a \t b<span> c </span>d\u00A0 <br/> e </p>",
         {"p: a b c d\u00A0<br>e"}},
        {"no text from style, script, template or SVG and MathML metadata",
         "<style>p { color: red }</style><script>var x;</script><template><p>t</p></template>"
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>pic</title><desc>d</desc><metadata>m"
         "</metadata><style>.a{}</style><text>drawn</text></svg><p>x<math><mi>y</mi><annotation>"
         "z</annotation></math></p>",
         {"p: drawn", "p: xy"}},
        {"ruby keeps its base text and drops its annotations",
         "<p><ruby>漢<rp>(</rp><rt>かん</rt><rp>)</rp>字</ruby>です</p>",
         {"p: 漢字です"}},
        {"emphasis becomes the format bits",
         "<p><b>b</b><strong>s</strong> <i>i</i><em>e</em> <cite>c</cite> <dfn>d</dfn> "
         "<b>both <em>and</em></b></p>",
         {"p: <b>bs</b> <i>ie</i> <i>c</i> <i>d</i> <b>both </b><b><i>and</i></b>"}},
        {"rules and mark-only paragraphs are scene breaks; other short lines are not",
         "<p>a</p><hr/><p>* * *</p><p>***</p><p>#</p><p>~</p><p>§</p><p>\u2042</p><p>* A *</p>"
         "<p>...</p>",
         {"p: a", "***", "***", "***", "***", "***", "***", "***", "p: * A *", "p: ..."}},
        {"line breaks at the edges of a block are dropped",
         "<p><br/>a<br/><br/>b<br/></p>",
         {"p: a<br><br>b"}},
        {"prefixed elements count by local name",
         "<x:p xmlns:x=\"http://www.w3.org/1999/xhtml\">pre</x:p><x:h2 "
         "xmlns:x=\"http://www.w3.org/1999/xhtml\">h</x:h2>",
         {"p: pre", "h2: h"}},
        {"HTML's named entities read as their characters",
         "<p>a&nbsp;b &ndash; c&mdash;d&rsquo;s &hellip; &amp;nbsp; &lt;&#233; &unknown;</p>",
         {"p: a\u00A0b \u2013 c\u2014d\u2019s \u2026 &nbsp; <\u00E9 &unknown;"}},
        {"markup that is not well-formed is read as HTML, nothing after the fault lost",
         "<p>one</p><p>two</b></p><p>thr</br>ee</a> <i>four",
         {"p: one", "p: two", "p: thr<br>ee <i>four</i>"}},
        {"invalid UTF-8 is replaced",
         "<p>a\xFF"
         "b</p>",
         {"p: a\xEF\xBF\xBD"
          "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // blockLines prints "***" only for a centred block reading "* * *". The rows where "#",
        // "~" or "§" are expected as "***" therefore also check that the parser replaces the
        // source's mark with the editor's own scene break.
        EXPECT_EQ(blockLines(parseEpubChapter(xhtml("Doc", c.body)).blocks), c.expected);
    }
}

// Producers set emphasis with classes as often as with elements: InDesign's and calibre's books
// hold hardly an <i> or a <b>.
TEST(EpubChapterTest, EmphasisFromTheBooksStyleSheetsAndElements)
{
    // Stands for the rules gathered from a book's style sheets. It is filled once and passed to
    // the parser for all cases, so a rule added for one case is in force for the others too.
    EmphasisStyles book;
    // The sheet mixes rules that must work with rules that must be passed over. Plain class
    // selectors, selector lists, element-with-class selectors and rules inside @media count. The
    // descendant selector, the :hover rule and the #id rule must leave their text plain, which is
    // why one case expects "n a d" without any tags. The rule p.quiet must reach a p but not an i
    // of the same class.
    book.addStyleSheet(R"(/* calibre */ .calibre4 { font-weight: bold } .calibre5{font-weight:700}
        span.it, .x, .y { font-style : italic !important; } p.quiet { font-style: normal }
        .thin { font-weight: 300 } .sc { font-variant: small-caps } .u { text-decoration: underline }
        .gone { text-decoration: line-through } .up { vertical-align: super }
        .down { vertical-align: sub } .short { font: italic bold 1em serif }
        div .nested { font-weight: bold } .a:hover { font-style: italic } #id { font-weight: bold }
        @media screen { .media { font-style: oblique } } @font-face { font-style: italic })");
    // The body is the part that varies; the loop below wraps it in a document that has its own
    // style element.
    struct Case
    {
        const char* name;
        std::string body;
        Lines expected;
    };
    // Weight works as a threshold and not as a simple switch: 700 sets bold like the keyword does,
    // and 300 inside a b element clears it, so "bold light" splits into a bold run and a plain
    // one. The font shorthand sets both bits at once, giving "<b><i>s</i></b>".
    const Case cases[] = {
        {"class rules of weight and style",
         R"(<p><span class="calibre4">b</span> <span class="calibre5">b7</span> )"
         R"(<span class="it">i</span> <em class="it">e</em> <span class="other y">y</span></p>)",
         {"p: <b>b</b> <b>b7</b> <i>i</i> <i>e</i> <i>y</i>"}},
        {"an element's rule applies to that element only",
         R"(<p><i class="quiet">kept</i></p><p class="quiet"><i>inner</i> <span class="it">s</span></p>)",
         {"p: <i>kept</i>", "p: <i>inner</i> <i>s</i>"}},
        {"normal and light weights undo the enclosing emphasis",
         R"(<p><b>bold <span class="thin">light</span></b></p>)",
         {"p: <b>bold </b>light"}},
        {"small caps, decorations, positions and the font shorthand",
         R"(<p><span class="sc">sc</span> <span class="u">u</span> <span class="gone">g</span> )"
         R"(x<span class="up">2</span> H<span class="down">2</span>O <span class="short">s</span></p>)",
         {"p: <sc>sc</sc> <u>u</u> <s>g</s> x<sup>2</sup> H<sub>2</sub>O <b><i>s</i></b>"}},
        {"elements for the other bits",
         "<p><u>u</u> <s>s</s> <del>d</del> <sup>1</sup><sub>2</sub></p>",
         {"p: <u>u</u> <s>s</s> <s>d</s> <sup>1</sup><sub>2</sub>"}},
        {"style attributes and @media rules; other selectors and at-rules are not read",
         R"(<p><span style="font-style: italic; font-weight: bold">both</span> )"
         R"(<span class="media">m</span> <span class="nested">n</span> <span class="a">a</span> )"
         R"(<span id="id">d</span></p>)",
         {"p: <b><i>both</i></b> <i>m</i> n a d"}},
        {"the document's own style element", "<p class=\"own\">own</p>", {"p: <u>own</u>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The class "own" is defined only in this head, not in the sheet above. The last case can
        // therefore pass only if the parser reads the document's style element in addition to the
        // styles it is given.
        const std::string document =
            "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>"
            ".own { text-decoration: underline }</style></head><body>" +
            c.body + "</body></html>";
        // The final true makes blockLines print underline, strikethrough, subscript, superscript
        // and small caps as well. With the default it leaves those tags out, and the cases about
        // them could not tell a set bit from a lost one.
        EXPECT_EQ(
            blockLines(parseEpubChapter(document, document::Direction::Auto, book).blocks, true),
            c.expected);
    }
}

// Each block reads in the direction its source states, the nearest block element's "dir" first,
// then the body's or the html element's for the whole chapter, then the book's page progression;
// without any the text decides when it is shown (Auto).
TEST(EpubChapterTest, DirectionsAreTheSourcesOrLeftToTheText)
{
    using document::Direction;
    // The two attribute strings are inserted straight after the preceding text, so a non-empty one
    // must begin with a space: " dir=\"rtl\"" gives <body dir="rtl">, and without the space the
    // tag name would run into the attribute.
    const auto html = [](const std::string& htmlDir, const std::string& bodyDir,
                         const std::string& body) {
        return "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"" + htmlDir +
               "><head><title>T</title></head><body" + bodyDir + ">" + body + "</body></html>";
    };
    // "book" is the input, the direction handed to the parser as the book's own. "chapter" and
    // "blocks" are the expected results, with one entry in "blocks" for each block in reading
    // order.
    struct Case
    {
        const char* name;
        std::string xhtml;
        Direction book;
        Direction chapter;
        std::vector<Direction> blocks;
    };
    // The chapter's direction is not copied into its blocks: with dir="rtl" on the body, the
    // chapter is Rtl and its paragraph stays Auto. A div's direction is passed down, so the nested
    // case reads Rtl, Ltr, Rtl for its three children, and " RTL" on the last paragraph still
    // counts despite the space and the capitals. An explicit "auto" on the body is a statement too
    // and overrides a book that is Rtl.
    const Case cases[] = {
        {"nothing stated",
         html("", "", "<p>שלום</p><p>hello</p>"),
         Direction::Auto,
         Direction::Auto,
         {Direction::Auto, Direction::Auto}},
        {"the body's",
         html("", " dir=\"rtl\"", "<p>a</p>"),
         Direction::Auto,
         Direction::Rtl,
         {Direction::Auto}},
        {"the html element's",
         html(" dir=\"rtl\"", "", "<p>a</p>"),
         Direction::Auto,
         Direction::Rtl,
         {Direction::Auto}},
        {"the body's over the html element's",
         html(" dir=\"rtl\"", " dir=\"ltr\"", "<p>a</p>"),
         Direction::Auto,
         Direction::Ltr,
         {Direction::Auto}},
        {"blocks inherit their block's and state their own",
         html("", "",
              "<div dir=\"rtl\"><p>x</p><p dir=\"ltr\">y</p><h2>z</h2></div><p "
              "dir=\" RTL\">w</p>"),
         Direction::Auto,
         Direction::Auto,
         {Direction::Rtl, Direction::Ltr, Direction::Rtl, Direction::Rtl}},
        {"an inline element's and unknown values state nothing",
         html("", "", "<p><span dir=\"rtl\">x</span></p><p dir=\"sideways\">y</p>"),
         Direction::Auto,
         Direction::Auto,
         {Direction::Auto, Direction::Auto}},
        {"the book's page progression",
         html("", "", "<p>a</p>"),
         Direction::Rtl,
         Direction::Rtl,
         {Direction::Auto}},
        {"the body's over the book's",
         html("", " dir=\"ltr\"", "<p>a</p>"),
         Direction::Rtl,
         Direction::Ltr,
         {Direction::Auto}},
        {"auto leaves it to the text",
         html("", " dir=\"auto\"", "<p>a</p>"),
         Direction::Rtl,
         Direction::Auto,
         {Direction::Auto}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EpubChapterText chapter = parseEpubChapter(c.xhtml, c.book);
        EXPECT_EQ(chapter.direction, c.chapter);
        // Gathering the directions first and comparing whole vectors also catches a missing or an
        // extra block, which a comparison by index could miss or run past.
        std::vector<Direction> blocks;
        for (const document::Block& block : chapter.blocks)
            blocks.push_back(block.direction);
        EXPECT_EQ(blocks, c.blocks);
    }
}

// A chapter's title comes from the first h1, h2 or h3 in the body, and from the head's title
// element if that heading is blank or there is none. White space is trimmed and collapsed either
// way, so the result can serve as a one-line chapter name.
TEST(EpubChapterTest, TitleRules)
{
    struct Case
    {
        const char* name;
        std::string document;
        std::string title;
    };
    // The h4 in the first row is passed over and "Storm" wins, so levels below h3 do not name a
    // chapter. In the second row the blank h2 ends the search: the result is "Doc", not "Late".
    // The br in the third row becomes a space, which keeps "I" and "The" apart.
    const Case cases[] = {
        {"the first h1 to h3 names the chapter", xhtml("Doc", "<h4>x</h4><h2> Storm </h2>"),
         "Storm"},
        {"an empty first heading keeps the title; later headings are not tried",
         xhtml(" Doc ", "<h2> </h2><h1>Late</h1>"), "Doc"},
        {"a heading's lines make one line", xhtml("", "<h1>Chapter I<br/>The\n  Storm</h1>"),
         "Chapter I The Storm"},
        {"a heading inside other markup counts",
         xhtml("Doc", "<blockquote><h3>Quoted</h3></blockquote>"), "Quoted"},
        {"an SVG title in the body does not", xhtml("", "<svg><title>pic</title></svg>"), ""},
        {"no body", "<html><head><title>Only</title></head></html>", "Only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseEpubChapter(c.document).title, c.title);
    }
}

// Older producers write content documents in the encoding of their platform and say so in the
// XML declaration.
TEST(EpubChapterTest, DecodesDeclaredLegacyEncodings)
{
    // Only labels the document: the body's bytes go in unchanged, so each caller must write them
    // in the encoding it names.
    const auto declared = [](const std::string& encoding, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding +
               "\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body>" + body + "</body></html>";
    };
    // FF FE is the little-endian byte order mark. This document has no XML declaration, so the
    // mark is the only statement of its encoding.
    std::string utf16 = "\xFF\xFE";
    // Widens ASCII to UTF-16 by putting a zero byte after each character, low byte first: "w"
    // becomes 77 00. This holds only for characters below 128, so keep the literal plain ASCII.
    for (const char c : std::string("<html><body><p>wide</p></body></html>"))
        utf16 += std::string{c, '\0'};
    struct Case
    {
        const char* name;
        std::string document;
        Lines expected;
    };
    // The declared name decides what a byte means. 0x93 is an opening curly quote in windows-1252
    // but the first half of 日 in Shift_JIS. With the unknown name, the lone 0xE9 is not valid
    // UTF-8 and comes back as the replacement character, EF BF BD. The windows-1252 literal is
    // split after \x93 because a hex escape would otherwise also take in the letters "caf".
    const Case cases[] = {
        {"windows-1252",
         declared("windows-1252", "<p>\x93"
                                  "caf\xE9\x94 \x96 x</p>"),
         {"p: \u201Ccaf\u00E9\u201D \u2013 x"}},
        {"ISO-8859-1 in single quotes",
         "<?xml version='1.0' encoding='ISO-8859-1'?><html><body><p>na\xEFve</p></body></html>",
         {"p: na\u00EFve"}},
        {"Shift_JIS", declared("Shift_JIS", "<p>\x93\xFA\x96\x7B</p>"), {"p: 日本"}},
        {"UTF-16 with a byte order mark", utf16, {"p: wide"}},
        {"UTF-8 declared", declared("UTF-8", "<p>\u00E9</p>"), {"p: \u00E9"}},
        {"an unknown encoding reads as UTF-8",
         declared("x-unknown", "<p>a\xE9</p>"),
         {"p: a\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blockLines(parseEpubChapter(c.document).blocks), c.expected);
    }
}

TEST(EpubChapterTest, DeeplyNestedMarkupIsWalkedWithoutRecursion)
{
    // Deep enough that a walk calling itself once per level would need 200,000 nested calls, far
    // more than a usual stack holds. Lowering it much would let a recursive walk pass.
    constexpr int depth = 200000;
    std::string body;
    for (int i = 0; i < depth; ++i)
        body += "<section>";
    body += "<p>deep</p>";
    for (int i = 0; i < depth; ++i)
        body += "</section>";
    // The first run is well-formed and takes the XML path. The sections hold no text of their own,
    // so they must add no blocks, and one line is the whole result.
    EXPECT_EQ(blockLines(parseEpubChapter(xhtml("", body)).blocks), Lines{"p: deep"});
    // Read again as HTML when it is not well-formed: the text below the deepest levels arrives
    // too.
    const std::string broken = xhtml("", "<p>before</p>" + body + "</b><p>after</p>");
    // The stray </b> is what forces the second reading. The paragraphs on both sides of the nest
    // show that the HTML path keeps the order and loses nothing before, inside or after it.
    const EpubChapterText chapter = parseEpubChapter(broken);
    EXPECT_TRUE(chapter.readAsHtml);
    EXPECT_EQ(blockLines(chapter.blocks), (Lines{"p: before", "p: deep", "p: after"}));
}

// Chapter names and block lines, to compare in one expression.
std::vector<std::pair<std::string, Lines>> chaptersOf(const EpubContent& content)
{
    // Pairs keep the spine order, and a document named twice in the spine gives two pairs. Formats
    // other than bold and italic do not show, since blockLines runs with its default.
    std::vector<std::pair<std::string, Lines>> chapters;
    for (const EpubChapter& chapter : content.chapters)
        chapters.emplace_back(chapter.name, blockLines(chapter.blocks));
    return chapters;
}

TEST(EpubReaderTest, FindsThePackageWhereProducersPutIt)
{
    // Shared by all layouts, so they have one expected result. The h1 becomes the chapter's name
    // "One" and leaves the text, so only "p: Text" remains in the blocks.
    const std::string chapter = xhtml("", "<h1>One</h1><p>Text</p>");
    // The usual container with a prefix on its elements. Together with the prefixed package below,
    // it fails any lookup that compares full tag names such as "rootfile" or "item" instead of
    // local names.
    const std::string prefixedContainer =
        "<?xml version=\"1.0\"?><c:container version=\"1.0\" "
        "xmlns:c=\"urn:oasis:names:tc:opendocument:xmlns:container\"><c:rootfiles><c:rootfile "
        "full-path=\"book.opf\" media-type=\"application/oebps-package+xml\"/></c:rootfiles>"
        "</c:container>";
    const std::string prefixedPackage =
        "<?xml version=\"1.0\"?><opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" "
        "version=\"2.0\"><opf:metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>"
        "Prefixed</dc:title></opf:metadata><opf:manifest><opf:item id=\"c1\" href=\"c.xhtml\" "
        "media-type=\"application/xhtml+xml\"/></opf:manifest><opf:spine><opf:itemref "
        "idref=\"c1\"/></opf:spine></opf:package>";
    struct Case
    {
        const char* name;
        ZipFiles files;
    };
    // Paths in the package count from the package's own folder: "text/chapter%20one.xhtml" in
    // OPS/sub/book.opf means the entry "OPS/sub/text/chapter one.xhtml", with the escape decoded.
    // With the whole book inside "Book/", the container's "OEBPS/book.opf" is likewise found at
    // "Book/OEBPS/book.opf". The last three rows work because the archive holds a single package;
    // "Book.OPF" shows that its extension may be in capitals.
    const Case cases[] = {
        {"in a folder, with an escaped href",
         {{"META-INF/container.xml", containerXml("OPS/sub/book.opf")},
          {"OPS/sub/book.opf", packageXml("", {{"c1", "text/chapter%20one.xhtml"}})},
          {"OPS/sub/text/chapter one.xhtml", chapter}}},
        {"at the top",
         {{"META-INF/container.xml", containerXml("book.opf")},
          {"book.opf", packageXml("", {{"c1", "c.xhtml"}})},
          {"c.xhtml", chapter}}},
        {"every element prefixed",
         {{"META-INF/container.xml", prefixedContainer},
          {"book.opf", prefixedPackage},
          {"c.xhtml", chapter}}},
        {"zipped inside one folder",
         {{"Book/mimetype", "application/epub+zip"},
          {"Book/META-INF/container.xml", containerXml("OEBPS/book.opf")},
          {"Book/OEBPS/book.opf", packageXml("", {{"c1", "c.xhtml"}})},
          {"Book/OEBPS/c.xhtml", chapter}}},
        // Reading systems take the archive's only package document where the container fails.
        {"no container, one package",
         {{"OEBPS/book.opf", packageXml("", {{"c1", "c.xhtml"}})}, {"OEBPS/c.xhtml", chapter}}},
        {"the container names a folder",
         {{"META-INF/container.xml", containerXml("OEBPS/")},
          {"OEBPS/Book.OPF", packageXml("", {{"c1", "c.xhtml"}})},
          {"OEBPS/c.xhtml", chapter}}},
        {"a container two folders down, one package",
         {{"a/b/META-INF/container.xml", containerXml("p.opf")},
          {"a/b/p.opf", packageXml("", {{"c1", "c.xhtml"}})},
          {"a/b/c.xhtml", chapter}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = readOk(zipOf(c.files));
        EXPECT_EQ(chaptersOf(content),
                  (std::vector<std::pair<std::string, Lines>>{{"One", {"p: Text"}}}));
    }
    // Index 2 is the row with prefixed elements, the only one here with a title. A row inserted
    // above it would move the index to a package without one.
    EXPECT_EQ(*epubMetadata(readOk(zipOf(cases[2].files)), "title"), "Prefixed");
}

// A pandoc book with "<p></br></p>" in one chapter and a stray "</a>" in another lost every word
// after the fault. Read again as HTML, all of it arrives, and the import says which documents
// were read that way; the book's style sheets give their classes' emphasis.
TEST(EpubReaderTest, DocumentsThatAreNotWellFormedAreReadAsHtmlAndNamed)
{
    // The sheet's href "styles/book.css" is relative to the package's folder, like the chapters'
    // hrefs. No chapter links to it: being in the manifest as text/css is enough for its bold rule
    // to reach the span in the first chapter.
    const auto content = readOk(zipOf({
        {"META-INF/container.xml", containerXml("EPUB/content.opf")},
        {"EPUB/content.opf",
         packageXml(
             "<dc:title>Broken</dc:title>",
             {{"c1", "text/ch001.xhtml"}, {"c2", "text/ch002.xhtml"}, {"c3", "text/ch003.xhtml"}},
             "<item id=\"css\" href=\"styles/book.css\" media-type=\"text/css\"/>")},
        {"EPUB/styles/book.css", ".calibre4 { font-weight: bold }"},
        {"EPUB/text/ch001.xhtml",
         xhtml("", "<h1>One</h1><p>First <span class=\"calibre4\">words</span>.</p><p></br></p>"
                   "<p>After the break.</p>")},
        {"EPUB/text/ch002.xhtml", xhtml("", "<h1>Two</h1><p>A link</a> ends.</p><p>More.</p>")},
        {"EPUB/text/ch003.xhtml", xhtml("", "<h1>Three</h1><p>Fine.</p>")},
    }));
    // The paragraph holding only </br> yields no block. Read as HTML it is a line break, and a
    // break at the edge of a block is dropped, which leaves nothing to keep.
    EXPECT_EQ(chaptersOf(content), (std::vector<std::pair<std::string, Lines>>{
                                       {"One", {"p: First <b>words</b>.", "p: After the break."}},
                                       {"Two", {"p: A link ends.", "p: More."}},
                                       {"Three", {"p: Fine."}}}));
    // Documents are listed by their full path in the archive, and the well-formed third one must
    // be absent.
    EXPECT_EQ(content.readAsHtml,
              (std::vector<std::string>{"EPUB/text/ch001.xhtml", "EPUB/text/ch002.xhtml"}));
}

// For each metadata name, the first element decides, even when it is blank. The blank title here
// therefore leaves the book with no title at all, and "Late" is not used in its place.
TEST(EpubReaderTest, ReadsMetadataByLocalNameFirstElementOnly)
{
    const auto content = readOk(zipOf({
        {"META-INF/container.xml", containerXml("p.opf")},
        {"p.opf", packageXml("<dc:rights>R</dc:rights><dc:creator> Ann </dc:creator>"
                             "<dc:creator>Bo</dc:creator><dc:title>  </dc:title><dc:title>Late"
                             "</dc:title><other:language xmlns:other=\"x\">fr</other:language>"
                             "<meta property=\"dcterms:modified\">2026</meta>",
                             {{"c", "c.xhtml"}})},
        {"c.xhtml", xhtml("", "")},
    }));
    // The pairs do not follow the document: rights comes first in the package and last here. The
    // "meta" element is not taken up, and "other:language" counts in spite of its foreign prefix.
    EXPECT_EQ(content.metadata, (std::vector<std::pair<std::string, std::string>>{
                                    {"creator", "Ann"}, {"language", "fr"}, {"rights", "R"}}));
    // A missing name gives a null pointer, not an empty string, so callers must test before they
    // dereference.
    EXPECT_EQ(epubMetadata(content, "title"), nullptr);
}

// An entry that cannot be used is skipped without failing the book, as long as some document can
// be read. Names made up for untitled chapters still count entries that gave no chapter, so they
// can start above 1.
TEST(EpubReaderTest, SkipsUnusableSpineEntriesAndNumbersFallbacksBySpinePosition)
{
    const std::string untitled = xhtml("", "<p>text</p>");
    // What the rows of this package set up: "img" has a media type that is not a document, "gone"
    // has no entry in the archive, and "empty" has one without content. The id "b" is listed twice
    // and the later item is the one used. "stray" sits inside another element and not directly in
    // the manifest, so it does not count; otherwise "B" would appear twice.
    const auto content = readOk(zipOf({
        {"META-INF/container.xml", containerXml("p.opf")},
        {"p.opf",
         "<package><manifest><item id=\"a\" href=\"a.xhtml\" media-type=\"text/html\"/>"
         "<item id=\"img\" href=\"a.xhtml\" media-type=\"image/png\"/>"
         "<item id=\"gone\" href=\"missing.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"empty\" href=\"empty.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"b\" href=\"old.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"b\" href=\"b.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<other><item id=\"stray\" href=\"b.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "</other></manifest>"
         "<spine><itemref idref=\"nothing\"/><itemref/><itemref idref=\"\"/><itemref "
         "idref=\"img\"/>"
         "<itemref idref=\"gone\"/><itemref idref=\"empty\"/><itemref idref=\"a\"/>"
         "<itemref idref=\"a\"/><itemref idref=\"stray\"/><itemref idref=\"b\"/></spine>"
         "</package>"},
        {"a.xhtml", untitled},
        {"empty.xhtml", ""},
        {"b.xhtml", xhtml("B", "")},
    }));
    // Six entries precede the first "a", and its name is "Chapter 5", so four of them used up a
    // number. The second "a" is a chapter of its own and takes 6. "B" has no blocks at this stage;
    // the single empty paragraph the editor shows for such a chapter is added when the book is
    // stored.
    EXPECT_EQ(chaptersOf(content),
              (std::vector<std::pair<std::string, Lines>>{
                  {"Chapter 5", {"p: text"}}, {"Chapter 6", {"p: text"}}, {"B", {}}}));
}

// Makes an archive whose directory misstates an entry's unpacked size, while the data itself stays
// as it was. It works on its own copy, so the caller's archive can be used again.
std::string withRecordedSize(std::string archive, const std::string& name, std::uint32_t size)
{
    // The central directory record of `name`: its uncompressed size sits 24 bytes in.
    auto at = archive.find("PK\x01\x02");
    // The file name starts 46 bytes into a directory record, after the fixed fields. Only
    // name.size() bytes are compared, so the name must not be the beginning of an earlier entry's
    // name. Stepping 4 bytes on moves past the signature just found, without which the search
    // would find the same record again.
    while (at != std::string::npos && archive.compare(at + 46, name.size(), name) != 0)
        at = archive.find("PK\x01\x02", at + 4);
    EXPECT_NE(at, std::string::npos);
    // ZIP stores numbers low byte first: 0x02000001 is written as 01 00 00 02.
    for (int i = 0; i < 4; ++i)
        archive[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return archive;
}

TEST(EpubReaderTest, ThePageProgressionIsTheBooksDirection)
{
    // packageXml offers no way to put attributes on the spine, so the finished text is patched.
    // The 7 is the length of "<spine>", and the first match is the only opening tag of that name.
    std::string package = packageXml("<dc:title>كتاب</dc:title>", {{"c1", "one.xhtml"}});
    package.replace(package.find("<spine>"), 7, "<spine page-progression-direction=\"rtl\">");
    const EpubContent content = readOk(zipOf({
        {"META-INF/container.xml", containerXml("content.opf")},
        {"content.opf", package},
        {"one.xhtml", xhtml("", "<p>مرحبا</p>")},
    }));
    // Stops the test here if the count is wrong, since the next line indexes the vector. The
    // chapter states no direction itself, so Rtl can only have come from the spine.
    ASSERT_EQ(content.chapters.size(), 1u);
    EXPECT_EQ(content.chapters[0].direction, document::Direction::Rtl);
}

TEST(EpubReaderTest, FailsWithAClearText)
{
    const std::string container = containerXml("p.opf");
    // A percent sign must be followed by two hex digits, and "2." is not a pair. Cases that fail
    // before hrefs are resolved can share this package, because its bad href is never reached.
    const std::string package = packageXml("", {{"c", "c%2.xhtml"}});
    // "good" only as an archive with a container and a package: reading it gets as far as the href
    // and fails there. The cases below cut it, alter it or use it whole for that one error.
    const std::string good = zipOf({{"META-INF/container.xml", container}, {"p.opf", package}});
    // What the window says of each comes from the kind and the format, so both are part of it.
    using enum ErrorKind;
    // Short names to keep the table readable. "none" marks errors not tied to a file format, such
    // as a size limit or a bad escape.
    constexpr FileFormat zip = FileFormat::Zip, epub = FileFormat::Epub, none = FileFormat::Unknown;
    struct Case
    {
        const char* name;
        std::string epub;
        std::string error;
        ErrorKind kind;
        FileFormat format;
    };
    // Kind and format tell how far the reader came. Bytes that are no archive are Unsupported with
    // format Zip; an archive without a usable container is Unsupported with format Epub; once a
    // container is found, what it leads to is Damaged. The oversized row records 0x02000001 bytes,
    // one more than 32 MiB (0x02000000), although the entry is tiny, so the limit must act on the
    // recorded size before unpacking.
    const Case cases[] = {
        {"not a ZIP", "plain text", "Not a zip archive", Unsupported, zip},
        {"truncated", good.substr(0, good.size() / 2), "Not a zip archive", Unsupported, zip},
        {"no container, two packages", zipOf({{"p.opf", package}, {"q.opf", package}}),
         "META-INF/container.xml not found in EPUB", Unsupported, epub},
        {"empty container", zipOf({{"META-INF/container.xml", ""}}),
         "META-INF/container.xml not found in EPUB", Unsupported, epub},
        {"no rootfile", zipOf({{"META-INF/container.xml", "<container><rootfiles/></container>"}}),
         "rootfile not found in container.xml", Damaged, epub},
        {"no full-path", zipOf({{"META-INF/container.xml", "<rootfile full-path=\"\"/>"}}),
         "full-path attribute missing on rootfile", Damaged, epub},
        {"no package", zipOf({{"META-INF/container.xml", container}}),
         "OPF file 'p.opf' not found in EPUB", Damaged, epub},
        {"bad escape", good, "malformed percent escape in 'c%2.xhtml'", Other, none},
        {"container two folders down, no package",
         zipOf({{"a/b/META-INF/container.xml", container}}),
         "META-INF/container.xml not found in EPUB", Unsupported, epub},
        {"the container names a folder, two packages",
         zipOf({{"META-INF/container.xml", containerXml("OEBPS/")},
                {"OEBPS/a.opf", package},
                {"OEBPS/b.opf", package}}),
         "OPF file 'OEBPS/' not found in EPUB", Damaged, epub},
        {"no readable spine document",
         zipOf({{"META-INF/container.xml", container},
                {"p.opf", packageXml("", {{"c", "missing.xhtml"}},
                                     "<item id=\"img\" "
                                     "href=\"i.png\" media-type=\"image/png\"/>")},
                {"i.png", "png"}}),
         "no readable document in the EPUB's spine", Damaged, epub},
        {"entry larger than allowed", withRecordedSize(good, "p.opf", 0x02000001),
         "'p.opf' in EPUB unzips to more than 32 MiB", TooLarge, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = readEpub(c.epub);
        // error() may be called only when there is no value, so a case that unexpectedly succeeds
        // must end the test here.
        ASSERT_FALSE(content.has_value());
        EXPECT_EQ(content.error().message, c.error);
        EXPECT_EQ(content.error().kind, c.kind);
        EXPECT_EQ(content.error().format, c.format);
    }
}

// Small files that unzip to more work than any book holds fail with a clear text before they
// are parsed, instead of taking the machine's memory (a few hundred KB of EPUB can unzip to
// hundreds of MiB of tiny paragraphs, each a parsed node and a stored string).
TEST(EpubReaderTest, BooksBeyondTheImportBoundsFailBeforeTheyTakeTheMemory)
{
    // Builds a complete book with one spine document per body, named c0.xhtml, c1.xhtml and so on;
    // the expected messages rely on these names.
    const auto bookOf = [](const std::vector<std::string>& bodies) {
        std::vector<std::pair<std::string, std::string>> chapters;
        ZipFiles files{{"META-INF/container.xml", containerXml("p.opf")}};
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const std::string name = "c" + std::to_string(i) + ".xhtml";
            chapters.emplace_back("c" + std::to_string(i), name);
            files.emplace_back(name, xhtml("", bodies[i]));
        }
        // The package can be written only after the loop, when the chapter list is complete.
        // Inserting it at index 1 puts it behind the container and before the chapters.
        files.insert(files.begin() + 1, {"p.opf", packageXml("", chapters)});
        return zipOf(files);
    };
    const auto paragraphs = [](std::size_t count) {
        std::string body;
        // 8 is the length of "<p>x</p>". Reserving the full size avoids repeated copying, as the
        // largest body is about 35 MB.
        body.reserve(count * 8);
        for (std::size_t i = 0; i < count; ++i)
            body += "<p>x</p>";
        return body;
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> bodies;
        std::string error;
    };
    // The counts are chosen so that the intended bound is the one that reports. 4,400,000
    // paragraphs of 8 bytes are 35,200,000 bytes, over the 33,554,432 of 32 MiB. 600,000
    // paragraphs are only 4.8 MB but hold 1,200,000 tags. Three documents of 200,000 paragraphs
    // stay under both of those limits, at 400,000 body tags each, and pass 500,000 paragraphs only
    // when added together. Keep these margins when a bound changes.
    const Case cases[] = {
        {"one document over 32 MiB",
         {paragraphs(4'400'000)},
         "'c0.xhtml' in EPUB unzips to more than 32 MiB"},
        {"over a million tags in one document",
         {paragraphs(600'000)},
         "'c0.xhtml' in EPUB holds more than 1000000 tags"},
        {"over half a million paragraphs in the book",
         {paragraphs(200'000), paragraphs(200'000), paragraphs(200'000)},
         "the EPUB is too large to import: more than 500000 paragraphs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = readEpub(bookOf(c.bodies));
        ASSERT_FALSE(content.has_value());
        EXPECT_EQ(content.error().message, c.error);
        EXPECT_EQ(content.error().kind, ErrorKind::TooLarge);
    }
}

// The number given to open limits a single entry and also the total of what one reader has
// unpacked, and the two cases have different messages.
TEST(ZipReaderTest, RefusesEntriesBeyondTheLimitBeforeReadingThem)
{
    const std::string archive = zipOf({{"a", std::string(600, 'a')}, {"b", std::string(500, 'b')}});
    auto zip = ZipReader::open(archive, 1000);
    ASSERT_TRUE(zip.has_value()) << zip.error().message;
    EXPECT_EQ(zip->read("a").value(), std::string(600, 'a'));
    // 600 bytes are already used by "a", and 500 more would make 1100, over the 1000 allowed. "b"
    // alone would fit, so this can only be the running total.
    EXPECT_EQ(zip->read("b").error().message,
              "EPUB entries unzip to more than 1000 bytes together (at 'b')");
    // An absent entry is a successful read holding no value, not an error, so callers can tell
    // "not there" from "cannot be read".
    EXPECT_EQ(zip->read("missing").value(), std::nullopt);

    // A refused entry does not use up the allowance: "a" with 600 bytes is over 550 by itself, and
    // "b" with 500 can still be read afterwards.
    auto small = ZipReader::open(archive, 550);
    EXPECT_EQ(small->read("a").error().message, "'a' in EPUB unzips to more than 550 bytes");
    EXPECT_EQ(small->read("b").value(), std::string(500, 'b'));
}

TEST(ZipReaderTest, ReportsDataThatDisagreesWithTheArchive)
{
    // One entry only, so the first directory record found below is certain to be its own.
    const std::string archive = zipOf({{"a", "hello, compressed world"}});
    std::string corrupted = archive;
    // Flip the stored checksum of the one entry in its central directory record.
    corrupted[corrupted.find("PK\x01\x02") + 16] ^= 0x01;
    // Opening succeeds because the directory's structure is intact; the wrong checksum shows only
    // when the entry is unpacked. The error then carries format Zip and not Epub, as the fault
    // lies in the archive and not in the book's structure.
    auto zip = ZipReader::open(corrupted);
    ASSERT_TRUE(zip.has_value()) << zip.error().message;
    const auto damaged = zip->read("a");
    EXPECT_EQ(damaged.error().message, "cannot read 'a' in EPUB: CRC error");
    EXPECT_EQ(damaged.error().kind, ErrorKind::Damaged);
    EXPECT_EQ(damaged.error().format, FileFormat::Zip);

    // The directory now claims 5 bytes for a text of 23. The read must fail rather than return a
    // shortened text. Only the start of the message is compared, which leaves the wording of the
    // reason open.
    const std::string lying = withRecordedSize(archive, "a", 5);
    auto shorter = ZipReader::open(lying);
    EXPECT_THAT(shorter->read("a").error().message,
                testing::StartsWith("cannot read 'a' in EPUB: "));
}

} // namespace
} // namespace fenn::publishing
