#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace fenn::shell {

// The ivory manuscript page: the chapter title at 36 px over a rule (wide layout only), then
// the editor, which fills the rest, or in its place the compare view while one is shown. Text on
// it is near-black in "Times New Roman", Times, serif.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setEditor(QWidget* editor);
    void setCompareView(QWidget* view);
    void showCompareView(bool shown);
    bool compareViewShown() const;
    void setTitle(const QString& title);
    QString title() const;
    void setCompact(bool compact, int horizontalInset, int topInset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QStackedWidget* m_content;
    QWidget* m_editor = nullptr;
    QWidget* m_compareView = nullptr;
    QWidget* m_titleBlock;
    QLabel* m_title;
    bool m_compact = false;
};

// The page's typeface: "Times New Roman", then Times, then any serif face.
QFont pageFont();

} // namespace fenn::shell
