#include "page_view.h"

#include "shell/widgets/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {

namespace {
constexpr int kTitleLines = 2;
} // namespace

QFont pageFont()
{
    QFont font;
    font.setFamilies({"Times New Roman", "Times", "Liberation Serif", "DejaVu Serif"});
    font.setStyleHint(QFont::Serif);
    return font;
}

QString fittedTitle(const QString& title, const QFont& font, int width, int maxLines)
{
    if (width <= 0 || maxLines <= 0)
        return {};
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            const QString rest = title.mid(line.textStart()).trimmed();
            QString last = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            // "the …" reads as a word cut off: the ellipsis follows the last letter.
            if (last.endsWith(QStringLiteral(" \u2026")))
                last.remove(last.size() - 2, 1);
            lines << last;
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

PageView::PageView(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_content(new QStackedWidget),
      m_titleBlock(new QWidget), m_title(new QLabel), m_rule(new QWidget)
{
    setObjectName("page");
    QFont titleFont = pageFont();
    titleFont.setPixelSize(36);
    m_title->setFont(titleFont);
    // Scoped to the title: the tool tip that shows a cut title whole keeps the tool tip look.
    m_title->setStyleSheet(
        QStringLiteral("QLabel#chapterTitle { color: %1; }").arg(theme::css(theme::pageText)));
    m_title->setObjectName("chapterTitle");
    m_title->setTextFormat(Qt::PlainText);
    // The title never widens the page: it is fitted to the width it is given.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->installEventFilter(this);
    auto* titleLayout = new QVBoxLayout(m_titleBlock);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(12);
    titleLayout->addWidget(m_title);
    m_rule->setFixedHeight(1);
    m_rule->setAttribute(Qt::WA_StyledBackground);
    m_rule->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::rule)));
    titleLayout->addWidget(m_rule);
    m_layout->setSpacing(24);
    m_layout->addWidget(m_titleBlock);
    m_layout->addWidget(m_content, 1);
}

void PageView::setEditor(QTextEdit* editor)
{
    m_textMargin = int(editor->document()->documentMargin());
    m_editor = editor;
    m_content->addWidget(editor);
    m_content->setCurrentWidget(editor);
}

void PageView::setFindBar(QWidget* bar)
{
    m_layout->insertWidget(m_layout->indexOf(m_content), bar);
}

void PageView::setCompareView(QWidget* view)
{
    m_compareView = view;
    m_content->addWidget(view);
}

void PageView::showCompareView(bool shown)
{
    m_content->setCurrentWidget(shown ? m_compareView : m_editor);
}

bool PageView::compareViewShown() const
{
    return m_compareView && m_content->currentWidget() == m_compareView;
}

void PageView::setTitle(const QString& title)
{
    m_fullTitle = title;
    fitTitle();
}

QString PageView::title() const
{
    return m_fullTitle;
}

QString PageView::shownTitle() const
{
    return m_title->text();
}

void PageView::fitTitle()
{
    const QString fitted = fittedTitle(m_fullTitle, m_title->font(), m_title->width(), kTitleLines);
    if (fitted != m_title->text())
        m_title->setText(fitted);
    // Wrapping only moves letters to the next line; a title that lost some shows them on hover.
    static const QRegularExpression space(QStringLiteral("\\s"));
    const bool whole = QString(fitted).remove(space) == QString(m_fullTitle).remove(space);
    m_title->setToolTip(whole ? QString() : m_fullTitle);
}

bool PageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::Resize)
        fitTitle();
    return QWidget::eventFilter(watched, event);
}

void PageView::setCompact(bool compact, int horizontalInset, int topInset)
{
    m_compact = compact;
    m_titleBlock->setVisible(!compact);
    // The editor reaches into the inset by its document margin, so its text lines up with the
    // title and the rule; the title block keeps the whole inset.
    const int outer = std::max(0, horizontalInset - m_textMargin);
    const int inner = horizontalInset - outer;
    m_layout->setContentsMargins(outer, topInset, outer, compact ? horizontalInset : 0);
    m_titleBlock->layout()->setContentsMargins(inner, 0, inner, 0);
    update();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath paper;
    const qreal radius = m_compact ? 0 : 4;
    // Rounded top corners only: extend the rounded rectangle below the bottom edge.
    paper.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    painter.fillPath(paper, theme::ivory);
}

} // namespace fenn::shell
