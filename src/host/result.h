#pragma once

#include <cerrno>
#include <expected>
#include <string>
#include <utility>

namespace fenn {

// Why an operation failed, as far as the layer that produced the failure knows. The window words
// its notices from the kind and the path, never from the message text, so rewording a message
// changes no notice and no decision.
enum class ErrorKind {
    Other,         // none of the kinds below; the message is all there is
    NotFound,      // the file, or the chapter, book, series or snapshot asked for, does not exist
    Busy,          // another program holds the file locked (SQLite's busy and locked)
    OpenElsewhere, // another window of Fenn Orra has the workspace open for writing
    NotAWorkspace, // not a workspace: SQLite finds no database in it (format Workspace), or the
                   // database is another program's (no format)
    NewerSchema,   // the workspace was written by a newer version of Fenn Orra
    Damaged,       // the file is of its format but broken; `format` names the format
    CannotRead,    // reading failed for a reason no other kind names; `reason` says which
    CannotWrite,   // writing failed for a reason no other kind names; `reason` says which
    NoSpace,       // the disk, or the writer's quota on it, is full
    TooLarge,      // beyond a bound this program or the system sets
    Unsupported,   // not of a format, or a variant of one, that is read here; see `format`
    InvalidInput,  // a value handed to the operation (a search pattern, a parameter) is unusable
    Cancelled,     // the writer stopped the work
};

// What a file was taken for, where the failure is about the file being one (Unsupported: it is
// not one; Damaged: it is a broken one). Bytes that are no ZIP archive and a ZIP archive that is
// no EPUB book are both Unsupported, and the writer is told which. Text: a file read as text
// (a plain-text or Markdown manuscript) whose bytes are no text.
enum class FileFormat { Unknown, Workspace, Zip, Epub, Text };

// One failure. `message` is the producer's whole text (UTF-8), passed on unchanged by the layers
// above: SQLite's and libzip's messages, the readers' and the store's own texts. It is what the
// console and the log show; nothing may read meaning back out of it.
struct Error
{
    ErrorKind kind = ErrorKind::Other;
    std::string path = {}; // the file the failure concerns, empty when it concerns none
    std::string message = {};
    // For a failure about `path`: why, in the producer's words without what the message wraps
    // around them ("Permission denied" of "cannot read '<path>': Permission denied", or "it is
    // not a regular file", a check's own). Empty when the message is all there is.
    std::string reason = {};
    FileFormat format = FileFormat::Unknown;
};

// An operation that completes with a value or fails with an Error.
template <typename T>
using Result = std::expected<T, Error>;

using VoidResult = std::expected<void, Error>;

// A failure of no particular kind.
inline std::unexpected<Error> fail(std::string message)
{
    return std::unexpected<Error>(Error{.message = std::move(message)});
}

// A failure passed on as it came.
inline std::unexpected<Error> fail(Error error)
{
    return std::unexpected<Error>(std::move(error));
}

// A failure of `kind` that concerns no file ("chapter 'x' not found").
inline std::unexpected<Error> fail(ErrorKind kind, std::string message)
{
    return std::unexpected<Error>(Error{.kind = kind, .message = std::move(message)});
}

// A failure of `kind` about the file at `path`.
inline std::unexpected<Error> fail(ErrorKind kind, std::string path, std::string message)
{
    return std::unexpected<Error>(
        Error{.kind = kind, .path = std::move(path), .message = std::move(message)});
}

// The kind of a failed system call's `errno` while reading (`access` CannotRead) or writing
// (`access` CannotWrite) a file. A missing file is NotFound only when it was to be read: a write
// fails that way when a folder on the path is missing, which is no file the writer asked for.
inline ErrorKind systemErrorKind(int code, ErrorKind access)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return ErrorKind::NoSpace;
    case ENOENT:
        return access == ErrorKind::CannotRead ? ErrorKind::NotFound : access;
    default:
        return access;
    }
}

// `cause` as the failure to read (`access` CannotRead) or write (`access` CannotWrite) the file
// at `path`: "cannot read '<path>': <cause's message>". A kind of the cause that says why (no
// space, open elsewhere, damaged, ...) is kept, with its format; Other becomes `access`, and so
// does NotFound of an item rather than of a file (the book read has no chapter it names).
inline Error fileError(ErrorKind access, std::string path, Error cause)
{
    const char* verb = access == ErrorKind::CannotWrite ? "cannot write '" : "cannot read '";
    const bool kindSaysWhy = cause.kind != ErrorKind::Other &&
                             (cause.kind != ErrorKind::NotFound || !cause.path.empty());
    Error error{.kind = kindSaysWhy ? cause.kind : access, .path = std::move(path)};
    error.message = verb + error.path + "': " + cause.message;
    error.reason = cause.reason.empty() ? std::move(cause.message) : std::move(cause.reason);
    error.format = cause.format;
    return error;
}

} // namespace fenn
