/*
 * Turns search results into a tree of series, book and chapter headings with match lines beneath,
 * and paints the rows itself. A match line holds two indexes into the results rather than any
 * text, so painting, listing and choosing go back through matchOf to the results given to
 * showResults. Those results must therefore stay alive and unchanged while their rows are shown.
 * Clicks, Return and chooseMatch meet in choose, which passes over rows that are not matches and
 * emits matchChosen.
 */
#include "search_results_view.h"

#include "shell/widgets/theme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>

namespace fenn::shell {
namespace {

// KindRole tells the rows apart, CountRole belongs to headings, and ChapterRole and MatchRole are
// the two indexes of a match line.
enum Role { KindRole = Qt::UserRole, CountRole, ChapterRole, MatchRole };
// Group is 0, which is also what toInt gives for a role never set, so a row of another kind must
// set KindRole or it passes for a heading.
enum Kind { Group, Match, More };

constexpr int kGroupHeight = 26;
constexpr int kMatchHeight = 24;

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Group headings with their counts, and matches as their context: the match in bold on a wash
// of the accent colour between muted text, the text before it cut on the left and the text after
// it on the right where the line is too short.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using MatchOf = std::function<const workspace::FoundMatch&(const QModelIndex&)>;

    ResultDelegate(SearchResultsView& view, MatchOf matchOf)
        : QStyledItemDelegate(&view), m_view(view), m_matchOf(std::move(matchOf))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The line that tells how many more matches there are takes the height of a heading.
        return {0, index.data(KindRole).toInt() == Match ? kMatchHeight : kGroupHeight};
    }

    // Draws the whole row without the base class, so the highlight for the current and the hovered
    // row has to be painted here too. The painter is shared with other rows, hence the save and
    // restore.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        const QRect row = option.rect.adjusted(0, 1, -4, -1);
        // The view has selection switched off, so the current index is what marks the row the
        // keyboard is on.
        if (index == m_view.currentIndex() || (option.state & QStyle::State_MouseOver))
            painter->fillRect(row, theme::accent);
        QFont font = option.font;
        font.setPixelSize(13);
        const QRect inner = row.adjusted(6, 0, -6, 0);
        const int kind = index.data(KindRole).toInt();
        if (kind == Match)
            paintMatch(*painter, font, inner, index);
        else
            paintHeading(*painter, font, inner, index, kind == Group);
        painter->restore();
    }

private:
    void paintHeading(QPainter& painter, QFont font, const QRect& rect, const QModelIndex& index,
                      bool group) const
    {
        const QString count =
            group ? QLocale::system().toString(index.data(CountRole).toLongLong()) : QString();
        // The count is measured in the font it is drawn with, before the weight changes for the
        // name. The name then gets the width left beside the count, less a gap of 12, or the full
        // width when there is no count.
        const QFontMetrics plain(font);
        const int countWidth = count.isEmpty() ? 0 : plain.horizontalAdvance(count) + 12;
        painter.setFont(font);
        painter.setPen(theme::mutedForeground);
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignRight, count);
        font.setWeight(group ? QFont::Medium : QFont::Normal);
        painter.setFont(font);
        painter.setPen(group ? theme::popoverForeground : theme::mutedForeground);
        const QRect name = rect.adjusted(0, 0, -countWidth, 0);
        painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                       Qt::ElideRight, name.width()));
    }

    void paintMatch(QPainter& painter, QFont font, const QRect& rect,
                    const QModelIndex& index) const
    {
        const workspace::FoundMatch& match = m_matchOf(index);
        QFont bold = font;
        bold.setWeight(QFont::DemiBold);
        const QFontMetrics plain(font);
        // Bold text is wider, so the match is cut and measured with metrics of its own; the plain
        // ones would make the wash too narrow.
        const QFontMetrics strong(bold);
        const QString found =
            strong.elidedText(match.context.match, Qt::ElideRight, rect.width() * 2 / 3);
        // In a row 300 wide, a match 60 wide leaves the text before it at most (300 - 60) / 3 =
        // 80. A very long match is cut at 200, which leaves 33 before it.
        const int foundWidth = strong.horizontalAdvance(found);
        // The text before takes at most a third of what the match leaves, so the match shows.
        const QString before =
            plain.elidedText(match.context.before, Qt::ElideLeft, (rect.width() - foundWidth) / 3);
        int x = rect.left();
        painter.setFont(font);
        painter.setPen(theme::mutedForeground);
        painter.drawText(QRect(x, rect.top(), rect.width(), rect.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, before);
        x += plain.horizontalAdvance(before);
        // The 4 extra pixels give the centred match 2 on either side within its wash.
        const QRect foundRect(x, rect.top() + 3, foundWidth + 4, rect.height() - 6);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x22, 0xd3, 0xee, 60));
        painter.drawRoundedRect(foundRect, 3, 3);
        painter.setFont(bold);
        painter.setPen(theme::sidebarAccentForeground);
        painter.drawText(foundRect, Qt::AlignCenter, found);
        // QRect::right() is the last pixel inside the rectangle, so the text after the match
        // starts one further on.
        x = foundRect.right() + 1;
        painter.setFont(font);
        painter.setPen(theme::mutedForeground);
        const QRect after(x, rect.top(), rect.right() - x, rect.height());
        painter.drawText(after, Qt::AlignVCenter | Qt::AlignLeft,
                         plain.elidedText(match.context.after, Qt::ElideRight, after.width()));
    }

    SearchResultsView& m_view;
    MatchOf m_matchOf;
};

// With a null parent the item belongs to no tree until the caller adds it as a top level item;
// otherwise the parent owns it.
QTreeWidgetItem* headingItem(QTreeWidgetItem* parent, const std::string& name, int kind)
{
    auto* item = new QTreeWidgetItem(parent, {text(name)});
    item->setData(0, KindRole, kind);
    item->setData(0, CountRole, 0);
    return item;
}

void addToCount(QTreeWidgetItem* item, std::size_t count)
{
    item->setData(0, CountRole, item->data(0, CountRole).toLongLong() + qint64(count));
}

} // namespace

SearchResultsView::SearchResultsView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("searchResults");
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // Stops the user from collapsing groups; expandAll still opens them from code.
    setItemsExpandable(false);
    setIndentation(12);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Hover highlighting needs move events while no button is pressed.
    setMouseTracking(true);
    // Headings and matches differ in height, so the tree may not take the first row's height for
    // the others.
    setUniformRowHeights(false);
    setItemDelegate(
        new ResultDelegate(*this, [this](const QModelIndex& index) -> const workspace::FoundMatch& {
            return matchOf(*itemFromIndex(index));
        }));
    // Clicks on headings arrive here as well; choose ignores them.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { choose(item); });
}

// Rebuilds the tree from nothing; null leaves it empty. The old rows go before m_results changes,
// since their indexes fit the old results alone.
void SearchResultsView::showResults(const workspace::SearchResults* results)
{
    clear();
    m_results = results;
    if (!results)
        return;
    QTreeWidgetItem* series = nullptr;
    QTreeWidgetItem* book = nullptr;
    const workspace::ChapterPlace* last = nullptr;
    std::size_t shown = 0;
    for (std::size_t c = 0; c < results->chapters.size(); ++c) {
        const workspace::ChapterMatches& chapter = results->chapters[c];
        const workspace::ChapterPlace& place = chapter.place;
        // Compares each chapter with the one before it, so chapters of a book and books of a
        // series must come next to each other; a series that came back later would get a second
        // heading.
        if (!last || place.seriesSlug != last->seriesSlug) {
            series = headingItem(nullptr, place.seriesName, Group);
            addTopLevelItem(series);
            // Forces a new book heading, even if the first book of this series has the same slug
            // as the last book of the previous one.
            book = nullptr;
        }
        if (!book || place.bookSlug != last->bookSlug)
            book = headingItem(series, place.bookName, Group);
        last = &place;
        QTreeWidgetItem* chapterItem = headingItem(book, place.chapterName, Group);
        // Adds the chapter's full count, not the number of matches it lists, so headings stay
        // right when lines are left out.
        for (QTreeWidgetItem* group : {series, book, chapterItem})
            addToCount(group, chapter.count);
        // The limit runs across the chapters together. Once it is reached, later chapters still
        // get their heading and count, but no lines.
        for (std::size_t m = 0; m < chapter.matches.size() && shown < kShownMatches; ++m, ++shown) {
            auto* line = new QTreeWidgetItem(chapterItem);
            line->setData(0, KindRole, Match);
            line->setData(0, ChapterRole, int(c));
            line->setData(0, MatchRole, int(m));
        }
    }
    // With 2500 matches and 2000 lines shown, the last row speaks of 500 more. The comparison also
    // keeps the unsigned subtraction from wrapping.
    if (shown < results->matchCount()) {
        auto* more = new QTreeWidgetItem(
            {QStringLiteral("%1 more matches not listed")
                 .arg(QLocale::system().toString(qulonglong(results->matchCount() - shown)))});
        more->setData(0, KindRole, More);
        addTopLevelItem(more);
    }
    // New items start collapsed and the user cannot open them, so this comes after the last row is
    // added.
    expandAll();
}

QStringList SearchResultsView::shownLines() const
{
    QStringList lines;
    // A std::function rather than a plain lambda, because it calls itself for the children.
    const std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item,
                                                                     int depth) {
        const QString indent(2 * depth, u' ');
        const int kind = item->data(0, KindRole).toInt();
        if (kind == Match) {
            const document::MatchContext& context = matchOf(*item).context;
            lines << indent + context.before + context.match + context.after;
        } else if (kind == Group) {
            lines << indent + QStringLiteral("%1 (%2)")
                                  .arg(item->text(0))
                                  .arg(item->data(0, CountRole).toLongLong());
        } else {
            lines << indent + item->text(0);
        }
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i), depth + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        add(topLevelItem(i), 0);
    return lines;
}

// Call it for match lines alone and while results are set: a heading has neither index, and both
// would read as 0.
const workspace::FoundMatch& SearchResultsView::matchOf(const QTreeWidgetItem& item) const
{
    return m_results->chapters[std::size_t(item.data(0, ChapterRole).toInt())]
        .matches[std::size_t(item.data(0, MatchRole).toInt())];
}

bool SearchResultsView::chooseMatch(int index)
{
    // The index counts down on match lines only, as the kind is tested first. For index 1 the
    // first match lowers it to 0 and the second is chosen.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->data(0, KindRole).toInt() == Match && index-- == 0) {
            choose(*it);
            return true;
        }
    return false;
}

// Takes null too, which currentItem gives when no row is current.
void SearchResultsView::choose(QTreeWidgetItem* item)
{
    if (!item || !m_results || item->data(0, KindRole).toInt() != Match)
        return;
    setCurrentItem(item);
    // Both arguments refer into the results, so a slot must be done with them before it has the
    // results replaced.
    emit matchChosen(m_results->chapters[std::size_t(item->data(0, ChapterRole).toInt())].place,
                     matchOf(*item));
}

void SearchResultsView::keyPressEvent(QKeyEvent* event)
{
    // Return ends here and does not reach the parent widget; other keys keep the tree's own
    // handling, such as moving the current row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace fenn::shell
