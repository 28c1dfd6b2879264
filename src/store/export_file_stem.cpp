/*
 * Builds the stem in one pass over the title, folding white space as it goes.
 */
#include "export_file_stem.h"

#include <QString>

namespace fenn::store {

std::string exportFileStem(const std::string& title)
{
    QString stem;
    bool inSpace = false;
    for (const QChar c : QString::fromStdString(title)) {
        // Tabs and newlines are control characters too, but must reach the white-space branch.
        if (c.category() == QChar::Other_Control && !c.isSpace())
            continue;
        if (c == u'/' || c == u'\\') {
            stem += u'-';
            // Ends the run, so "a / b" gives "a---b".
            inSpace = false;
        } else if (c.isSpace()) {
            if (!inSpace)
                stem += u'-';
            inSpace = true;
        } else {
            stem += c;
            inSpace = false;
        }
    }
    return stem.toLower().toStdString();
}

} // namespace fenn::store
