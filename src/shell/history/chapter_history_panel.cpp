/*
 * Lists a chapter's saved versions in a panel that slides in over the window, and restores one
 * after a second click. setChapter names the chapter and setOpen starts the slide; fetch fills
 * m_entries, from which rebuildRows makes the rows anew together with m_pending, the version asked
 * about, and m_restoring. Restoring goes from askRestore through confirmRestore to restore, which
 * saves the open text, changes the store and then calls m_onRestore. m_reveal, from 0 to 1, places
 * the panel and sets the strength of the backdrop.
 */
#include "chapter_history_panel.h"

#include "history_time.h"
#include "host/logging.h"
#include "shell/widgets/theme.h"
#include "store/chapter_history.h"
#include "workspace/chapter_history.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace fenn::shell {

namespace {

constexpr int kPanelWidth = 320; // 20 rem
constexpr int kSlideMs = 200;

QPushButton* smallButton(const QString& text, const char* role)
{
    auto* button = new QPushButton(text);
    button->setObjectName(role);
    button->setFixedHeight(28);
    return button;
}

} // namespace

ChapterHistoryPanel::ChapterHistoryPanel(QWidget* window, store::Store& store,
                                         std::function<VoidResult()> saveOpenChapter,
                                         std::function<void()> onRestore, Clock clock)
    : QWidget(window), m_store(store), m_saveOpenChapter(std::move(saveOpenChapter)),
      m_onRestore(std::move(onRestore)), m_clock(std::move(clock)), m_panel(new QWidget(this)),
      m_rows(new QVBoxLayout), m_slide(new QVariantAnimation(this))
{
    setAccessibleName("Restore Chapter");
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName("historyPanel");
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(4);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("\u25F7  Restore Chapter"));
    title->setObjectName("dialogTitle");
    titleRow->addWidget(title);
    titleRow->addStretch();
    auto* close = new QPushButton(QStringLiteral("\u00D7"));
    close->setObjectName("closeButton");
    close->setAccessibleName("Close");
    close->setFixedSize(24, 24);
    connect(close, &QPushButton::clicked, this, [this] { setOpen(false); });
    titleRow->addWidget(close);
    layout->addLayout(titleRow);
    auto* line = new QLabel("Select a saved version to restore.");
    line->setObjectName("dialogText");
    layout->addWidget(line);
    layout->addSpacing(12);

    auto* list = new QWidget;
    list->setObjectName("historyList");
    list->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("settingsScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    m_slide->setDuration(kSlideMs);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { placePanel(value.toDouble()); });
    // Hidden after the closing slide so the panel is seen leaving; finished comes after opening
    // too, hence the check.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });
    window->installEventFilter(this);
    setGeometry(window->rect());
    hide();
    rebuildRows();
}

void ChapterHistoryPanel::setChapter(const std::string& seriesSlug, const std::string& bookSlug,
                                     const std::string& chapterSlug)
{
    if (seriesSlug == m_seriesSlug && bookSlug == m_bookSlug && chapterSlug == m_chapterSlug)
        return;
    m_seriesSlug = seriesSlug;
    m_bookSlug = bookSlug;
    m_chapterSlug = chapterSlug;
    // While closed nothing is read; setOpen fetches on opening.
    if (m_open)
        fetch();
}

void ChapterHistoryPanel::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    // A question left open does not come back at the next opening.
    m_pending.reset();
    if (open) {
        fetch();
        // fetch can return before it makes rows, and old rows may still show the buttons of the
        // question just dropped.
        rebuildRows();
        setGeometry(parentWidget()->rect());
        show();
        raise();
        setFocus();
    }
    m_slide->stop();
    // Starts from where the panel is now: closing at 0.4 of the way in runs from 0.4 to 0 without
    // a jump.
    m_slide->setStartValue(m_reveal);
    m_slide->setEndValue(open ? 1.0 : 0.0);
    m_slide->start();
    emit openChanged(open);
}

void ChapterHistoryPanel::fetch()
{
    if (m_seriesSlug.empty() || m_bookSlug.empty() || m_chapterSlug.empty())
        return;
    auto listed = workspace::listChapterHistory(m_store, m_seriesSlug, m_bookSlug, m_chapterSlug);
    if (!listed) {
        host::reportActionFailure("history", "list", listed.error());
        return;
    }
    m_entries = std::move(*listed);
    rebuildRows();
}

void ChapterHistoryPanel::askRestore(std::int64_t id)
{
    m_pending = id;
    rebuildRows();
}

void ChapterHistoryPanel::cancelRestore()
{
    m_pending.reset();
    rebuildRows();
}

void ChapterHistoryPanel::confirmRestore()
{
    // m_restoring turns away a second confirmation while the first runs.
    if (!m_pending || m_restoring)
        return;
    m_restoring = true;
    rebuildRows();
    // Passed by value: restore closes the panel on success, which resets m_pending.
    restore(*m_pending);
    m_restoring = false;
    // After a failure the panel stays open and the row goes back to its single button.
    m_pending.reset();
    rebuildRows();
}

bool ChapterHistoryPanel::restore(std::int64_t id)
{
    // What the writer typed is stored first, so the snapshot the restore keeps holds it.
    const VoidResult saved = m_saveOpenChapter ? m_saveOpenChapter() : VoidResult();
    // If saving fails the store is left alone, and that error is the one reported. Without a save
    // callback the text counts as saved.
    const auto restored =
        saved ? store::restoreSnapshot(m_store, m_seriesSlug, m_bookSlug, m_chapterSlug, id)
              : saved;
    if (!restored) {
        host::reportActionFailure("history", "restore", restored.error());
        return false;
    }
    // The editor drops its document, pending automatic save included, and shows the restored
    // text.
    if (m_onRestore)
        m_onRestore();
    setOpen(false);
    return true;
}

void ChapterHistoryPanel::rebuildRows()
{
    // takeAt hands the item over, so it is deleted here. Its widget goes by deleteLater, because a
    // rebuild can start from the click of a button in one of these rows and that button must
    // outlive its signal.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (m_entries.empty()) {
        auto* empty = new QLabel("No saved versions yet.");
        empty->setObjectName("dialogText");
        empty->setAlignment(Qt::AlignCenter);
        m_rows->addWidget(empty);
        m_rows->addStretch();
        return;
    }
    const QLocale locale = QLocale::system();
    const QDateTime now = m_clock();
    for (const workspace::HistoryEntry& entry : m_entries) {
        auto* row = new QWidget;
        row->setObjectName("historyRow");
        row->setAttribute(Qt::WA_StyledBackground);
        row->setAttribute(Qt::WA_Hover);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 8, 8, 8);
        // The time and word count are one button that compares the version with the text.
        auto* select = new QPushButton;
        select->setObjectName("historyEntry");
        select->setCursor(Qt::PointingHandCursor);
        select->setEnabled(entry.readable);
        const QString time = relativeSnapshotTime(parseSavedAt(entry.savedAt), now, locale);
        select->setAccessibleName(QStringLiteral("Compare the version of %1").arg(time));
        // A version kept by a change of many chapters says so ("3m ago · Before replace").
        const QString shown = entry.label.empty() ? time
                                                  : time + QStringLiteral(" \u00B7 ") +
                                                        QString::fromStdString(entry.label);
        auto* texts = new QVBoxLayout(select);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        auto* when = new QLabel(shown);
        when->setObjectName("historyTime");
        auto* words = new QLabel(entry.readable ? snapshotWordCount(entry.wordCount, locale)
                                                : QStringLiteral("cannot be read"));
        words->setObjectName("historyWords");
        for (QLabel* label : {when, words}) {
            // The mouse goes straight to the button, as if the labels were not there.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(label);
        }
        // A push button takes its size from its own text, empty here, and not from a layout on it;
        // without this the two lines could be cut off.
        select->setMinimumHeight(texts->sizeHint().height());
        // Captures a copy, since the next fetch replaces m_entries.
        connect(select, &QPushButton::clicked, this,
                [this, entry] { emit compareRequested(entry); });
        rowLayout->addWidget(select, 1);
        const std::int64_t id = entry.id;
        // An empty m_pending equals no id, so without a question each row gets the single button.
        if (m_pending == id) {
            auto* cancel = smallButton("Cancel", "quietButton");
            auto* restore = smallButton("Restore", "destructiveButton");
            cancel->setEnabled(!m_restoring);
            restore->setEnabled(!m_restoring);
            connect(cancel, &QPushButton::clicked, this, &ChapterHistoryPanel::cancelRestore);
            connect(restore, &QPushButton::clicked, this, &ChapterHistoryPanel::confirmRestore);
            rowLayout->addWidget(cancel);
            rowLayout->addWidget(restore);
        } else {
            auto* ask = new QPushButton(QStringLiteral("\u21BA"));
            ask->setObjectName("stepButton");
            ask->setAccessibleName("Restore this version");
            ask->setFixedSize(28, 28);
            ask->setEnabled(entry.readable);
            connect(ask, &QPushButton::clicked, this, [this, id] { askRestore(id); });
            rowLayout->addWidget(ask);
        }
        m_rows->addWidget(row);
    }
    // Takes up the spare height, so few rows stay together at the top.
    m_rows->addStretch();
}

// Moves the panel by the revealed share of its width. In a window 1000 wide, reveal 0 puts its
// left edge at 1000, just out of sight, 0.5 at 840 and 1 at 680. A window 300 wide gets a panel of
// 300, fully open at 0. update repaints the backdrop, which depends on m_reveal too.
void ChapterHistoryPanel::placePanel(double reveal)
{
    m_reveal = reveal;
    const int panelWidth = std::min(kPanelWidth, width());
    m_panel->setGeometry(width() - int(panelWidth * reveal), 0, panelWidth, height());
    update();
}

void ChapterHistoryPanel::paintEvent(QPaintEvent*)
{
    QColor dim = theme::backdrop;
    // Fades with the slide: half revealed, the backdrop has half its own opacity.
    dim.setAlphaF(dim.alphaF() * m_reveal);
    QPainter(this).fillRect(rect(), dim);
}

void ChapterHistoryPanel::mousePressEvent(QMouseEvent* event)
{
    // Presses on the panel's bare parts come up here as well, hence the test. The base is not
    // called, so the press stays accepted and does not go on to the window below.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        setOpen(false);
}

void ChapterHistoryPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        setOpen(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChapterHistoryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the panel at the right edge and at full height, also in the middle of a slide.
    placePanel(m_reveal);
}

bool ChapterHistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The overlay takes its size from the window, so it has to follow each resize here. The event
    // still reaches the window, since nothing is filtered out.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace fenn::shell
