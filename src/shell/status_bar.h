#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace fenn::shell {

class IconButton;

// "1 word", "0 words", "1234 words": plain digits.
QString wordCountText(int count);

// The line under the page: sidebar toggle (only while the docked sidebar is collapsed),
// breadcrumb, "Bold"/"Italic" toggles with the insert menu, and the word count. In the compact
// layout only the chapter name and the word count are shown.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setBreadcrumb(const QString& breadcrumb, const QString& chapterName);
    void setWordCount(int count);
    void setFormat(bool bold, bool italic);
    void setCompact(bool compact);
    void setSidebarToggleVisible(bool visible);

    QString wordCountLabel() const;
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* insertButton() const { return m_insert; }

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
    IconButton* m_sidebarToggle;
    QLabel* m_breadcrumb;
    QWidget* m_formatControls;
    QToolButton* m_bold;
    QToolButton* m_italic;
    QToolButton* m_insert;
    QLabel* m_words;
    QString m_breadcrumbText;
    QString m_chapterName;
    bool m_compact = false;
    bool m_sidebarToggleWanted = false;
};

} // namespace fenn::shell
