#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

class QPushButton;

namespace fenn::shell {

// Short notices at the bottom centre of the window, at most three at a time (the oldest goes
// first): successes for 4 seconds ("Saved" uses the window background as its fill), failures in
// the warning look for 8 seconds, long enough to read a file name and a reason. Above them, one
// lasting warning stays until it is replaced or cleared (text not saved yet). One notice at a time
// can carry an "Undo" button, for 8 seconds too: long enough to reach for it.
class Notices : public QWidget
{
    Q_OBJECT
public:
    enum class Fill { Popover, WindowBackground };
    static constexpr int kDurationMs = 4000;
    static constexpr int kFailureDurationMs = 8000;
    static constexpr int kUndoableDurationMs = 8000;
    static constexpr int kMaxShown = 3;

    explicit Notices(QWidget* window);

    void show(const QString& text, Fill fill = Fill::Popover);
    void showFailure(const QString& text);
    // A success notice with an "Undo" button, which emits undoRequested(); it replaces the one
    // shown before.
    void showUndoable(const QString& text);
    bool undoableShown() const { return !m_undoable.isNull(); }
    void dismissUndoable();
    QPushButton* undoButton() const;
    // Shows `text` as the lasting warning, replacing the one shown; an empty text clears it.
    void setWarning(const QString& text);
    // Where the notices stand, in the window's coordinates: centred above its bottom edge, 16 px
    // up (the page above the status bar). Until it is given, the whole window with 24 px free.
    void setArea(const QRect& area);
    QString warningText() const;
    QStringList shownTexts() const;
    QStringList shownFailures() const;

signals:
    void undoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A notice added or gone changes the layout's size: the stack is placed again, so that no
    // notice is drawn clipped.
    bool event(QEvent* event) override;

private:
    void add(QWidget* notice, int durationMs);
    void place();
    // Clicks go through the notices to the page, except while one has a button.
    void passClicksThrough();

    QWidget* m_warning = nullptr;
    QPointer<QWidget> m_undoable;
    std::optional<QRect> m_area;
};

} // namespace fenn::shell
