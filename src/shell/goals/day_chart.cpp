/*
 * Draws words per day as stacked bars with a goal line over a shared pair of axes. The constructor
 * builds the chart once, and setDays then replaces the values, the ranges and the labels together.
 * A day's position in the vector is its x value throughout, for bars, labels and goal line alike.
 * Each day's words go into one of two bar sets, by whether the goal was reached, with a zero in
 * the other; the shown functions read the values back from those sets.
 */
#include "day_chart.h"

#include "shell/widgets/theme.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace fenn::shell {

namespace {

// Bars fainter than the goal's colour for days short of it.
QColor shortOfGoal()
{
    QColor colour = theme::primary;
    colour.setAlpha(110);
    return colour;
}

void styleAxis(QAbstractAxis& axis)
{
    QFont labels = axis.labelsFont();
    labels.setPixelSize(11);
    axis.setLabelsFont(labels);
    axis.setLabelsColor(theme::mutedForeground);
    axis.setLinePen(QPen(theme::border, 1));
    axis.setGridLinePen(QPen(QColor(255, 255, 255, 18), 1));
}

} // namespace

// The parts are created without parents and handed on: the bar sets to the series, series and axes
// to the chart, the chart to its view, and the view to this widget through the layout.
DayChart::DayChart(Labels labels, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_view(new QChartView), m_met(new QBarSet("Goal met")),
      m_short(new QBarSet("Words")), m_goal(new QLineSeries), m_days(new QCategoryAxis),
      m_words(new QValueAxis)
{
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    // Room on the right for the last day's label, which stands at its bar.
    chart->setMargins(QMargins(0, 4, 20, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);

    m_met->setColor(theme::primary);
    m_met->setBorderColor(Qt::transparent);
    m_short->setColor(shortOfGoal());
    m_short->setBorderColor(Qt::transparent);
    // Stacking puts both sets in the same place. As one of them is zero for each day, the bar seen
    // is a single one in the colour of its set.
    auto* bars = new QStackedBarSeries;
    bars->append(m_met);
    bars->append(m_short);
    // A year's days leave a bar a pixel or two wide: no gaps between them.
    bars->setBarWidth(labels == Labels::Monthly ? 1.0 : 0.7);
    chart->addSeries(bars);
    QPen dashed(theme::mutedForeground, 1, Qt::DashLine);
    m_goal->setPen(dashed);
    chart->addSeries(m_goal);

    styleAxis(*m_days);
    m_days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_days->setGridLineVisible(false);
    styleAxis(*m_words);
    m_words->setLabelFormat("%d");
    m_words->setTickCount(3);
    m_words->setLineVisible(false);
    chart->addAxis(m_days, Qt::AlignBottom);
    chart->addAxis(m_words, Qt::AlignLeft);
    // A series can be attached to an axis only once both are in the chart, so this follows
    // addSeries and addAxis.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{bars, m_goal}) {
        series->attachAxis(m_days);
        series->attachAxis(m_words);
    }

    m_view->setChart(chart);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::transparent);
    m_view->setStyleSheet("background: transparent;");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// With a goal of 1000, the days 500, 1200 and 800 become 0, 1200, 0 in the met set and 500, 0, 800
// in the other. Reaching the goal exactly counts as met, and without a goal no day does.
void DayChart::setDays(const std::vector<std::int64_t>& words, QDate last, std::int64_t goal)
{
    QList<qreal> met;
    QList<qreal> shortOf;
    std::int64_t most = 0;
    for (const std::int64_t day : words) {
        const bool reached = goal > 0 && day >= goal;
        met << qreal(reached ? day : 0);
        shortOf << qreal(reached ? 0 : day);
        most = std::max(most, day);
    }
    m_met->remove(0, m_met->count());
    m_met->append(met);
    m_short->remove(0, m_short->count());
    m_short->append(shortOf);

    const int days = int(words.size());
    // A bar is centred on its index, so half a unit at each end keeps the outer bars whole: 30
    // days run from -0.5 to 29.5.
    m_days->setRange(-0.5, days - 0.5);
    // The first day is counted back from the last: 30 days ending on 30 June start on 1 June.
    setLabels(last.addDays(1 - days), days);
    m_goal->clear();
    if (goal > 0)
        *m_goal << QPointF(-0.5, qreal(goal)) << QPointF(days - 0.5, qreal(goal));
    m_goal->setVisible(goal > 0);
    // Room above the tallest bar and the goal line; a chart of empty days still has a scale.
    m_words->setRange(0, qreal(std::max<std::int64_t>({most, goal, 100})) * 1.1);
    // With no words and no goal the range is 0 to 110 before this rounds it.
    m_words->applyNiceNumbers();
}

void DayChart::setLabels(QDate first, int days)
{
    // The list is a copy, so labels can be removed from the axis while going through it.
    for (const QString& label : m_days->categoriesLabels())
        m_days->remove(label);
    m_days->setStartValue(-0.5);
    // The C locale gives English month names whatever the system's language is.
    const QLocale locale = QLocale::c();
    // Each label stands at the bar of its day: a label "on value" sits at its range's end.
    for (int index = 0; index < days; ++index) {
        const QDate day = first.addDays(index);
        // Counts from the last day, so that one always has a label: for 30 days the indexes are 1,
        // 8, 15, 22 and 29.
        if (m_labels == Labels::Weekly && (days - 1 - index) % 7 == 0)
            m_days->append(locale.toString(day, "d MMM"), index);
        else if (m_labels == Labels::Monthly && day.day() == 1)
            m_days->append(locale.toString(day, "MMM"), index);
    }
}

// One of the two parts is zero, so their sum is the day's words.
std::vector<std::int64_t> DayChart::shownWords() const
{
    std::vector<std::int64_t> words;
    for (int i = 0; i < m_met->count(); ++i)
        words.push_back(std::int64_t(m_met->at(i) + m_short->at(i)));
    return words;
}

// Days short of the goal are returned as 0 and keep their place in the list.
std::vector<std::int64_t> DayChart::shownGoalMet() const
{
    std::vector<std::int64_t> words;
    for (int i = 0; i < m_met->count(); ++i)
        words.push_back(std::int64_t(m_met->at(i)));
    return words;
}

QStringList DayChart::shownLabels() const
{
    return m_days->categoriesLabels();
}

} // namespace fenn::shell
