#include "outcome_text.h"

#include <QFileInfo>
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
        return QStringLiteral("it is not a workspace file");
    case ErrorKind::NewerSchema:
        return QStringLiteral("it was written by a newer version of Fenn Orra");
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

Frame frameOf(const Error& error)
{
    if (error.path.empty())
        return Frame::Action;
    switch (error.kind) {
    case ErrorKind::CannotWrite:
    case ErrorKind::NoSpace:
    case ErrorKind::OpenElsewhere:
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

QString failureText(FileAction action, const QString& subject, const Error& error)
{
    const std::optional<QString> words = kindWords(error);
    const QString why = words                   ? *words
                        : !error.reason.empty() ? midSentence(error.reason)
                                                : midSentence(error.message);
    const QString file = error.path.empty() ? subject : fileNameOf(error.path);
    // "'notes.fenn' is not a workspace file" says more than "Could not open ...: it is not ...".
    if ((action == FileAction::Open || action == FileAction::New) && words &&
        words->startsWith(QStringLiteral("it ")) && !file.isEmpty())
        return quoted(file) + words->mid(2);
    switch (frameOf(error)) {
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
