#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace fenn::shell {

// A layer over the whole window: a black backdrop at 50 % with one centred panel on it. It
// follows its parent's size, takes the keyboard focus while shown and reports Escape and clicks
// on the backdrop; whether they close it is the owner's decision.
class ModalOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ModalOverlay(QWidget* window);

    // The panel that holds the dialog's content (object name "dialogPanel").
    QWidget* panel() const { return m_panel; }

    // Shows the overlay above every other layer of the window.
    void open();

    // The dialog's button row, right-aligned: an outline "Cancel" and the primary button.
    struct Buttons
    {
        QPushButton* cancel;
        QPushButton* primary;
    };
    static Buttons addButtonRow(QBoxLayout* layout, const QString& primaryText, int topMargin);
    // The dialog's header bar across the panel's top: `title` on the left, a close button (×)
    // on the right, which is returned.
    static QPushButton* addHeader(QBoxLayout* layout, QLabel* title);

protected:
    // Holds the panel's top edge `top` pixels below the overlay's, instead of centring it, so
    // that a panel whose height changes (a list that filters) keeps its place.
    void anchorPanelTop(int top);

signals:
    void escapePressed();
    void backdropClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followParent();
    QWidget* m_panel;
};

} // namespace fenn::shell
