/*
 * Builds a searchable command list inside a modal overlay from one fixed table of entries. Each
 * change of the search text runs filter(), which scores the labels, sorts groups and entries by
 * score and rebuilds the rows. A row carries its table index in item data, and runRow() uses that
 * index to find the handler to call. Keyboard focus stays in the search field, whose key presses
 * pass through eventFilter(), so the arrows and Enter act on the list while other keys edit the
 * query. Clicks, Enter and choose() all end in runRow().
 */
#include "action_bar.h"

#include "editor/editor_menus.h"
#include "shell/widgets/theme.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {

namespace {

constexpr int kMaxWidth = 512; // 32 rem
constexpr int kListMaxHeight = 300;
constexpr int kSearchHeight = 48;
// Written by filter() and read by the delegate and the row methods. EntryRole is set on Item rows
// alone; elsewhere it would read as 0, the index of a real entry, so KindRole has to be checked
// first.
enum Role { IconRole = Qt::UserRole, HintRole, KindRole, EntryRole };
// Heading is 0, which is also what toInt() gives for a row without a KindRole, so an untagged row
// is drawn as a heading and cannot be run.
enum Kind { Heading, Separator, Item };

struct EntrySpec
{
    const char* group;
    const char* label;
    // A string rather than a single char16_t, because glyphs such as U+1F50D take two UTF-16
    // units.
    const char16_t* icon;
    // Read by filter() for the hint text; an entry without one gets an empty hint.
    std::optional<QKeyCombination> shortcut;
    // A pointer to member, since the table is shared and static while the callbacks belong to each
    // bar's m_handlers.
    std::function<void()> ActionBarHandlers::*handler;
};

// Find and Replace: Command+Option+F on macOS, where Command+H hides the app.
#ifdef Q_OS_MACOS
constexpr QKeyCombination kReplaceKeys = Qt::CTRL | Qt::ALT | Qt::Key_F;
#else
constexpr QKeyCombination kReplaceKeys = Qt::CTRL | Qt::Key_H;
#endif

// The entries in their groups and order, with icon glyphs and shortcuts (Qt's Control is the
// Command key on macOS).
const std::vector<EntrySpec>& entries()
{
    using H = ActionBarHandlers;
    const auto none = std::nullopt;
    // Built once and never changed, so an index into it stays valid as EntryRole. The order here
    // is also the display order for an empty query and the tie-breaker between equal scores.
    static const std::vector<EntrySpec> all{
        {"Format", "Bold", u"B", Qt::CTRL | Qt::Key_B, &H::onToggleBold},
        {"Format", "Italic", u"I", Qt::CTRL | Qt::Key_I, &H::onToggleItalic},
        {"Insert", "Scene Break", u"\u2015", Qt::CTRL | Qt::SHIFT | Qt::Key_Return,
         &H::onInsertSceneBreak},
        {"Insert", "Heading", u"H", Qt::CTRL | Qt::SHIFT | Qt::Key_H, &H::onInsertHeading},
        {"Align", "Align Left", u"\u2261", none, &H::onAlignLeft},
        {"Align", "Align Center", u"\u2261", none, &H::onAlignCenter},
        {"Align", "Align Right", u"\u2261", none, &H::onAlignRight},
        {"Align", "Align Justify", u"\u2630", none, &H::onAlignJustify},
        {"Find", "Find\u2026", u"\U0001F50D", Qt::CTRL | Qt::Key_F, &H::onFind},
        {"Find", "Find and Replace\u2026", u"\u21C4", kReplaceKeys, &H::onFindAndReplace},
        {"Find", "Find in Workspace\u2026", u"\U0001F50E", Qt::CTRL | Qt::SHIFT | Qt::Key_F,
         &H::onFindInWorkspace},
        {"App", "Save", u"\U0001F4BE", Qt::CTRL | Qt::Key_S, &H::onSave},
        {"App", "Save As", u"\U0001F4BE", Qt::CTRL | Qt::SHIFT | Qt::Key_S, &H::onSaveAs},
        {"App", "Import Manuscript\u2026", u"\u21A7", none, &H::onImportManuscript},
        {"App", "Toggle Typewriter Mode", u"\u00B6", none, &H::onToggleTypewriter},
        {"App", "Restore Chapter", u"\u25F7", none, &H::onRestoreChapter},
        {"App", "Export Book as PDF", u"\u2197", none, &H::onExportPdf},
        {"App", "Statistics", u"\u2587", none, &H::onOpenStatistics},
        {"App", "Toggle Sidebar", u"\u25E7", Qt::CTRL | Qt::Key_Backslash, &H::onToggleSidebar},
        {"App", "Settings", u"\u2699", Qt::CTRL | Qt::Key_Comma, &H::onOpenSettings},
    };
    return all;
}

// Draws a row: group headings small and muted, separators as a 1 px line, entries with their
// icon, label and a right-aligned, widely spaced hint.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // These heights also size the list, as filter() adds them up through sizeHintForRow().
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        switch (index.data(KindRole).toInt()) {
        case Heading:
            return {0, 28};
        case Separator:
            return {0, 9};
        default:
            return {0, 36};
        }
    }

    // Paints the whole row without calling the base class, so the style adds no selection or focus
    // drawing of its own. The painter is shared between rows, hence the save and restore around
    // the changes of font and pen.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        const int kind = index.data(KindRole).toInt();
        QFont font = option.font;
        if (kind == Separator) {
            painter->fillRect(QRect(r.left(), r.center().y(), r.width(), 1), theme::border);
        } else if (kind == Heading) {
            font.setPixelSize(12);
            font.setWeight(QFont::Medium);
            painter->setFont(font);
            painter->setPen(theme::mutedForeground);
            painter->drawText(r.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data(Qt::DisplayRole).toString());
        } else {
            if (option.state & QStyle::State_Selected)
                painter->fillRect(r.adjusted(4, 0, -4, 0), theme::accent);
            font.setPixelSize(14);
            painter->setFont(font);
            painter->setPen(theme::mutedForeground);
            painter->drawText(QRect(r.left() + 12, r.top(), 20, r.height()), Qt::AlignCenter,
                              index.data(IconRole).toString());
            painter->setPen(theme::popoverForeground);
            painter->drawText(r.adjusted(44, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data(Qt::DisplayRole).toString());
            QFont hintFont = option.font;
            hintFont.setPixelSize(11);
            hintFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
            painter->setFont(hintFont);
            painter->setPen(theme::mutedForeground);
            painter->drawText(r.adjusted(44, 0, -12, 0), Qt::AlignVCenter | Qt::AlignRight,
                              index.data(HintRole).toString());
        }
        painter->restore();
    }
};

// The search field's magnifier, drawn in the muted text colour.
QIcon magnifierIcon()
{
    // 32 device pixels at a ratio of 2 give a 16 by 16 drawing area, which the coordinates below
    // assume. The ratio has to be set before the painter opens on the pixmap.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::mutedForeground, 1.5));
    painter.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return QIcon(pixmap);
}

} // namespace

// Takes the first occurrence of each letter after the previous match and never goes back to try a
// later one. For "sa", "Save" scores 4 for the s (1 + 3 for the word start) and 6 for the a (1 + 5
// for adjacency), 10 in all; "Statistics" gets 4 + 1 = 5.
std::optional<int> actionMatchScore(const QString& query, const QString& text)
{
    const QString q = query.trimmed().toCaseFolded();
    const QString t = text.toCaseFolded();
    int score = 0;
    qsizetype at = 0;
    // Starting at -1 would make a first letter found at position 0 count as adjacent and earn 5
    // points too many.
    qsizetype previous = -2;
    for (const QChar letter : q) {
        // Spaces in the query are ignored, so "find rep" and "findrep" score alike.
        if (letter.isSpace())
            continue;
        const qsizetype found = t.indexOf(letter, at);
        if (found < 0)
            return std::nullopt;
        score += 1;
        if (found == previous + 1)
            score += 5; // adjacent to the letter before
        // The test for 0 must come first, as it keeps at() from being asked for position -1.
        if (found == 0 || t.at(found - 1).isSpace())
            score += 3; // a word start
        previous = found;
        at = found + 1;
    }
    return score;
}

ActionBar::ActionBar(QWidget* window, ActionBarHandlers handlers)
    : ModalOverlay(window), m_handlers(std::move(handlers)), m_search(new QLineEdit),
      m_list(new QListWidget)
{
    setAccessibleName("Action Bar");
    setAccessibleDescription("Search for an action to run");
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_search->setObjectName("actionSearch");
    m_search->setPlaceholderText("Type a command...");
    m_search->setFixedHeight(kSearchHeight);
    m_search->addAction(magnifierIcon(), QLineEdit::LeadingPosition);
    layout->addWidget(m_search);
    m_list->setObjectName("actionList");
    // The view does not take ownership of a delegate; having the list as parent is what deletes
    // it.
    m_list->setItemDelegate(new RowDelegate(m_list));
    // Clicking or scrolling the list must not take focus from the search field, or the keys would
    // no longer reach eventFilter().
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMaximumHeight(kListMaxHeight);
    layout->addWidget(m_list);

    connect(m_search, &QLineEdit::textChanged, this, &ActionBar::filter);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { runRow(m_list->row(item)); });
    // Escape and a click on the backdrop only emit the signal; closing is left to its listener.
    connect(this, &ModalOverlay::escapePressed, this, &ActionBar::dismissed);
    connect(this, &ModalOverlay::backdropClicked, this, &ActionBar::dismissed);
    m_search->installEventFilter(this);
    setFocusProxy(m_search);
    // Fills the list at once, so visibleEntries(), hintOf() and choose() work before the first
    // show.
    filter();
}

void ActionBar::showEvent(QShowEvent* event)
{
    m_search->clear();
    // clear() emits textChanged only if there was text. This call covers a search that was already
    // empty, where the highlight may still be on a lower row.
    filter();
    ModalOverlay::showEvent(event);
}

void ActionBar::filter()
{
    m_list->clear();
    const QString query = m_search->text();
    struct Match
    {
        int score;
        std::size_t index;
    };
    // Groups in the order of their best match; entries in a group best first, ties in table order.
    std::vector<std::pair<QString, std::vector<Match>>> groups;
    for (std::size_t i = 0; i < entries().size(); ++i) {
        const auto score = actionMatchScore(query, entries()[i].label);
        if (!score)
            continue;
        const QString group = entries()[i].group;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == group; });
        // A group is created only when its first match arrives, so no group is ever empty and
        // front() below is valid.
        if (it == groups.end())
            it = groups.insert(groups.end(), {group, {}});
        it->second.push_back({*score, i});
    }
    for (auto& [group, matches] : groups)
        std::stable_sort(matches.begin(), matches.end(),
                         [](const Match& a, const Match& b) { return a.score > b.score; });
    // Needs the sort above, which puts each group's best match in front. For "sa" the order is App
    // (10), Insert (5), Find (2). An empty query scores 0 everywhere, and the stable sorts then
    // keep the table order.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return a.second.front().score > b.second.front().score;
    });

    if (groups.empty()) {
        auto* none = new QListWidgetItem("No results found.");
        // Tagged as a heading so that the highlight and Enter pass it by.
        none->setData(KindRole, Heading);
        none->setFlags(Qt::NoItemFlags);
        none->setTextAlignment(Qt::AlignCenter);
        m_list->addItem(none);
    }
    for (const auto& [group, matches] : groups) {
        if (m_list->count() > 0) {
            auto* line = new QListWidgetItem;
            line->setData(KindRole, Separator);
            line->setFlags(Qt::NoItemFlags);
            m_list->addItem(line);
        }
        auto* heading = new QListWidgetItem(group);
        heading->setData(KindRole, Heading);
        heading->setFlags(Qt::NoItemFlags);
        m_list->addItem(heading);
        for (const Match& match : matches) {
            const EntrySpec& entry = entries()[match.index];
            auto* item = new QListWidgetItem(entry.label);
            item->setData(KindRole, Item);
            item->setData(IconRole, QString::fromUtf16(entry.icon));
            item->setData(HintRole,
                          entry.shortcut ? editor::shortcutText(*entry.shortcut) : QString());
            // The table index, not the row, because rows change with each query.
            item->setData(EntryRole, int(match.index));
            m_list->addItem(item);
        }
    }
    // Highlights the best match, so Enter runs it without any arrow key.
    moveHighlight(0);
    int height = 0;
    for (int row = 0; row < m_list->count(); ++row)
        height += m_list->sizeHintForRow(row);
    // One match gives 28 + 36 + 8 = 72. The full list of 20 entries in five groups would need far
    // more than 300, so it is capped and scrolls.
    m_list->setFixedHeight(std::min(kListMaxHeight, height + 8));
}

// Moves the highlight `step` entries on (0: to the first entry), skipping headings and lines.
void ActionBar::moveHighlight(int step)
{
    std::vector<int> rows;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(KindRole).toInt() == Item)
            rows.push_back(row);
    if (rows.empty())
        return;
    const auto current = std::find(rows.begin(), rows.end(), m_list->currentRow());
    int index = 0;
    // Steps through entries, not rows: with entries at rows 1, 2 and 5, Down from row 2 lands on
    // 5. The clamp stops the highlight at either end instead of wrapping round.
    if (step != 0 && current != rows.end())
        index = std::clamp(int(current - rows.begin()) + step, 0, int(rows.size()) - 1);
    m_list->setCurrentRow(rows[std::size_t(index)]);
}

void ActionBar::runRow(int row)
{
    // With no results the current row is -1 and item() returns null, so Enter does nothing and the
    // bar stays open.
    QListWidgetItem* item = m_list->item(row);
    if (!item || item->data(KindRole).toInt() != Item)
        return;
    // Copied before the signal, and no member is used after it, so the call does not depend on
    // what a listener does to the bar. An empty handler still dismisses the bar.
    const auto handler = m_handlers.*entries()[std::size_t(item->data(EntryRole).toInt())].handler;
    emit dismissed();
    if (handler)
        handler();
}

// Searches the rows now shown, so an entry that is filtered out gives the same empty string as one
// without a shortcut.
QString ActionBar::hintOf(const QString& label) const
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(KindRole).toInt() == Item && m_list->item(row)->text() == label)
            return m_list->item(row)->data(HintRole).toString();
    return {};
}

QStringList ActionBar::visibleEntries() const
{
    QStringList labels;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(KindRole).toInt() == Item)
            labels << m_list->item(row)->text();
    return labels;
}

bool ActionBar::choose(const QString& label)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(KindRole).toInt() == Item &&
            m_list->item(row)->text() == label) {
            // Takes the same path as a click. True means the entry was found, even if its handler
            // is empty.
            runRow(row);
            return true;
        }
    }
    return false;
}

bool ActionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            moveHighlight(key == Qt::Key_Down ? 1 : -1);
            // Consumes the key so the line edit does not act on it as well.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runRow(m_list->currentRow());
            return true;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

void ActionBar::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    // A window 640 or wider gets a 512 panel; a 500 wide one gets 468.
    panel()->setFixedWidth(width() >= 640 ? kMaxWidth : width() - 32);
    // Where the bar stands with its whole list: as the list filters, the search field stays put.
    const int fullHeight = kSearchHeight + kListMaxHeight + 2;
    // The full height is 48 + 300 + 2 for the layout's margins, 350. A window 800 high puts the
    // top at 225; one 360 high would give 5, so the minimum of 16 applies.
    anchorPanelTop(std::max(16, (height() - fullHeight) / 2));
}

} // namespace fenn::shell
