#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

namespace fenn::shell {

// The ivory manuscript page: the chapter title at 36 px over a rule (wide layout only), the find
// bar while it is open, then the editor, which fills the rest, or in its place the compare view
// while one is shown. Text on
// it is near-black in "Times New Roman", Times, serif. A long title wraps within the page to two
// lines and is cut with "…" after that (the whole title is then its tool tip). The editor's text
// starts on the title's left edge: the editor stands out by its document margin.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setEditor(QTextEdit* editor);
    void setFindBar(QWidget* bar);
    void setCompareView(QWidget* view);
    void showCompareView(bool shown);
    bool compareViewShown() const;
    void setTitle(const QString& title);
    QString title() const;
    // The title as shown: its lines joined by line feeds.
    QString shownTitle() const;
    QLabel* titleLabel() const { return m_title; }
    QWidget* rule() const { return m_rule; }
    void setCompact(bool compact, int horizontalInset, int topInset);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTitle();
    QVBoxLayout* m_layout;
    QStackedWidget* m_content;
    QWidget* m_editor = nullptr;
    QWidget* m_compareView = nullptr;
    QWidget* m_titleBlock;
    QLabel* m_title;
    QWidget* m_rule;
    QString m_fullTitle;
    int m_textMargin = 0; // the editor's document margin
    bool m_compact = false;
};

// `title` broken into at most `maxLines` lines of at most `width` pixels in `font`, at word
// boundaries (a word longer than a line is broken anywhere); what does not fit ends the last line
// with "…". The lines joined by line feeds.
QString fittedTitle(const QString& title, const QFont& font, int width, int maxLines);

// The page's typeface: "Times New Roman", then Times, then any serif face.
QFont pageFont();

} // namespace fenn::shell
