/*
 * Turns the finished reports of a workspace check and of a recovery into the text to print. Both
 * functions only format: they read the report passed in, open no file and return one string ending
 * in a newline. Counts go through one shared helper, so singular and plural are worded alike in
 * both.
 */
#include "cli/cli_repair.h"

#include <fmt/format.h>

namespace fenn::cli {

namespace {

// Only exactly 1 takes the singular, so 0 gives "0 chapters" and 1 gives "1 chapter".
std::string counted(std::size_t count, const char* one, const char* many)
{
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

} // namespace

std::string checkOutput(const std::string& path, const workspace::CheckReport& report)
{
    // An undamaged report ends here with a single line; the findings below are listed only for a
    // damaged one.
    if (!report.damaged())
        return fmt::format("{}: no damage found ({} and {} read)\n", path,
                           counted(report.chaptersRead, "chapter", "chapters"),
                           counted(report.snapshotsRead, "snapshot", "snapshots"));
    std::string text = fmt::format("{} is damaged:\n", path);
    for (const std::string& problem : report.fileProblems)
        text += fmt::format("  file: {}\n", problem);
    for (const workspace::Damage& chapter : report.chapters)
        text += fmt::format("  chapter {}: {}\n", chapter.what, chapter.reason);
    for (const workspace::Damage& snapshot : report.snapshots)
        text += fmt::format("  {}: {}\n", snapshot.what, snapshot.reason);
    return text;
}

std::string recoveryOutput(const std::string& targetPath, const workspace::RecoveryReport& report)
{
    // What the Trash held is among the counts above, and named only when there was some.
    const std::string trashed =
        report.trashed > 0
            ? fmt::format(", {} in the Trash", counted(report.trashed, "item", "items"))
            : std::string();
    // The Trash part comes last without a separator in the format string, because it brings its
    // own leading comma or is empty.
    std::string text = fmt::format(
        "{}: {}, {}, {}, {}, {}{}\n", targetPath, counted(report.series, "series", "series"),
        counted(report.books, "book", "books"), counted(report.chapters, "chapter", "chapters"),
        counted(report.snapshots, "snapshot", "snapshots"),
        counted(report.metadata, "metadata entry", "metadata entries"), trashed);
    if (!report.unreadableChapters.empty()) {
        text += "Chapters without a text that can be read:\n";
        for (const workspace::Damage& chapter : report.unreadableChapters)
            text += fmt::format("  {} ({})\n", chapter.what, chapter.reason);
    }
    // Each loss line appears only for a count above zero. Chapters and other rows are worded as a
    // minimum, snapshots as a plain count.
    if (report.lostChapters > 0)
        text += fmt::format("Lost whole: at least {}.\n",
                            counted(report.lostChapters, "chapter", "chapters"));
    if (report.lostSnapshots > 0)
        text += fmt::format("Lost: {}.\n", counted(report.lostSnapshots, "snapshot", "snapshots"));
    if (report.lostOther > 0)
        text += fmt::format("Lost: at least {} of series, books, metadata or the Trash.\n",
                            counted(report.lostOther, "row", "rows"));
    return text;
}

} // namespace fenn::cli
