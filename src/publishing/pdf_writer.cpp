#include "publishing/pdf_writer.h"

#include "host/app_identity.h"
#include "publishing/manuscript_format.h"
#include "publishing/pdf_document_info.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>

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
    Qt::Alignment alignment = Qt::AlignLeft;
    bool indented = false;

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

Paragraph boldCentred(std::string_view text)
{
    Paragraph paragraph;
    paragraph.alignment = Qt::AlignHCenter;
    paragraph.add(text, true, false);
    return paragraph;
}

Paragraph plain(std::string_view text, Qt::Alignment alignment)
{
    Paragraph paragraph;
    paragraph.alignment = alignment;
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
    forEachChapterRun(block, [&](const ChapterRun& run) {
        if (run.lineBreak)
            paragraph.text += QChar::LineSeparator;
        else
            paragraph.add(run.text, run.bold, run.italic);
    });
    return paragraph;
}

// Lays paragraphs out line by line down the pages of the writer, starting a page when the next
// line does not fit, and heads every page after the first with the running header.
class ManuscriptPages
{
public:
    ManuscriptPages(QPdfWriter& writer, QPainter& painter, const ManuscriptFormat& format,
                    QString header)
        : m_writer(writer), m_painter(painter), m_header(std::move(header)),
          m_unit(writer.resolution() / kPointsPerInch), m_left(kPointsPerInch * m_unit),
          m_width(writer.width() - 2 * m_left), m_top(m_left), m_bottom(writer.height() - m_left),
          m_indent(m_left / 2), m_font(QString(qText(fontFamily(format.font))))
    {
        m_font.setPointSizeF(kFontPoints);
        m_font.setHintingPreference(QFont::PreferNoHinting);
        // Latin text is set glyph by glyph without ligatures or kerning, as a manuscript is
        // typed; scripts that need shaping are still shaped. Shaping every line cost a third of
        // the export of a long book.
        m_font.setStyleStrategy(QFont::PreferNoShaping);
        m_single = QFontMetricsF(m_font, &writer).lineSpacing();
        m_painter.setFont(m_font);
    }

    // A single-spaced and a double-spaced line, as word processors set them.
    qreal single() const { return m_single; }
    qreal doubled() const { return 2 * m_single; }
    qreal top() const { return m_top; }
    qreal textHeight() const { return m_bottom - m_top; }

    void newPage()
    {
        if (m_page > 0)
            m_writer.newPage();
        ++m_page;
        m_y = m_top;
        if (m_page > 1 && !m_header.isEmpty()) {
            m_painter.setFont(m_font);
            m_painter.drawText(
                QRectF(m_left, kHeaderInches * kPointsPerInch * m_unit, m_width, m_single),
                Qt::AlignRight | Qt::AlignTop, m_header + QString::number(m_page));
        }
    }

    // Leaves `height` empty; a line that then finds no room starts the next page.
    void skip(qreal height) { m_y += height; }
    void moveTo(qreal y) { m_y = std::max(m_y, y); }

    // Text at the right of the line the next paragraph starts on.
    void drawAtRight(const QString& text)
    {
        m_painter.setFont(m_font);
        m_painter.drawText(QRectF(m_left, m_y, m_width, m_single), Qt::AlignRight | Qt::AlignTop,
                           text);
    }

    void add(const Paragraph& paragraph, qreal pitch)
    {
        if (paragraph.text.isEmpty()) {
            startLine();
            m_y += pitch;
            return;
        }
        QTextLayout layout(paragraph.text, m_font, &m_writer);
        QTextOption option(paragraph.alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(paragraph.formats);
        const qreal indent = paragraph.indented ? m_indent : 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            const bool first = line.lineNumber() == 0;
            line.setLineWidth(m_width - (first ? indent : 0));
            line.setPosition(QPointF(first ? indent : 0, 0));
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            startLine();
            layout.lineAt(i).draw(&m_painter, QPointF(m_left, m_y));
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
    QPainter& m_painter;
    QString m_header; // "Surname / TITLE / ", or empty without a running header
    qreal m_unit;     // device units to the point
    qreal m_left;
    qreal m_width;
    qreal m_top;
    qreal m_bottom;
    qreal m_indent; // of an ordinary paragraph's first line: half an inch
    QFont m_font;
    qreal m_single = 0;
    qreal m_y = 0;
    int m_page = 0;
};

// The title page: with a contact block or the word count those at the top and the title halfway
// down, otherwise the title two double-spaced lines down; the author under the title.
void addTitlePage(ManuscriptPages& pages, const ManuscriptFormat& format, std::string_view bookName,
                  std::string_view author, const std::vector<BookChapter>& chapters)
{
    pages.newPage();
    if (format.submissionTitlePage()) {
        if (format.wordCount)
            pages.drawAtRight(qText(approximateWordCount(manuscriptWordCount(chapters))));
        if (format.contactLines.empty())
            pages.skip(pages.single());
        for (const std::string& line : format.contactLines)
            pages.add(plain(line, Qt::AlignLeft), pages.single());
        pages.moveTo(pages.top() + pages.textHeight() / 2 - pages.doubled());
    } else {
        pages.skip(2 * pages.doubled());
    }
    pages.add(boldCentred(bookName), pages.doubled());
    pages.add(plain(author, Qt::AlignHCenter), pages.doubled());
}

} // namespace

Result<std::string> buildManuscriptPdf(std::string_view bookName, const ExportMetadata& metadata,
                                       const std::vector<BookChapter>& chapters)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail("a PDF is laid out with the fonts of a Qt GUI application, and none runs");
    const ManuscriptFormat format = manuscriptFormat(metadata);
    const std::string author = metadata.author.value_or("Unknown");

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(
            QPageSize(format.paper == PaperSize::UsLetter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(qText(bookName));
        writer.setCreator(host::kProductName);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail("the PDF could not be started");
        ManuscriptPages pages(writer, painter, format,
                              format.runningHeader ? qText(runningHeaderText(author, bookName))
                                                   : QString());
        addTitlePage(pages, format, bookName, author, chapters);
        for (const BookChapter& chapter : chapters) {
            pages.newPage();
            pages.add(boldCentred(chapter.name), pages.doubled());
            pages.skip(pages.doubled());
            forEachChapterBlock(chapter.content, [&](const ChapterBlock& block) {
                pages.add(chapterParagraph(block, format), pages.doubled());
            });
        }
        if (!painter.end())
            return fail("the PDF could not be finished");
    }
    buffer.close();
    auto withAuthor = withPdfAuthor(std::move(bytes), qText(author));
    if (!withAuthor)
        return fail(withAuthor.error());
    return withAuthor->toStdString();
}

} // namespace fenn::publishing
