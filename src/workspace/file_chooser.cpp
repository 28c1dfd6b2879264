/*
 * Connects the file dialogs with file access: a path chosen in a dialog is granted to m_files
 * before it is handed on, and grantNamedFile does the same for a path that came without a dialog.
 * saveProductFile and pickFileToRead go through the choose methods first, so their path is already
 * granted when they write or read. A cancelled dialog is an empty result, not an error.
 */
#include "workspace/file_chooser.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <fmt/format.h>

namespace fenn::workspace {

namespace {

// ".epub, zip" -> {"epub", "zip"}: pieces trimmed, the first dot of each removed, empties dropped.
std::vector<std::string> parseExtensions(const std::string& extensions)
{
    std::vector<std::string> parsed;
    for (QString piece : QString::fromStdString(extensions).split(u',')) {
        piece = piece.trimmed();
        // Only one dot is removed, so ".tar.gz" keeps its inner dot and gives "tar.gz".
        if (const auto dot = piece.indexOf(u'.'); dot >= 0)
            piece.remove(dot, 1);
        // Drops what is left of a lone "." or of two commas in a row. An empty string splits into
        // one empty piece, so it gives no extensions at all.
        if (!piece.isEmpty())
            parsed.push_back(piece.toStdString());
    }
    return parsed;
}

} // namespace

std::optional<std::string> FileChooser::grant(std::optional<std::string> chosen)
{
    // Nothing is granted when the dialog was cancelled; the empty value passes through unchanged.
    if (chosen)
        m_files.grant(*chosen);
    return chosen;
}

std::optional<std::string> FileChooser::chooseSavePath(const std::string& suggestedName,
                                                       const FileFilters& filters)
{
    return grant(m_dialogs.saveFile(suggestedName, filters));
}

std::optional<std::string> FileChooser::chooseOpenPath(const FileFilters& filters)
{
    return grant(m_dialogs.openFile(filters));
}

Result<std::string> FileChooser::grantNamedFile(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    // Asked first because isFile() is also false for a path that does not exist, and the two cases
    // have different errors.
    if (!file.exists())
        return fail(Error{.kind = ErrorKind::NotFound,
                          .path = path,
                          .message = fmt::format("cannot open '{}': no such file", path),
                          .reason = "no such file"});
    // Turns folders away before they are granted. A symbolic link to a file passes, since
    // QFileInfo follows it.
    if (!file.isFile())
        return fail(Error{.kind = ErrorKind::Unsupported,
                          .path = path,
                          .message = fmt::format("cannot open '{}': not a file", path),
                          .reason = "not a file"});
    return m_files.grant(path);
}

Result<WrittenFile> FileChooser::saveProductFile(std::span<const std::uint8_t> bytes,
                                                 const std::string& suggestedName)
{
    auto path = chooseSavePath(suggestedName);
    // Success with an empty value: callers have to tell a cancelled save from a written file as
    // well as from an error.
    if (!path)
        return WrittenFile();
    if (auto written = m_files.writeFileBytes(*path, bytes); !written)
        return fail(std::move(written.error()));
    return path;
}

Result<std::optional<PickedFile>> FileChooser::pickFileToRead(const std::string& extensions)
{
    auto path = chooseOpenPath({{"Files", parseExtensions(extensions)}});
    // An empty optional inside a successful result means that no file was picked; a file that was
    // picked but cannot be read is an error.
    if (!path)
        return std::optional<PickedFile>();
    auto bytes = m_files.readFileBytes(*path);
    if (!bytes)
        return fail(std::move(bytes.error()));
    return PickedFile{std::move(*path), std::move(*bytes)};
}

} // namespace fenn::workspace
