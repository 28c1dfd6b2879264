#include "publishing/export/pdf_writer.h"

#include "host/app_identity.h"
#include "publishing/export/manuscript_format.h"
#include "publishing/export/pdf_joining.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <future>

namespace fenn::publishing {
namespace {

constexpr qreal kPointsPerInch = 72;
constexpr qreal kFontPoints = 12;
// The header's top sits where the DOCX header's does: 708 twips below the page's edge.
constexpr qreal kHeaderInches = 708.0 / 1440;

QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One paragraph as the layout takes it: line breaks are line separators, and the bold and italic
// runs are format ranges over the text.
struct Paragraph
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    Qt::Alignment alignment = Qt::AlignLeft; // left: to the start, the right when right to left
    bool indented = false;
    bool rightToLeft = false;

    void add(std::string_view runText, bool bold, bool italic)
    {
        const qsizetype start = text.size();
        text += qText(runText);
        // C0 controls other than the tab have no glyph; the DOCX leaves them out as well.
        const auto control = [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; };
        if (std::any_of(text.cbegin() + start, text.cend(), control))
            text.erase(std::remove_if(text.begin() + start, text.end(), control), text.end());
        if ((!bold && !italic) || text.size() == start)
            return;
        QTextCharFormat format;
        if (bold)
            format.setFontWeight(QFont::Bold);
        format.setFontItalic(italic);
        formats.append({int(start), int(text.size() - start), format});
    }
};

// Whether text holds letters that Qt lays out wrongly unshaped: Arabic's are measured in their
// isolated forms, so its lines break short and its words stand apart. From Hebrew up through
// the scripts of India and South-East Asia, the Hebrew and Arabic presentation forms, and every
// character beyond the first plane (emoji sequences among them).
bool needsShaping(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x0590 && u <= 0x1CFF) || (u >= 0xFB1D && u <= 0xFEFC) || c.isSurrogate();
    });
}

Paragraph boldCentred(std::string_view text)
{
    Paragraph paragraph;
    paragraph.alignment = Qt::AlignHCenter;
    paragraph.rightToLeft = readsRightToLeft(text);
    paragraph.add(text, true, false);
    return paragraph;
}

Paragraph plain(std::string_view text, Qt::Alignment alignment)
{
    Paragraph paragraph;
    paragraph.alignment = alignment;
    paragraph.rightToLeft = readsRightToLeft(text);
    paragraph.add(text, false, false);
    return paragraph;
}

Paragraph chapterParagraph(const ChapterBlock& block, const ManuscriptFormat& format)
{
    if (const auto mark = replacedSceneBreak(block, format))
        return plain(*mark, Qt::AlignHCenter);
    Paragraph paragraph;
    const bool heading = block.kind == ChapterBlockKind::Heading;
    paragraph.alignment = !heading && block.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    paragraph.indented = !heading && !block.centred;
    paragraph.rightToLeft = readsRightToLeft(block);
    forEachChapterRun(block, [&](const ChapterRun& run) {
        if (run.lineBreak)
            paragraph.text += QChar::LineSeparator;
        else
            paragraph.add(run.text, run.bold, run.italic);
    });
    return paragraph;
}

// The pages drawn of one book, counted across its parts' threads and reported against an
// estimate of all its pages, and the writer's request to stop, seen by every part.
class PageWatch
{
public:
    explicit PageWatch(host::JobProgress* progress) : m_progress(progress) {}

    void setEstimate(std::int64_t pages) { m_estimate.store(pages); }
    void pageDrawn()
    {
        const std::int64_t drawn = ++m_drawn;
        // An estimate that falls short grows with the pages, so the count never passes it.
        host::reportProgress(m_progress, drawn, std::max(drawn, m_estimate.load()));
    }
    bool stopped() const { return host::stopRequested(m_progress); }

private:
    host::JobProgress* m_progress;
    std::atomic<std::int64_t> m_drawn = 0;
    std::atomic<std::int64_t> m_estimate = 0;
};

// Lays paragraphs out line by line down the pages of the writer, starting a page when the next
// line does not fit, and heads every page after the first with the running header.
class ManuscriptPages
{
public:
    // Without a painter the pages are only counted: the lines are laid out as for drawing, and
    // nothing is drawn. `firstPage` is the number the first page laid out here has in the book.
    ManuscriptPages(QPdfWriter& writer, QPainter* painter, const ManuscriptFormat& format,
                    QString header, int firstPage, PageWatch& watch)
        : m_writer(writer), m_painter(painter), m_watch(watch), m_header(std::move(header)),
          m_firstPage(firstPage), m_unit(writer.resolution() / kPointsPerInch),
          m_left(kPointsPerInch * m_unit), m_width(writer.width() - 2 * m_left), m_top(m_left),
          m_bottom(writer.height() - m_left), m_indent(m_left / 2),
          m_font(QString(qText(fontFamily(format.font))))
    {
        m_font.setPointSizeF(kFontPoints);
        m_font.setHintingPreference(QFont::PreferNoHinting);
        m_shapedFont = m_font;
        // Latin text is set glyph by glyph without ligatures or kerning, as a manuscript is
        // typed; scripts that need shaping are still shaped (needsShaping). Shaping every line
        // cost a third of the export of a long book.
        m_font.setStyleStrategy(QFont::PreferNoShaping);
        m_single = QFontMetricsF(m_font, &writer).lineSpacing();
        if (m_painter)
            m_painter->setFont(m_font);
    }

    // A single-spaced and a double-spaced line, as word processors set them.
    qreal single() const { return m_single; }
    qreal doubled() const { return 2 * m_single; }
    qreal top() const { return m_top; }
    qreal textHeight() const { return m_bottom - m_top; }

    int pagesLaidOut() const { return m_pages; }
    // Whether the writer asked to stop, as of the last page begun.
    bool stopped() const { return m_stopped; }

    void newPage()
    {
        if (m_pages > 0 && m_painter) {
            m_writer.newPage();
            m_watch.pageDrawn();
        }
        m_stopped = m_watch.stopped();
        ++m_pages;
        m_y = m_top;
        const int number = m_firstPage + m_pages - 1;
        if (m_painter && number > 1 && !m_header.isEmpty()) {
            m_painter->setFont(m_font);
            m_painter->drawText(
                QRectF(m_left, kHeaderInches * kPointsPerInch * m_unit, m_width, m_single),
                Qt::AlignRight | Qt::AlignTop, m_header + QString::number(number));
        }
    }

    // Leaves `height` empty; a line that then finds no room starts the next page.
    void skip(qreal height) { m_y += height; }
    void moveTo(qreal y) { m_y = std::max(m_y, y); }

    // Text at the right of the line the next paragraph starts on.
    void drawAtRight(const QString& text)
    {
        if (!m_painter)
            return;
        m_painter->setFont(m_font);
        m_painter->drawText(QRectF(m_left, m_y, m_width, m_single), Qt::AlignRight | Qt::AlignTop,
                            text);
    }

    void add(const Paragraph& paragraph, qreal pitch)
    {
        if (paragraph.text.isEmpty()) {
            startLine();
            m_y += pitch;
            return;
        }
        QTextLayout layout(paragraph.text, needsShaping(paragraph.text) ? m_shapedFont : m_font,
                           &m_writer);
        // A layout aligns to the left edge whatever the direction: a paragraph that reads right
        // to left starts at the right.
        QTextOption option(paragraph.rightToLeft && paragraph.alignment == Qt::AlignLeft
                               ? Qt::AlignRight
                               : paragraph.alignment);
        option.setTextDirection(paragraph.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(paragraph.formats);
        const qreal indent = paragraph.indented ? m_indent : 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The first line is indented at its start: from the right when it reads right to
            // left.
            const bool first = line.lineNumber() == 0;
            line.setLineWidth(m_width - (first ? indent : 0));
            line.setPosition(QPointF(first && !paragraph.rightToLeft ? indent : 0, 0));
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            startLine();
            if (m_painter)
                layout.lineAt(i).draw(m_painter, QPointF(m_left, m_y));
            m_y += pitch;
        }
    }

private:
    // A line starts on the next page when its text would cross the bottom margin; the space a
    // wider line pitch adds under the text may reach into it, as word processors set it.
    void startLine()
    {
        if (m_y + m_single > m_bottom + 0.5)
            newPage();
    }

    QPdfWriter& m_writer;
    QPainter* m_painter; // none when the pages are only counted
    PageWatch& m_watch;
    bool m_stopped = false;
    QString m_header; // "Surname / TITLE / ", or empty without a running header
    int m_firstPage;
    qreal m_unit;     // device units to the point
    qreal m_left;
    qreal m_width;
    qreal m_top;
    qreal m_bottom;
    qreal m_indent; // of an ordinary paragraph's first line: half an inch
    QFont m_font;
    QFont m_shapedFont;
    qreal m_single = 0;
    qreal m_y = 0;
    int m_pages = 0; // laid out here
};

// What every part of one book's PDF is laid out from.
struct Manuscript
{
    std::string_view bookName;
    std::string author;
    ManuscriptFormat format;
    QString header;    // "Surname / TITLE / ", or empty without a running header
    QString wordCount; // "about 85,000 words", or empty when the title page shows none
    const std::vector<BookChapter>& chapters;
};

// The title page: with a contact block or the word count those at the top and the title halfway
// down, otherwise the title two double-spaced lines down; the author under the title.
void addTitlePage(ManuscriptPages& pages, const Manuscript& book)
{
    const ManuscriptFormat& format = book.format;
    pages.newPage();
    if (format.submissionTitlePage()) {
        if (!book.wordCount.isEmpty())
            pages.drawAtRight(book.wordCount);
        if (format.contactLines.empty())
            pages.skip(pages.single());
        for (const std::string& line : format.contactLines)
            pages.add(plain(line, Qt::AlignLeft), pages.single());
        pages.moveTo(pages.top() + pages.textHeight() / 2 - pages.doubled());
    } else {
        pages.skip(2 * pages.doubled());
    }
    pages.add(boldCentred(book.bookName), pages.doubled());
    pages.add(plain(book.author, Qt::AlignHCenter), pages.doubled());
}

// A run of the book's chapters laid out into a PDF of its own, beside the other parts; the part
// that starts the book starts with the title page. Chapters start on a new page, so the parts
// join page to page.
struct BookPart
{
    std::size_t from = 0;
    std::size_t to = 0;
};

// Below this many characters of text a part gains nothing: its own writer, fonts and share of the
// join cost about what laying it out beside another saves (a book of 200,000 characters took as
// long in two parts as in one).
constexpr std::size_t kLeastPartText = 100'000;

std::size_t textLength(const BookChapter& chapter)
{
    std::size_t length = 0;
    forEachChapterBlock(chapter.content, [&](const ChapterBlock& block) {
        forEachChapterRun(block, [&](const ChapterRun& run) { length += run.text.size() + 1; });
    });
    return length;
}

// Every part adds its own writer, fonts and buffers: the 1,000,000-word book took 115 MB alone,
// 137 MB in two parts, 146 MB in four and 152 MB in eight, against LibreOffice's 208 MB for it.
// More parts were not measured, so more cores are left to the rest of the machine.
constexpr int kMostParts = 8;

// Up to `threads` parts (kMostParts at most) of about equal text, each at least kLeastPartText
// long; at least one.
std::vector<BookPart> splitIntoParts(const std::vector<BookChapter>& chapters, int threads)
{
    std::vector<std::size_t> lengths;
    std::size_t total = 0;
    for (const BookChapter& chapter : chapters)
        total += lengths.emplace_back(textLength(chapter));
    const std::size_t count =
        std::clamp<std::size_t>(total / kLeastPartText, 1, std::clamp(threads, 1, kMostParts));
    std::vector<BookPart> parts;
    std::size_t from = 0;
    std::size_t laid = 0;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        laid += lengths[i];
        // A part ends with the chapter that takes the text laid so far to its share.
        if (parts.size() + 1 < count && laid * count >= total * (parts.size() + 1)) {
            parts.push_back({from, i + 1});
            from = i + 1;
        }
    }
    if (parts.empty() || from < chapters.size())
        parts.push_back({from, chapters.size()});
    return parts;
}

// Lays the part out, until the writer asks to stop (checked at every page).
void layOut(ManuscriptPages& pages, const Manuscript& book, const BookPart& part)
{
    if (part.from == 0)
        addTitlePage(pages, book);
    for (std::size_t i = part.from; i < part.to && !pages.stopped(); ++i) {
        const BookChapter& chapter = book.chapters[i];
        pages.newPage();
        pages.add(boldCentred(chapter.name), pages.doubled());
        pages.skip(pages.doubled());
        forEachChapterBlock(chapter.content, [&](const ChapterBlock& block) {
            if (!pages.stopped())
                pages.add(chapterParagraph(block, book.format), pages.doubled());
        });
    }
}

void setUp(QPdfWriter& writer, const Manuscript& book)
{
    writer.setPageSize(
        QPageSize(book.format.paper == PaperSize::UsLetter ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(qText(book.bookName));
    writer.setCreator(host::kProductName);
}

// The pages a part fills: laid out as for drawing, against a writer that is never started.
int countPages(const Manuscript& book, const BookPart& part, PageWatch& watch)
{
    QBuffer nowhere;
    QPdfWriter writer(&nowhere);
    setUp(writer, book);
    ManuscriptPages pages(writer, nullptr, book.format, book.header, 1, watch);
    layOut(pages, book, part);
    return pages.pagesLaidOut();
}

Result<QByteArray> drawPart(const Manuscript& book, const BookPart& part, int firstPage,
                            PageWatch& watch)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUp(writer, book);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail("the PDF could not be started");
        ManuscriptPages pages(writer, &painter, book.format, book.header, firstPage, watch);
        layOut(pages, book, part);
        if (!painter.end())
            return fail("the PDF could not be finished");
        if (pages.stopped())
            return fail(host::cancelledError());
        watch.pageDrawn(); // the last page, which no later page began
    }
    return bytes;
}

// About how many pages a book of `text` characters in `chapters` chapters fills, before any of
// it is laid out: a double-spaced manuscript page holds some 1,400 characters, and each chapter
// starts a page of its own.
std::int64_t estimatedPages(std::size_t text, std::size_t chapters)
{
    constexpr std::size_t kCharactersPerPage = 1'400;
    return std::int64_t(text / kCharactersPerPage + chapters + 1);
}

// work(i) for every i below `count`, the first on the calling thread and each other on a thread
// of its own; the results in order. When the system has no thread to give, a work runs on the
// calling thread as its result is taken (the standard library's deferred launch), rather than
// failing the export.
template <typename Work> auto inParallel(std::size_t count, const Work& work)
{
    using Value = decltype(work(std::size_t{0}));
    std::vector<std::future<Value>> others;
    for (std::size_t i = 1; i < count; ++i)
        others.push_back(std::async(std::launch::async | std::launch::deferred, work, i));
    std::vector<Value> values;
    if (count > 0)
        values.push_back(work(0));
    for (std::future<Value>& other : others)
        values.push_back(other.get());
    return values;
}

} // namespace

Result<std::string> buildManuscriptPdf(std::string_view bookName, const ExportMetadata& metadata,
                                       const std::vector<BookChapter>& chapters, int threads,
                                       host::JobProgress* progress)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail("a PDF is laid out with the fonts of a Qt GUI application, and none runs");
    const ManuscriptFormat format = manuscriptFormat(metadata);
    const std::string author = metadata.author.value_or("Unknown");
    // The book's words are counted once, not again by every layout of the title page.
    const Manuscript book{
        bookName,
        author,
        format,
        format.runningHeader ? qText(runningHeaderText(author, bookName)) : QString(),
        format.wordCount ? qText(approximateWordCount(manuscriptWordCount(chapters))) : QString(),
        chapters};

    // Parts are laid out side by side, each on a thread of its own with its own fonts (Qt keeps
    // them per thread). A part's running header needs the number of its first page, so the pages
    // of every part but the last are counted first, side by side as well.
    const std::vector<BookPart> parts = splitIntoParts(chapters, threads);
    PageWatch watch(progress);
    std::size_t text = 0;
    for (const BookChapter& chapter : chapters)
        text += textLength(chapter);
    watch.setEstimate(estimatedPages(text, chapters.size()));
    const std::vector<int> counts = inParallel(
        parts.size() - 1, [&](std::size_t i) { return countPages(book, parts[i], watch); });
    if (watch.stopped())
        return fail(host::cancelledError());
    std::vector<int> firstPages{1};
    for (const int count : counts)
        firstPages.push_back(firstPages.back() + count);
    if (parts.size() > 1) {
        // The pages counted say how much text a page of this book holds; the last part, not
        // counted, is estimated by it.
        std::size_t counted = 0;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i)
            for (std::size_t c = parts[i].from; c < parts[i].to; ++c)
                counted += textLength(chapters[c]);
        const int pages = firstPages.back() - 1;
        watch.setEstimate(pages + std::int64_t(double(text - counted) * pages /
                                               double(std::max<std::size_t>(counted, 1))));
    }
    auto drawn = inParallel(parts.size(), [&](std::size_t i) {
        return drawPart(book, parts[i], firstPages[i], watch);
    });

    std::vector<QByteArray> pdfs;
    for (Result<QByteArray>& part : drawn) {
        if (!part)
            return fail(part.error());
        pdfs.push_back(std::move(*part));
    }
    return joinPdfParts(pdfs, author);
}

} // namespace fenn::publishing
