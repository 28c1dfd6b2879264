#include "outcome_text.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace fenn::shell {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

// A lower layer's text inside a sentence: a capital that only starts it is lowered ("No space
// left on device"); an acronym keeps its capitals ("SQL logic error").
QString midSentence(const std::string& text)
{
    QString words = QString::fromStdString(text);
    if (words.size() > 1 && words[0].isUpper() && words[1].isLower())
        words[0] = words[0].toLower();
    return words;
}

// Why, in the window's words, for the kinds that have them; nothing where the kind leaves it to
// the producer's text.
std::optional<QString> kindWords(const Error& error)
{
    switch (error.kind) {
    case ErrorKind::NotFound:
        // A missing chapter or book is said by its own message.
        if (!error.path.empty())
            return QStringLiteral("no such file");
        break;
    case ErrorKind::Busy:
        return QStringLiteral("another program is using the file");
    case ErrorKind::OpenElsewhere:
        return QStringLiteral("it is open in another window of Fenn Orra");
    case ErrorKind::NotAWorkspace:
        // SQLite found no database in the file; a database of another program is one, but not
        // ours.
        if (error.format == FileFormat::Workspace)
            return QStringLiteral("it is not a workspace file");
        return QStringLiteral("it is not a Fenn Orra workspace");
    case ErrorKind::NewerSchema:
        return QStringLiteral("it was made by a newer version of Fenn Orra");
    case ErrorKind::NoSpace:
        return QStringLiteral("no space left on device");
    case ErrorKind::Damaged:
        switch (error.format) {
        case FileFormat::Workspace:
            return QStringLiteral("the workspace file is damaged");
        case FileFormat::Zip:
            return QStringLiteral("it is a damaged ZIP archive");
        case FileFormat::Epub:
            return QStringLiteral("it is a damaged EPUB book (its contents are missing)");
        case FileFormat::Text:
        case FileFormat::Unknown:
            break;
        }
        break;
    case ErrorKind::Unsupported:
        switch (error.format) {
        case FileFormat::Workspace:
            return QStringLiteral("it is not a workspace file");
        case FileFormat::Zip:
            return QStringLiteral("it is not a ZIP archive");
        case FileFormat::Epub:
            return QStringLiteral("it is not an EPUB book");
        case FileFormat::Text:
            return QStringLiteral("it does not look like text");
        case FileFormat::Unknown:
            break;
        }
        break;
    case ErrorKind::Other:
    case ErrorKind::CannotRead:
    case ErrorKind::CannotWrite:
    case ErrorKind::TooLarge:
    case ErrorKind::InvalidInput:
    case ErrorKind::Cancelled:
        break;
    }
    return std::nullopt;
}

// How a sentence about the error's file is put.
enum class Frame {
    Write,  // Could not write 'Book.docx': <why>
    Read,   // 'book.epub' could not be read: <why>
    Open,   // 'gone.fenn' could not be opened: <why>
    Action, // Could not rename 'Chapter 1': <why>
};

Frame frameOf(FileAction action, const Error& error)
{
    // A backup's file is one of the program's own, in a folder of its own: the sentence names the
    // workspace backed up.
    if (error.path.empty() || action == FileAction::Backup)
        return Frame::Action;
    switch (error.kind) {
    case ErrorKind::CannotWrite:
    case ErrorKind::NoSpace:
    case ErrorKind::OpenElsewhere:
    case ErrorKind::NewerSchema: // such a workspace is read, never written
        return Frame::Write;
    case ErrorKind::CannotRead:
    case ErrorKind::Unsupported:
    case ErrorKind::TooLarge:
        return Frame::Read;
    case ErrorKind::Damaged:
        // A damaged workspace fails whatever the action does with it.
        return error.format == FileFormat::Workspace ? Frame::Action : Frame::Read;
    case ErrorKind::NotFound:
        return Frame::Open;
    default:
        return Frame::Action;
    }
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
    case FileAction::Delete:
        return QStringLiteral("Could not delete");
    case FileAction::Restore:
        return QStringLiteral("Could not restore");
    case FileAction::EmptyTrash:
        return QStringLiteral("Could not empty the Trash");
    case FileAction::Recover:
        return QStringLiteral("Could not recover");
    case FileAction::Backup:
        return QStringLiteral("Could not back up");
    }
    return {};
}

} // namespace

QString fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

QString manuscriptImportedText(const std::string& bookName, std::size_t chapters,
                               const QStringList& notes)
{
    QString text =
        QStringLiteral("Imported ") + quoted(QString::fromStdString(bookName)) +
        QStringLiteral(": %1 %2").arg(chapters).arg(chapters == 1 ? "chapter" : "chapters");
    for (const QString& note : notes)
        text += QStringLiteral("; ") + note;
    return text;
}

QString epubImportedText(const std::vector<std::string>& readAsHtml)
{
    QString text = QStringLiteral("EPUB imported");
    if (readAsHtml.empty())
        return text;
    text += QStringLiteral("; read as HTML, not being well-formed XML: ");
    for (std::size_t i = 0; i < readAsHtml.size(); ++i)
        text += (i > 0 ? QStringLiteral(", ") : QString()) + quoted(fileNameOf(readAsHtml[i]));
    return text;
}

QString exportedText(const std::string& path)
{
    return QStringLiteral("Exported ") + quoted(fileNameOf(path));
}

QString searchFailureText(const Error& error)
{
    switch (error.kind) {
    case ErrorKind::TooLarge:
        return QStringLiteral("This pattern is too complex to search: it makes the search engine "
                              "try too many ways to match. Try a simpler one.");
    case ErrorKind::InvalidInput:
        return QString::fromStdString(error.message);
    default:
        return QStringLiteral("Could not search: %1").arg(midSentence(error.message));
    }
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

QString failureText(FileAction action, const QString& subject, const Error& error)
{
    const std::optional<QString> words = kindWords(error);
    const QString why = words                   ? *words
                        : !error.reason.empty() ? midSentence(error.reason)
                                                : midSentence(error.message);
    const QString file = error.path.empty() ? subject : fileNameOf(error.path);
    // "'notes.fenn' is not a workspace file" says more than "Could not open ...: it is not ...";
    // so does "'photo.txt' does not look like text".
    const bool textRefused =
        error.kind == ErrorKind::Unsupported && error.format == FileFormat::Text;
    if ((action == FileAction::Open || action == FileAction::New || textRefused) && words &&
        words->startsWith(QStringLiteral("it ")) && !file.isEmpty())
        return quoted(file) + words->mid(2);
    switch (frameOf(action, error)) {
    case Frame::Write:
        return QStringLiteral("Could not write %1: %2").arg(quoted(file), why);
    case Frame::Read:
        return QStringLiteral("%1 could not be read: %2").arg(quoted(file), why);
    case Frame::Open:
        return QStringLiteral("%1 could not be opened: %2").arg(quoted(file), why);
    case Frame::Action:
        break;
    }
    const QString named = subject.isEmpty() ? file : subject;
    if (named.isEmpty())
        return QStringLiteral("%1: %2").arg(actionVerb(action), why);
    return QStringLiteral("%1 %2: %3").arg(actionVerb(action), quoted(named), why);
}

} // namespace fenn::shell
