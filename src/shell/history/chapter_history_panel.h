#pragma once

#include "host/result.h"
#include "workspace/chapter_history.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;
class QVariantAnimation;

namespace fenn::store {
class Store;
}

namespace fenn::shell {

// The saved versions of the selected chapter, newest first, in a panel that slides in from the
// right over a dimmed backdrop. Selecting a version asks for it to be compared with the current
// text (`compareRequested`). A version is put back after a second confirming click: the
// editor's text is saved first (`saveOpenChapter`; when that fails nothing is restored), the
// chapter's current content is kept as a snapshot of its own and replaced, and `onRestore`
// reloads the editor. A version whose text cannot be read is listed but can be neither compared
// nor restored. It closes by its close button, Escape, a click on the backdrop, or after a
// successful restore.
class ChapterHistoryPanel : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // `clock` gives "now" for the relative times (tests pass a fixed one).
    ChapterHistoryPanel(QWidget* window, store::Store& store,
                        std::function<VoidResult()> saveOpenChapter,
                        std::function<void()> onRestore,
                        Clock clock = &QDateTime::currentDateTimeUtc);

    // The selected chapter; refetches the list when open and all three slugs are set.
    void setChapter(const std::string& seriesSlug, const std::string& bookSlug,
                    const std::string& chapterSlug);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    const std::vector<workspace::HistoryEntry>& entries() const { return m_entries; }
    std::optional<std::int64_t> pendingRestore() const { return m_pending; }
    // The two steps of a restore, as the row buttons run them.
    void askRestore(std::int64_t id);
    void cancelRestore();
    void confirmRestore();
    // Restores the version at once (the compare view's Restore); whether it was restored.
    bool restore(std::int64_t id);

signals:
    void openChanged(bool open);
    void compareRequested(const fenn::workspace::HistoryEntry& entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fetch();
    void rebuildRows();
    void placePanel(double reveal);

    store::Store& m_store;
    std::function<VoidResult()> m_saveOpenChapter;
    std::function<void()> m_onRestore;
    Clock m_clock;
    std::string m_seriesSlug, m_bookSlug, m_chapterSlug;
    bool m_open = false;
    bool m_restoring = false;
    std::optional<std::int64_t> m_pending;
    std::vector<workspace::HistoryEntry> m_entries;
    QWidget* m_panel;
    QVBoxLayout* m_rows;
    QVariantAnimation* m_slide;
    double m_reveal = 0;
};

} // namespace fenn::shell
