#pragma once

#include "host/result.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace fenn::shell {

// The file actions whose failures the writer is told about (with the Trash's: a delete, a
// restore, emptying it; and the safety's: recovering a damaged workspace, a backup, restoring
// one, which is a Restore too).
enum class FileAction {
    Open,
    New,
    SaveAs,
    Rename,
    Import,
    Export,
    Delete,
    Restore,
    EmptyTrash,
    Recover,
    Backup,
};

// A failed file action in plain words, naming the file and the reason. The words come from the
// error's kind, its format and its path, never from its message: the message (SQLite's, libzip's,
// a reader's) is shown only where the kind has no words of its own, and then as given. A path in
// the error names the file it is about by its last part; otherwise `subject` does (the file the
// action chose, or the item renamed or exported; empty when there is none).
//   Open, NotAWorkspace, "notes.fenn"            -> 'notes.fenn' is not a workspace file
//   Open, NotAWorkspace of no format, "places.sqlite"
//                                                -> 'places.sqlite' is not a Fenn Orra workspace
//   Import, NewerSchema about "/w/x.fenn"        -> Could not write 'x.fenn': it was made by a
//                                                   newer version of Fenn Orra
// A backup's failure names the workspace backed up, never the backup's own file.
//   Export, NoSpace about "/b/Book.docx"         -> Could not write 'Book.docx': no space left on
//                                                   device
//   Import, Unsupported ZIP about "/t/book.epub" -> 'book.epub' could not be read: it is not a
//                                                   ZIP archive
QString failureText(FileAction action, const QString& subject, const Error& error);

// Why a search found nothing to show, in the find bar and the search panel, from the error's
// kind: a pattern the regular-expression engine gave up on (TooLarge) is "too complex", never
// "no matches"; an invalid pattern (InvalidInput) is the expression's own error, where it stands;
// anything else could not be searched, with the store's words.
QString searchFailureText(const Error& error);

// The notice of a finished export: "Exported 'my-novel.epub'".
QString exportedText(const std::string& path);

// The notice of a finished EPUB import: "EPUB imported", and where documents of the book were not
// well-formed, which were read as HTML: "EPUB imported; read as HTML, not being well-formed XML:
// 'chapter-3.xhtml', 'notes.xhtml'".
QString epubImportedText(const std::vector<std::string>& readAsHtml);

// The notice of a finished manuscript import: "Imported 'Winter Orchard': 12 chapters", and what
// was left out or could not be read, each sentence after a semicolon ("...; 4 comments are not
// imported").
QString manuscriptImportedText(const std::string& bookName, std::size_t chapters,
                               const QStringList& notes = {});

// The notice of chapters a finished export had to leave out, their texts unreadable:
// "1 chapter could not be read and is not in 'saga.zip': Chapter 3".
QString leftOutText(const std::string& path, const std::vector<std::string>& chapterNames);

// The last part of a path ("/home/ann/Book.docx" -> "Book.docx").
QString fileNameOf(const std::string& path);

} // namespace fenn::shell
