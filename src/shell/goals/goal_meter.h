#pragma once

#include <QWidget>
#include <cstdint>

namespace fenn::shell {

// One line of status text with a thin progress bar before it: words against a goal ("312 / 1000
// today"). Without a goal the bar is left out and the words stand alone ("312 today").
class GoalMeter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarWidth = 48;
    static constexpr int kBarHeight = 3;

    explicit GoalMeter(const QString& suffix, QWidget* parent = nullptr);

    void setProgress(std::int64_t words, std::int64_t goal);
    QString text() const { return m_text; }
    // How much of the goal is met, 0 to 1 (0 without a goal).
    double fraction() const { return m_fraction; }
    bool hasGoal() const { return m_hasGoal; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_suffix;
    QString m_text;
    double m_fraction = 0;
    bool m_hasGoal = false;
};

} // namespace fenn::shell
