/*
 * Answers the workspace's requests for a file with Qt's static dialogs, which return once the user
 * has picked or cancelled. Filters are translated on the way in and the path on the way out.
 */
#include "qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace fenn::shell {

namespace {

// "Fenn Workspace (*.fenn)" entries for QFileDialog.
QString nameFilters(const workspace::FileFilters& filters)
{
    // A label "Text" with "txt" and "md" becomes "Text (*.txt *.md)". Extensions are expected
    // without their dot, and ";;" separates the entries.
    QStringList entries;
    for (const auto& filter : filters) {
        QStringList patterns;
        for (const auto& extension : filter.extensions)
            patterns << "*." + QString::fromStdString(extension);
        entries << QString::fromStdString(filter.label) + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

std::optional<std::string> chosen(const QString& path)
{
    // Qt returns an empty path when the dialog is cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace

std::optional<std::string> QtFileDialogs::saveFile(const std::string& suggestedName,
                                                   const workspace::FileFilters& filters)
{
    // A bare name lands in the home directory; an absolute path is kept as it is.
    const QString start = QDir::home().filePath(QString::fromStdString(suggestedName));
    return chosen(QFileDialog::getSaveFileName(m_window, {}, start, nameFilters(filters)));
}

std::optional<std::string> QtFileDialogs::openFile(const workspace::FileFilters& filters)
{
    return chosen(QFileDialog::getOpenFileName(m_window, {}, QDir::homePath(), nameFilters(filters)));
}

} // namespace fenn::shell
