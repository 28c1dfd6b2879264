#pragma once

#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

class QAbstractScrollArea;

namespace fenn::editor {

// The editor's quiet vertical scrollbar and the scrolling state behind it. The state is on while
// the writer scrolls (every scroll not marked as the editor's own restarts a 150 ms timer that
// turns it off); while it is on, the scrollbar's thumb shows and the caret is not drawn.
class ScrollIndicator : public QObject
{
    Q_OBJECT
public:
    explicit ScrollIndicator(QAbstractScrollArea& area);
    ~ScrollIndicator() override;

    bool isScrolling() const { return m_scrolling; }
    // Scrolls the editor makes to centre the caret carry this mark and leave the state alone.
    void setOwnScroll(bool own) { m_ownScroll = own; }
    bool isOwnScroll() const { return m_ownScroll; }

signals:
    void scrollingChanged(bool scrolling);

private:
    void onScrolled();
    void setScrolling(bool scrolling);

    QPointer<QScrollBar> m_bar;
    QTimer m_end;
    bool m_scrolling = false;
    bool m_ownScroll = false;
};

} // namespace fenn::editor
