/*
 * Draws the rows of running jobs and turns a press of Cancel into a stop request. The runner's
 * changed() leads to refresh(), which reads the job list anew, rebuilds the rows only when the
 * jobs shown differ, and then updates texts and bars in place. m_rows follows the order of the
 * runner's list, so after a rebuild a row and its job share an index. The strip then fits its size
 * to the rows and announces it.
 */
#include "job_strip.h"

#include "job_runner.h"
#include "shell/widgets/progress_bar.h"
#include "shell/widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace fenn::shell {
namespace {

// Room for "Exporting 'A Title of Some Length' as PDF… page 1,200 of about 3,000" on one line;
// a longer title wraps.
constexpr int kWidth = 600;

// A thin bar: the part done, or while the total is not known a stripe moving along it.
class JobBar : public QWidget
{
public:
    JobBar()
    {
        setFixedHeight(6);
        m_tick.setInterval(40);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            m_phase = (m_phase + 1) % 50;
            update();
        });
    }

    void setProgress(std::int64_t done, std::int64_t total)
    {
        // A fraction of -1 marks an unknown total. The timer runs only in that state, so a bar
        // with a known total is not repainted by ticks between reports.
        m_fraction = total > 0 ? double(done) / double(total) : -1;
        if (m_fraction < 0 && !m_tick.isActive())
            m_tick.start();
        else if (m_fraction >= 0)
            m_tick.stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF bar(0, 1, width(), 4);
        if (m_fraction >= 0) {
            paintProgressBar(painter, bar, m_fraction);
            return;
        }
        paintProgressBar(painter, bar, 0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::primary);
        const qreal stripe = width() / 4.0;
        // The stripe enters from beyond the left edge and leaves past the right. At width 400 it
        // is 100 wide: x is -100 at phase 0, 150 at phase 25 and 390 at phase 49, so the wrap to 0
        // shows no jump. At 40 ms a tick, one pass takes 2 seconds.
        const qreal x = (width() + stripe) * m_phase / 50.0 - stripe;
        painter.drawRoundedRect(QRectF(x, 1, stripe, 4).intersected(bar), 2, 2);
    }

private:
    QTimer m_tick;
    double m_fraction = -1;
    int m_phase = 0;
};

} // namespace

JobStrip::JobStrip(JobRunner& jobs, QWidget* parent)
    : QWidget(parent), m_jobs(jobs), m_layout(new QVBoxLayout(this))
{
    setObjectName("jobStrip");
    setAccessibleName("Running in the background");
    // A QWidget subclass does not paint a style sheet's background and border without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#jobStrip { background: %1; border: 1px solid %2; "
                                 "border-radius: 8px; } QLabel { color: %3; font-size: 13px; } "
                                 "QLabel#jobWait { color: %4; font-size: 12px; }")
                      .arg(theme::css(theme::popover), theme::css(theme::border),
                           theme::css(theme::popoverForeground),
                           theme::css(theme::mutedForeground)));
    setFixedWidth(kWidth);
    m_layout->setContentsMargins(14, 10, 10, 10);
    m_layout->setSpacing(10);
    connect(&m_jobs, &JobRunner::changed, this, &JobStrip::refresh);
    hide();
}

void JobStrip::refresh()
{
    std::vector<JobRunner::Job> shown;
    for (const JobRunner::Job& job : m_jobs.jobs())
        if (job.kind != JobKind::Search)
            shown.push_back(job);
    // Compares ids in order. The runner counts ids upwards, so an equal id means the same job:
    // rows 3 and 5 against jobs 3 and 5 are kept, against job 5 alone they are rebuilt.
    const bool same = std::ranges::equal(shown, m_rows, {}, &JobRunner::Job::id, &Row::job);
    if (!same) {
        // Rows come and go with their jobs; within one the text and the bar are updated.
        for (const Row& row : m_rows)
            delete row.widget;
        m_rows.clear();
        for (const JobRunner::Job& job : shown) {
            // Created without parents: the layouts below adopt the parts into row.widget and that
            // into the strip, so deleting row.widget frees the whole row.
            Row row{job.id, new QWidget, new QLabel, new JobBar, new QPushButton("Cancel")};
            auto* layout = new QGridLayout(row.widget);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setHorizontalSpacing(10);
            layout->setVerticalSpacing(6);
            layout->setColumnStretch(0, 1);
            // A title with angle brackets would otherwise be taken for rich text and lose them.
            row.text->setTextFormat(Qt::PlainText);
            row.text->setWordWrap(true);
            row.cancel->setObjectName("quietButton");
            row.cancel->setAccessibleName("Cancel " + job.description.title);
            const int id = job.id;
            // Captures the id, as job refers into a list local to this call. stop() only sets a
            // flag and emits nothing, so the click cannot lead to a rebuild that deletes the
            // button under its own signal.
            connect(row.cancel, &QPushButton::clicked, this, [this, id] { m_jobs.stop(id); });
            layout->addWidget(row.text, 0, 0);
            layout->addWidget(row.cancel, 0, 1, 2, 1, Qt::AlignVCenter);
            layout->addWidget(row.bar, 1, 0);
            if (job.description.changesWorkspace) {
                auto* wait = new QLabel(editingWaitsText(job.description));
                wait->setObjectName("jobWait");
                wait->setWordWrap(true);
                layout->addWidget(wait, 2, 0, 1, 2);
            }
            m_layout->addWidget(row.widget);
            m_rows.push_back(row);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        m_rows[i].text->setText(
            jobProgressText(shown[i].description, shown[i].done, shown[i].total));
        // The cast is unchecked and relies on the rows being built above, where bar is a JobBar.
        static_cast<JobBar*>(m_rows[i].bar)->setProgress(shown[i].done, shown[i].total);
    }
    setVisible(!shown.empty());
    // Comes after the texts are set, since a wrapped title changes the height, and before
    // resized(), so that listeners find the new size.
    adjustSize();
    emit resized();
}

QStringList JobStrip::shownLines() const
{
    QStringList lines;
    for (const Row& row : m_rows)
        lines << row.text->text();
    return lines;
}

bool JobStrip::cancel(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    // Goes through the button, so it takes the same path as a press by hand. The row is a position
    // in m_rows, not a job id.
    m_rows[std::size_t(row)].cancel->click();
    return true;
}

} // namespace fenn::shell
