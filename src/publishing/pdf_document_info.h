#pragma once

#include "host/result.h"

#include <QByteArray>
#include <QString>

namespace fenn::publishing {

// Sets the author in the document information of a PDF that Qt's PDF writer produced. Qt 6.4's
// writer records the title and the creator but has no author field, so the author is added the
// way PDF itself foresees later changes: an incremental update appended to the file, holding the
// information dictionary again with /Author added, a cross-reference section for that one object
// and a trailer that points back to the original one. Nothing before the update changes. Fails
// when the file does not end in the classic trailer Qt writes.
[[nodiscard]] Result<QByteArray> withPdfAuthor(QByteArray pdf, const QString& author);

} // namespace fenn::publishing
