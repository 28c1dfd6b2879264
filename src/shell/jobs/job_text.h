#pragma once

#include <QString>
#include <cstdint>

namespace fenn::shell {

// What a job counts its steps in, for saying how far it has come.
enum class JobUnit { None, Chapters, Pages };

// How the window names a job while it runs.
struct JobDescription
{
    QString title;                // "Exporting 'Book 1' as PDF"
    JobUnit unit = JobUnit::None; // the steps it reports
    bool estimated = false;       // its total is an estimate ("of about")
    // It changes the open workspace (Replace All, an import into it): editing waits for it.
    bool changesWorkspace = false;
};

// The line the window shows of a running job: the title with "…", and where the job reports
// steps of a known total, how far it is: "Exporting 'Book 1' as PDF… page 1,200 of about 3,000",
// "Replacing in the workspace… chapter 30 of 1,000". Numbers in the system's locale.
QString jobProgressText(const JobDescription& job, std::int64_t done, std::int64_t total);

// Why the page does not take typing while `job` changes the workspace, under its line of
// progress.
QString editingWaitsText(const JobDescription& job);

// The notice of a job the writer stopped: "Stopped: Exporting 'Book 1' as PDF. Nothing was
// written."
QString jobStoppedText(const JobDescription& job);

// The notice of a job refused because `running`, of its kind, still runs: "Exporting 'Book 1' as
// PDF is still running. Try again when it is done."
QString jobRefusedText(const JobDescription& running);

} // namespace fenn::shell
