#pragma once

#include <QString>
#include <string>
#include <vector>

namespace fenn::shell {

// The file actions whose failures the writer is told about.
enum class FileAction { Open, New, SaveAs, Rename, Import, Export, Recover, Backup, Restore };

// A failed file action in plain words, naming the file and the reason: the raw error text of
// the layers below (SQLite's and libzip's messages, the EPUB reader's, "cannot write '<path>':
// <reason>", "'<path>' is open in another window of Fenn Orra", "'<path>' is not a Fenn Orra
// workspace", ...) turned into one sentence.
// A path in the error names the file by its last part; otherwise `subject` does (the file the
// action chose, or the item renamed or exported; empty when there is none). A reason it does not
// know is kept as given.
//   Open, "file is not a database", "notes.fenn"  -> 'notes.fenn' is not a workspace file
//   Export, "cannot write '/b/Book.docx': No space left on device"
//                                                 -> Could not write 'Book.docx': no space left
//                                                    on device
QString failureText(FileAction action, const QString& subject, const std::string& error);

// The notice of a finished export: "Exported 'my-novel.epub'".
QString exportedText(const std::string& path);

// The notice of chapters a finished export had to leave out, their texts unreadable:
// "1 chapter could not be read and is not in 'saga.zip': Chapter 3".
QString leftOutText(const std::string& path, const std::vector<std::string>& chapterNames);

// The notice of a finished manuscript import: "Imported 'Winter Orchard': 12 chapters".
QString manuscriptImportedText(const std::string& bookName, std::size_t chapters);

// The last part of a path ("/home/ann/Book.docx" -> "Book.docx").
QString fileNameOf(const std::string& path);

} // namespace fenn::shell
