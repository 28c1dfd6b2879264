#pragma once

#include <QWidget>

namespace fenn::shell {

// Short success notices at the bottom centre of the window: each shown for 4 seconds, at most
// three at a time (the oldest goes first). "Saved" uses the window background as its fill.
// Above them, one lasting warning stays until it is replaced or cleared (text not saved yet).
class Notices : public QWidget
{
    Q_OBJECT
public:
    enum class Fill { Popover, WindowBackground };
    static constexpr int kDurationMs = 4000;
    static constexpr int kMaxShown = 3;

    explicit Notices(QWidget* window);

    void show(const QString& text, Fill fill = Fill::Popover);
    // Shows `text` as the lasting warning, replacing the one shown; an empty text clears it.
    void setWarning(const QString& text);
    QString warningText() const;
    QStringList shownTexts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A notice added or gone changes the layout's size: the stack is placed again, so that no
    // notice is drawn clipped.
    bool event(QEvent* event) override;

private:
    void place();

    QWidget* m_warning = nullptr;
};

} // namespace fenn::shell
