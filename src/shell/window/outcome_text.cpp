#include "outcome_text.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace fenn::shell {

namespace {

struct KnownReason
{
    std::string_view raw; // the whole text, or its start when it ends in '*'
    const char* plain;
};

// Reasons of SQLite, libzip and the EPUB reader that mean nothing to a writer as they stand.
constexpr std::array<KnownReason, 12> kKnownReasons{{
    {"file is not a database", "it is not a workspace file"},
    {"database disk image is malformed", "the workspace file is damaged"},
    {"attempt to write a readonly database", "the file is read-only"},
    {"database is locked", "another program is using the file"},
    {"database or disk is full", "no space left on device"},
    {"disk I/O error", "the disk could not be read or written"},
    {"unable to open database file", "the file or its folder cannot be opened"},
    {"Not a zip archive", "it is not a ZIP archive"},
    {"META-INF/container.xml not found in EPUB", "it is not an EPUB book"},
    {"rootfile not found in container.xml", "it is a damaged EPUB book (it names no contents)"},
    {"full-path attribute missing on rootfile", "it is a damaged EPUB book (it names no contents)"},
    {"OPF file '*", "it is a damaged EPUB book (its contents are missing)"},
}};

constexpr std::string_view kOpenElsewhere = "' is open in another window of Fenn Orra";

// Texts of the store that name a file first ("'<path>' is not a Fenn Orra workspace"): said as
// they are, of the file's last part.
constexpr std::array<std::string_view, 4> kPathFirstTexts{
    kOpenElsewhere,
    "' is not a Fenn Orra workspace",
    "' was made by a newer version of Fenn Orra",
    "' is damaged; nothing more is written into it",
};

bool matches(std::string_view text, std::string_view pattern)
{
    if (pattern.ends_with('*'))
        return text.starts_with(pattern.substr(0, pattern.size() - 1));
    return text == pattern;
}

// "'<path>'<text>" for one of kPathFirstTexts: the path and the text, or nothing.
std::optional<std::pair<std::string, std::string_view>> pathFirst(std::string_view error)
{
    if (!error.starts_with('\''))
        return std::nullopt;
    for (const std::string_view text : kPathFirstTexts)
        if (error.size() > text.size() && error.ends_with(text))
            return std::pair{std::string(error.substr(1, error.size() - 1 - text.size())), text};
    return std::nullopt;
}

// A reason as the writer reads it: a known text replaced, the system's " (os error N)" dropped,
// and a capital that only starts the sentence lowered ("No space left on device").
QString plainReason(std::string_view reason)
{
    for (const KnownReason& known : kKnownReasons)
        if (matches(reason, known.raw))
            return QString::fromUtf8(known.plain);
    if (const auto named = pathFirst(reason))
        return QStringLiteral("it") + QString::fromUtf8(named->second.substr(1));
    QString text = QString::fromUtf8(reason.data(), qsizetype(reason.size()));
    static const QRegularExpression osError(QStringLiteral(" \\(os error \\d+\\)$"));
    text.remove(osError);
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower())
        text[0] = text[0].toLower();
    return text;
}

// "<prefix>'<path>': <reason>" split into path and reason.
std::optional<std::pair<std::string, std::string_view>> splitPathError(std::string_view error,
                                                                       std::string_view prefix)
{
    if (!error.starts_with(prefix))
        return std::nullopt;
    const std::string_view rest = error.substr(prefix.size());
    const auto end = rest.find("': ");
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::pair{std::string(rest.substr(0, end)), rest.substr(end + 3)};
}

QString quoted(const QString& name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

QString actionVerb(FileAction action)
{
    switch (action) {
    case FileAction::Open:
        return QStringLiteral("Could not open");
    case FileAction::New:
        return QStringLiteral("Could not create");
    case FileAction::SaveAs:
        return QStringLiteral("Could not save a copy of");
    case FileAction::Rename:
        return QStringLiteral("Could not rename");
    case FileAction::Import:
        return QStringLiteral("Could not import");
    case FileAction::Export:
        return QStringLiteral("Could not export");
    case FileAction::Recover:
        return QStringLiteral("Could not recover");
    case FileAction::Backup:
        return QStringLiteral("Could not back up");
    case FileAction::Restore:
        return QStringLiteral("Could not restore");
    }
    return {};
}

} // namespace

QString fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

QString manuscriptImportedText(const std::string& bookName, std::size_t chapters)
{
    return QStringLiteral("Imported ") + quoted(QString::fromStdString(bookName)) +
           QStringLiteral(": %1 %2").arg(chapters).arg(chapters == 1 ? "chapter" : "chapters");
}

QString exportedText(const std::string& path)
{
    return QStringLiteral("Exported ") + quoted(fileNameOf(path));
}

QString leftOutText(const std::string& path, const std::vector<std::string>& chapterNames)
{
    QStringList names;
    for (const std::string& name : chapterNames)
        names << QString::fromStdString(name);
    const auto count = names.size();
    return QStringLiteral("%1 %2 could not be read and %3 not in %4: %5")
        .arg(count)
        .arg(count == 1 ? "chapter" : "chapters", count == 1 ? "is" : "are",
             quoted(fileNameOf(path)), names.join(QStringLiteral(", ")));
}

QString failureText(FileAction action, const QString& subject, const std::string& error)
{
    if (const auto write = splitPathError(error, "cannot write '"))
        return QStringLiteral("Could not write %1: %2")
            .arg(quoted(fileNameOf(write->first)), plainReason(write->second));
    if (const auto read = splitPathError(error, "cannot read '"))
        return QStringLiteral("%1 could not be read: %2")
            .arg(quoted(fileNameOf(read->first)), plainReason(read->second));
    if (const auto open = splitPathError(error, "cannot open '"))
        return QStringLiteral("%1 could not be opened: %2")
            .arg(quoted(fileNameOf(open->first)), plainReason(open->second));
    if (const auto named = pathFirst(error))
        return quoted(fileNameOf(named->first)) + QString::fromUtf8(named->second.substr(1));
    const QString reason = plainReason(error);
    // "'notes.fenn' is not a workspace file" says more than "Could not open ...: it is not ...".
    if ((action == FileAction::Open || action == FileAction::New) &&
        reason.startsWith(QStringLiteral("it is ")))
        return quoted(subject) + reason.mid(2);
    if (subject.isEmpty())
        return QStringLiteral("%1: %2").arg(actionVerb(action), reason);
    return QStringLiteral("%1 %2: %3").arg(actionVerb(action), quoted(subject), reason);
}

} // namespace fenn::shell
