/*
 * Lays out and paints one page: a title block over a stack that takes the remaining height. The
 * stack holds both the editor and the compare view and shows one at a time, so switching keeps the
 * two widgets alive. Each must be set before showCompareView() asks for it.
 */
#include "page_view.h"

#include "theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fenn::shell {

QFont pageFont()
{
    QFont font;
    font.setFamilies({"Times New Roman", "Times", "Liberation Serif", "DejaVu Serif"});
    font.setStyleHint(QFont::Serif);
    return font;
}

PageView::PageView(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_content(new QStackedWidget),
      m_titleBlock(new QWidget), m_title(new QLabel)
{
    setObjectName("page");
    QFont titleFont = pageFont();
    titleFont.setPixelSize(36);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::pageText)));
    m_title->setObjectName("chapterTitle");
    auto* titleLayout = new QVBoxLayout(m_titleBlock);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(12);
    titleLayout->addWidget(m_title);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::rule)));
    titleLayout->addWidget(rule);
    m_layout->setSpacing(24);
    m_layout->addWidget(m_titleBlock);
    m_layout->addWidget(m_content, 1);
}

void PageView::setEditor(QWidget* editor)
{
    m_editor = editor;
    m_content->addWidget(editor);
    // A stack shows the first widget it is given, so this brings the editor to the front even when
    // the compare view was added earlier.
    m_content->setCurrentWidget(editor);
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
    // Without the null check, an empty stack with no compare view would compare null with null and
    // answer true.
    return m_compareView && m_content->currentWidget() == m_compareView;
}

void PageView::setTitle(const QString& title) { m_title->setText(title); }

QString PageView::title() const { return m_title->text(); }

void PageView::setCompact(bool compact, int horizontalInset, int topInset)
{
    m_compact = compact;
    m_titleBlock->setVisible(!compact);
    // Compact insets of 16 and 12 give margins of 16, 12, 16 and 16; otherwise the bottom is 0 and
    // the content runs to the page's lower edge.
    m_layout->setContentsMargins(horizontalInset, topInset, horizontalInset, compact ? horizontalInset : 0);
    update();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath paper;
    // In the wide layout a page 800 high is drawn 804 high, so its lower curves fall outside the
    // widget.
    const qreal radius = m_compact ? 0 : 4;
    // Rounded top corners only: extend the rounded rectangle below the bottom edge.
    paper.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    painter.fillPath(paper, theme::ivory);
}

} // namespace fenn::shell
