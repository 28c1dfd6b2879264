#pragma once

#include "host/result.h"

#include <QByteArray>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// Joins PDFs into one with qpdf: the first part as written, the pages of every later part after
// the pages of the one before it, each page with what it draws (its fonts, as the part embedded
// them), and the first part's document information with the author set, as Qt 6.4's PDF writer
// has no author field. The compressed streams pass through untouched. Fails with qpdf's reason
// when a part cannot be read or the result not written.
[[nodiscard]] Result<std::string> joinPdfParts(const std::vector<QByteArray>& parts,
                                               std::string_view author);

} // namespace fenn::publishing
