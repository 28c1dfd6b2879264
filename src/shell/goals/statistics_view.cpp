/*
 * Fills an overlay with figures on writing: four tiles, two charts of words per day, and a tree of
 * totals. showStatistics passes one set of statistics to these parts and then opens the overlay.
 * The tree gets its series and book rows at once, while chapter rows are made when a book is first
 * expanded, from lists kept in m_bookChapters. The tree does not scroll by itself, so its height
 * is fitted again whenever rows appear or disappear, and the page around it scrolls.
 */
#include "statistics_view.h"

#include "day_chart.h"
#include "shell/widgets/progress_bar.h"
#include "shell/widgets/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fenn::shell {

namespace {

// Upper limits for the panel; resizeEvent makes it smaller in a small window.
constexpr int kMaxWidth = 880;
constexpr int kMaxHeight = 680;
constexpr int kChartHeight = 170;
enum Column {
    NameColumn,
    WordsColumn,
    CharactersColumn,
    WithoutSpacesColumn,
    TargetColumn,
    ProgressColumn
};
// Set on the progress column of rows with a target; a row without it gets no bar.
constexpr int kProgressRole = Qt::UserRole;
// Set on the name column of books that have chapters: the place of their list in m_bookChapters.
constexpr int kBookIndexRole = Qt::UserRole + 1;

QString words(std::int64_t count)
{
    return QString::number(count) + (count == 1 ? " word" : " words");
}

QString characters(std::int64_t count, std::int64_t withoutSpaces)
{
    return QString::number(count) + (count == 1 ? " character, " : " characters, ") +
           QString::number(withoutSpaces) + " without spaces";
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName("statisticsHeading");
    return label;
}

// A thin bar as wide as the widget, for how much of a goal is met.
class BarLine : public QWidget
{
public:
    BarLine() { setFixedHeight(3); }
    // Without a fraction nothing is painted, but the widget keeps its 3 pixels, so a tile with no
    // goal reserves the same room for its bar.
    void setFraction(std::optional<double> fraction)
    {
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_fraction)
            return;
        QPainter painter(this);
        paintProgressBar(painter, QRectF(rect()), *m_fraction);
    }

private:
    std::optional<double> m_fraction;
};

// The progress column: a thin bar and the share of the target met; nothing without a target.
class ProgressDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the cell without the base class, so a row with no target leaves it blank.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QVariant fraction = index.data(kProgressRole);
        if (!fraction.isValid())
            return;
        const QRect cell = option.rect.adjusted(4, 0, -8, 0);
        const int textWidth = 40;
        // In a column 180 wide the cell is 168 after the margins, which leaves 120 for the bar
        // beside 40 for the text and a gap of 8. The max keeps a very narrow column from giving a
        // negative width.
        paintProgressBar(*painter,
                         QRectF(cell.left(), cell.center().y() - 1.5,
                                std::max(0, cell.width() - textWidth - 8), 3),
                         fraction.toDouble());
        painter->save();
        painter->setPen(theme::mutedForeground);
        // The share is cut, not rounded, so 0.996 reads 99 % and not 100 % before the target is
        // reached.
        painter->drawText(QRect(cell.right() - textWidth, cell.top(), textWidth, cell.height()),
                          Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(int(fraction.toDouble() * 100)) + " %");
        painter->restore();
    }
};

// A row of the totals: the item's name, its words and characters and, with a target, the target
// and the bar.
template <typename Total>
void fillRow(QTreeWidgetItem* item, const Total& total, std::int64_t target)
{
    item->setText(NameColumn, QString::fromStdString(total.name));
    const std::pair<int, std::int64_t> figures[] = {
        {WordsColumn, total.words},
        {CharactersColumn, total.characters},
        {WithoutSpacesColumn, total.charactersWithoutSpaces}};
    for (const auto& [column, figure] : figures) {
        item->setText(column, QString::number(figure));
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Leaving the role unset is what tells ProgressDelegate that there is no target.
    if (target <= 0)
        return;
    item->setText(TargetColumn, QString::number(target));
    item->setTextAlignment(TargetColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(ProgressColumn, kProgressRole, progressFraction(total.words, target));
}

} // namespace

// One figure at the top: its name, the value, a line more about it when there is one, and a
// bar when it has a goal.
class StatTile : public QWidget
{
public:
    explicit StatTile(const QString& name)
        : m_value(new QLabel), m_detail(new QLabel), m_bar(new BarLine)
    {
        setObjectName("statisticsTile");
        // A QWidget subclass draws a style sheet background only with this attribute.
        setAttribute(Qt::WA_StyledBackground);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(6);
        auto* title = new QLabel(name);
        title->setObjectName("statisticsTileName");
        m_value->setObjectName("statisticsTileValue");
        m_detail->setObjectName("statisticsTileName");
        m_detail->setWordWrap(true);
        m_detail->hide();
        layout->addWidget(title);
        layout->addWidget(m_value);
        layout->addWidget(m_detail);
        layout->addWidget(m_bar);
    }

    // Hides QWidget::show for calls on a StatTile: this one sets the value and does not change
    // visibility. Leaving out the fraction removes a bar set earlier.
    void show(const QString& value, std::optional<double> fraction = std::nullopt)
    {
        m_value->setText(value);
        m_bar->setFraction(fraction);
    }
    // An empty text hides the line, so it takes no room in the tile.
    void setDetail(const QString& detail)
    {
        m_detail->setText(detail);
        m_detail->setVisible(!detail.isEmpty());
    }
    QString value() const { return m_value->text(); }
    QString detail() const { return m_detail->text(); }

private:
    QLabel* m_value;
    QLabel* m_detail;
    BarLine* m_bar;
};

StatisticsView::StatisticsView(QWidget* window)
    : ModalOverlay(window), m_recent(new DayChart(DayChart::Labels::Weekly)),
      m_year(new DayChart(DayChart::Labels::Monthly)), m_totals(new QTreeWidget)
{
    setAccessibleName("Statistics");
    setAccessibleDescription("Words written per day, and the totals of the workspace");
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QPushButton* close = addHeader(layout, new QLabel("Statistics"));

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(20, 16, 20, 20);
    body->setSpacing(10);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    // The order matters, because showStatistics and totalCharactersText reach the tiles by
    // position: 0 is today, 1 the session, 2 the streak and 3 the total.
    for (const char* name : {"Today", "This session", "Streak", "Total"}) {
        m_tiles.push_back(new StatTile(name));
        tiles->addWidget(m_tiles.back(), 1);
    }
    body->addLayout(tiles);
    body->addSpacing(6);
    body->addWidget(heading("Last 30 days"));
    m_recent->setFixedHeight(kChartHeight);
    body->addWidget(m_recent);
    body->addWidget(heading("Last year"));
    m_year->setFixedHeight(kChartHeight);
    body->addWidget(m_year);
    body->addSpacing(6);
    body->addWidget(heading("Series, books and chapters"));

    m_totals->setObjectName("statisticsTree");
    m_totals->setColumnCount(6);
    m_totals->setHeaderLabels(
        {"Name", "Words", "Characters", "Without spaces", "Target", "Progress"});
    m_totals->setItemDelegateForColumn(ProgressColumn, new ProgressDelegate(m_totals));
    m_totals->setRootIsDecorated(true);
    // Lets fitTotals take the height of the first row for the others.
    m_totals->setUniformRowHeights(true);
    m_totals->setFrameShape(QFrame::NoFrame);
    m_totals->setSelectionMode(QAbstractItemView::NoSelection);
    m_totals->setFocusPolicy(Qt::NoFocus);
    m_totals->header()->setStretchLastSection(false);
    m_totals->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column : {WordsColumn, CharactersColumn, WithoutSpacesColumn, TargetColumn})
        m_totals->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_totals->header()->setSectionResizeMode(ProgressColumn, QHeaderView::Fixed);
    m_totals->header()->resizeSection(ProgressColumn, 180);
    // The tree shows all its rows; the view scrolls as a whole.
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body->addWidget(m_totals);
    body->addStretch();
    // Expanding a series arrives here too; it has no chapter index, so just the height is fitted.
    connect(m_totals, &QTreeWidget::itemExpanded, this, &StatisticsView::fillChapters);
    // Collapsing removes rows from sight, and without this the tree would keep an empty space
    // below.
    connect(m_totals, &QTreeWidget::itemCollapsed, this, &StatisticsView::fitTotals);

    auto* scroll = new QScrollArea;
    scroll->setObjectName("settingsScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    connect(close, &QPushButton::clicked, this, &StatisticsView::dismissed);
    connect(this, &ModalOverlay::escapePressed, this, &StatisticsView::dismissed);
    connect(this, &ModalOverlay::backdropClicked, this, &StatisticsView::dismissed);
}

void StatisticsView::showStatistics(const WritingStatistics& statistics)
{
    const GoalProgress& today = statistics.todayProgress;
    const GoalProgress& session = statistics.sessionProgress;
    // No goal gives no fraction at all, which hides the bar, whereas a fraction of 0 stands for a
    // goal not yet begun.
    const auto fraction = [](const GoalProgress& progress) -> std::optional<double> {
        if (progress.goal <= 0)
            return std::nullopt;
        return progressFraction(progress.words, progress.goal);
    };
    m_tiles[0]->show(progressText(today), fraction(today));
    m_tiles[1]->show(progressText(session), fraction(session));
    // A streak is shown only while a daily goal is set, as a plain number of days without a bar.
    m_tiles[2]->show(statistics.goals.daily > 0 ? QString::number(statistics.streak) +
                                                      (statistics.streak == 1 ? " day" : " days")
                                                : QStringLiteral("No daily goal"));
    m_tiles[3]->show(words(statistics.totals.words));
    m_tiles[3]->setDetail(
        characters(statistics.totals.characters, statistics.totals.charactersWithoutSpaces));

    // Both charts measure past days against this one goal, so changing it recolours earlier days
    // as well.
    const std::int64_t goal = statistics.goals.daily;
    m_recent->setDays(store::wordsPerDay(statistics.days, statistics.today, kRecentDays),
                      statistics.today, goal);
    m_year->setDays(store::wordsPerDay(statistics.days, statistics.today, kYearDays),
                    statistics.today, goal);
    showTotals(statistics.totals);
    open();
}

void StatisticsView::showTotals(const store::WorkspaceTotals& totals)
{
    // The rows and the chapter lists are cleared together, since book rows hold indexes into the
    // lists.
    m_totals->clear();
    m_bookChapters.clear();
    QList<QTreeWidgetItem*> top;
    for (const store::SeriesTotal& series : totals.series) {
        auto* seriesItem = new QTreeWidgetItem;
        fillRow(seriesItem, series, 0);
        for (const store::BookTotal& book : series.books) {
            auto* bookItem = new QTreeWidgetItem(seriesItem);
            fillRow(bookItem, book, book.target);
            if (!book.chapters.empty()) {
                // The size before the list is added is the index it will have: the first book with
                // chapters gets 0, the next 1. Books without chapters get none and use up no
                // number.
                bookItem->setData(NameColumn, kBookIndexRole, int(m_bookChapters.size()));
                // The book has no child rows yet, so the arrow must be asked for, or the user
                // could not expand it.
                bookItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                m_bookChapters.push_back(book.chapters);
            }
        }
        top << seriesItem;
    }
    m_totals->addTopLevelItems(top);
    // Expanding works only for items already in a tree, so it waits until the top level items are
    // added.
    for (QTreeWidgetItem* series : top)
        series->setExpanded(true);
    fitTotals();
}

// indexBelow steps through the rows as displayed, so the children of a collapsed item are not
// counted. Ten rows of 24 give 240, plus the header and 4.
void StatisticsView::fitTotals()
{
    int rows = 0;
    for (QModelIndex row = m_totals->model()->index(0, 0); row.isValid();
         row = m_totals->indexBelow(row))
        ++rows;
    // An empty tree has no first row and reports a negative height, for which 24 steps in.
    const int rowHeight = std::max(24, m_totals->sizeHintForRow(0));
    m_totals->setFixedHeight(m_totals->header()->sizeHint().height() + rows * rowHeight + 4);
}

// Adds the chapters the first time a book is expanded; afterwards the child count is no longer 0,
// so opening it again adds no duplicates.
void StatisticsView::fillChapters(QTreeWidgetItem* book)
{
    const QVariant index = book->data(NameColumn, kBookIndexRole);
    if (index.isValid() && book->childCount() == 0) {
        for (const store::ChapterTotal& chapter : m_bookChapters[std::size_t(index.toInt())])
            fillRow(new QTreeWidgetItem(book), chapter, chapter.target);
    }
    // Runs in either case, because the expanded rows take up height whether they are new or not.
    fitTotals();
}

QStringList StatisticsView::tileTexts() const
{
    QStringList texts;
    for (const StatTile* tile : m_tiles)
        texts << tile->value();
    return texts;
}

QString StatisticsView::totalCharactersText() const
{
    // The character counts are the detail line of the total tile, and empty until showStatistics
    // has run.
    return m_tiles[3]->detail();
}

void StatisticsView::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    // In a window of 800 by 600 the panel becomes 768 by 552; in a large one it stops at 880 by
    // 680.
    panel()->setFixedSize(std::min(kMaxWidth, width() - 32), std::min(kMaxHeight, height() - 48));
}

} // namespace fenn::shell
