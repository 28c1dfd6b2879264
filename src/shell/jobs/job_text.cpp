/*
 * Builds the sentences shown about a job from its description and counts alone, keeping no state.
 */
#include "job_text.h"

#include <QLocale>

namespace fenn::shell {

QString jobProgressText(const JobDescription& job, std::int64_t done, std::int64_t total)
{
    const QString title = job.title + QStringLiteral("\u2026");
    if (job.unit == JobUnit::None || total <= 0)
        return title;
    const QLocale locale = QLocale::system();
    const QString unit =
        job.unit == JobUnit::Pages ? QStringLiteral("page") : QStringLiteral("chapter");
    // One arg() call fills all places in a single pass, so a title that itself contains "%2" stays
    // as it is; chained calls would replace it. The "about " brings its own space, leaving no gap
    // when the total is exact.
    return QStringLiteral("%1 %2 %3 of %4%5")
        .arg(title, unit, locale.toString(qlonglong(done)),
             job.estimated ? QStringLiteral("about ") : QString(),
             locale.toString(qlonglong(total)));
}

QString editingWaitsText(const JobDescription&)
{
    return QStringLiteral("It changes the workspace: the page takes no typing until it is done.");
}

QString jobStoppedText(const JobDescription& job)
{
    return QStringLiteral("Stopped: %1. Nothing was changed or written.").arg(job.title);
}

QString jobRefusedText(const JobDescription& running)
{
    return QStringLiteral("%1 is still running. Try again when it is done.").arg(running.title);
}

} // namespace fenn::shell
