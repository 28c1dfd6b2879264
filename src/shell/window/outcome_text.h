#pragma once

#include "host/result.h"

#include <QString>
#include <string>

namespace fenn::shell {

// The file actions whose failures the writer is told about.
enum class FileAction { Open, New, SaveAs, Rename, Import, Export };

// A failed file action in plain words, naming the file and the reason. The words come from the
// error's kind, its format and its path, never from its message: the message (SQLite's, libzip's,
// a reader's) is shown only where the kind has no words of its own, and then as given. A path in
// the error names the file it is about by its last part; otherwise `subject` does (the file the
// action chose, or the item renamed or exported; empty when there is none).
//   Open, NotAWorkspace, "notes.fenn"            -> 'notes.fenn' is not a workspace file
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

// The notice of a finished manuscript import: "Imported 'Winter Orchard': 12 chapters".
QString manuscriptImportedText(const std::string& bookName, std::size_t chapters);

// The last part of a path ("/home/ann/Book.docx" -> "Book.docx").
QString fileNameOf(const std::string& path);

} // namespace fenn::shell
