#pragma once

#include <QDate>
#include <QWidget>
#include <cstdint>
#include <vector>

class QBarSet;
class QCategoryAxis;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace fenn::shell {

// Words per day as a bar chart (Qt Charts) in the dark look: one bar per day, the oldest on the
// left, days that met the daily goal in the primary colour and the others in a fainter tone, the
// goal as a dashed line. The chart is built once; showing other days only changes its values.
// Only the shell links Qt Charts: this header names none of its classes' insides.
class DayChart : public QWidget
{
    Q_OBJECT
public:
    // How the days are named under the chart: every seventh day back from the last ("3 Mar"), or
    // the first day of each month ("Mar").
    enum class Labels { Weekly, Monthly };

    explicit DayChart(Labels labels, QWidget* parent = nullptr);

    // `words` of the days ending with `last`, the oldest first; a goal of 0 is none.
    void setDays(const std::vector<std::int64_t>& words, QDate last, std::int64_t goal);

    // The chart's values as shown, for tests: each day's words, the part drawn as meeting the goal.
    std::vector<std::int64_t> shownWords() const;
    std::vector<std::int64_t> shownGoalMet() const;
    QStringList shownLabels() const;

private:
    void setLabels(QDate first, int days);

    Labels m_labels;
    QChartView* m_view;
    QBarSet* m_met;
    QBarSet* m_short;
    QLineSeries* m_goal;
    QCategoryAxis* m_days;
    QValueAxis* m_words;
};

} // namespace fenn::shell
