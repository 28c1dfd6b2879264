#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace fenn::shell {

class GoalMeter;
class IconButton;

// "1 word", "0 words", "1234 words": plain digits.
QString wordCountText(int count);
// "5230 characters, 4310 without spaces": what the word count's tool tip adds.
QString characterCountText(std::int64_t characters, std::int64_t withoutSpaces);

// The line under the page: sidebar toggle (whenever the sidebar is not shown), breadcrumb,
// "Bold"/"Italic" toggles with the insert menu, today's words against the daily goal, and the
// word count. In the compact layout only the toggle, the chapter name and the word count are
// shown. A breadcrumb longer than its room
// is cut with "…", clear of the toggles; the bar keeps one height whatever it shows.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setBreadcrumb(const QString& breadcrumb, const QString& chapterName);
    // The chapter's words, and its characters in the word count's tool tip.
    void setWordCount(int count, std::int64_t characters = 0, std::int64_t withoutSpaces = 0);
    // Today's words against the daily goal (0: none), and what the meter's tool tip tells.
    void setToday(std::int64_t words, std::int64_t goal, const QString& details);
    void setFormat(bool bold, bool italic);
    void setCompact(bool compact);
    void setSidebarToggleVisible(bool visible);

    QString wordCountLabel() const;
    QString wordCountToolTip() const;
    // The breadcrumb (or chapter name) as shown, cut to its room.
    QString shownBreadcrumb() const;
    QLabel* breadcrumbLabel() const { return m_breadcrumb; }
    QWidget* sidebarToggle() const;
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* insertButton() const { return m_insert; }
    GoalMeter* todayMeter() const { return m_today; }

signals:
    void toggleBold();
    void toggleItalic();
    void insertHeading();
    void insertSceneBreak();
    void commandMenuRequested();
    void toggleSidebar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyCompact();
    void fitBreadcrumb();
    IconButton* m_sidebarToggle;
    QLabel* m_breadcrumb;
    QWidget* m_formatControls;
    QToolButton* m_bold;
    QToolButton* m_italic;
    QToolButton* m_insert;
    QWidget* m_counts;
    GoalMeter* m_today;
    QLabel* m_words;
    QString m_breadcrumbText;
    QString m_chapterName;
    bool m_compact = false;
    bool m_sidebarToggleWanted = false;
};

} // namespace fenn::shell
