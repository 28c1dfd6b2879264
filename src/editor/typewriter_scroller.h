#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantAnimation>

namespace fenn::editor {

class ChapterEditor;
class ScrollIndicator;
class SettingsModel;
struct AppSettings;

// Moves the editor's scroll area while the writer works. On the display frame after every update
// (a change of the document or the selection) it centres the caret in typewriter mode (gliding
// after typing, jumping otherwise) or, in normal mode after typing, keeps the caret two lines
// away from the top and bottom edges. In typewriter mode the area also gets half a window of
// empty space above the first line and below the last, so both ends can reach the middle.
class TypewriterScroller : public QObject
{
    Q_OBJECT
public:
    TypewriterScroller(ChapterEditor& editor, SettingsModel& settings, ScrollIndicator& indicator);
    ~TypewriterScroller() override;

    // Whether the latest input inserted or deleted text (new paragraphs and line breaks aside)
    // and no adjustment has consumed it yet.
    bool isTyping() const { return m_typing; }
    bool isAdjustmentPending() const { return m_nextFrame.isActive(); }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    // Runs the pending adjustment now instead of on the next frame.
    void adjustNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSettingsChanged(const AppSettings& previous);
    void scheduleAdjustment();
    void adjust();
    void scrollBy(double offset, bool animated);
    void applyPadding();

    ChapterEditor& m_editor;
    SettingsModel& m_settings;
    ScrollIndicator& m_indicator;
    QTimer m_nextFrame;
    QTimer m_clearOwnScroll;
    QVariantAnimation m_animation;
    bool m_typing = false;
    bool m_settingRange = false;
};

} // namespace fenn::editor
