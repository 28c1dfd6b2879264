/*
 * Offers the ways to start: a new workspace, an existing one or a backup. Each button only emits
 * its signal, and the owner reports a failed attempt back through setFailure(). The two main
 * buttons sit side by side or stacked depending on the overlay's width, which arrangeButtons()
 * checks at construction and on each resize.
 */
#include "welcome_dialog.h"

#include "shell/widgets/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace fenn::shell {

namespace {
// Compared with the width of the whole overlay, not of the panel.
constexpr int kNarrowWidth = 640;
constexpr int kPanelMaxWidth = 384; // 24 rem
} // namespace

WelcomeDialog::WelcomeDialog(QWidget* window)
    : ModalOverlay(window), m_buttons(new QBoxLayout(QBoxLayout::LeftToRight)),
      m_failure(new QLabel)
{
    // A maximum and not a fixed width, so the panel can shrink in a narrow window.
    panel()->setMaximumWidth(kPanelMaxWidth);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    auto* title = new QLabel("Fenn Orra");
    title->setObjectName("welcomeTitle");
    title->setStyleSheet("color: rgba(255, 255, 255, 0.9); font-size: 18px; font-weight: 600;");
    title->setAlignment(Qt::AlignCenter);
    auto* description = new QLabel("Create a new workspace or open an existing one.");
    description->setObjectName("dialogText");
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(description);
    m_failure->setObjectName("welcomeFailure");
    // Without this, Qt would guess the format, and a message containing something like "<b>" could
    // be shown as markup.
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; padding-top: 8px;")
                                 .arg(theme::css(theme::destructiveText)));
    // While hidden it takes no room in the layout; setFailure() brings it out.
    m_failure->hide();
    layout->addWidget(m_failure);

    auto* open = new QPushButton("Open Existing");
    open->setObjectName("outlineButton");
    auto* create = new QPushButton("New Workspace");
    create->setObjectName("primaryButton");
    m_buttons->setSpacing(12);
    m_buttons->setContentsMargins(0, 16, 0, 0);
    m_buttons->addWidget(open);
    m_buttons->addWidget(create);
    layout->addLayout(m_buttons);
    auto* restore = new QPushButton(tr("Restore from Backup\u2026"));
    restore->setObjectName("quietButton");
    restore->setCursor(Qt::PointingHandCursor);
    layout->addWidget(restore, 0, Qt::AlignCenter);

    connect(restore, &QPushButton::clicked, this, &WelcomeDialog::restoreRequested);
    connect(open, &QPushButton::clicked, this, &WelcomeDialog::openExistingRequested);
    connect(create, &QPushButton::clicked, this, &WelcomeDialog::newWorkspaceRequested);
    // The base constructor has already fitted the overlay to the window, so the width can be used
    // for the first arrangement.
    arrangeButtons();
}

// An empty text clears the message and hides its line.
void WelcomeDialog::setFailure(const QString& text)
{
    m_failure->setText(text);
    m_failure->setVisible(!text.isEmpty());
}

QString WelcomeDialog::failure() const
{
    return m_failure->text();
}

void WelcomeDialog::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    // width() already gives the new size at this point.
    arrangeButtons();
}

void WelcomeDialog::arrangeButtons()
{
    const bool narrow = width() < kNarrowWidth;
    // At 639 pixels the buttons are stacked, at 640 they stand in a row. "Open Existing" was added
    // first, so stacking from the bottom puts "New Workspace" on top.
    m_buttons->setDirection(narrow ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    m_buttons->setAlignment(Qt::AlignCenter);
}

} // namespace fenn::shell
