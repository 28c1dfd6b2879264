#include "file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <fmt/format.h>

namespace fenn::store {

namespace {

// The key a path is granted under, so "a/./b" and "a/b" name the same grant.
std::string grantKey(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath())
        .toStdString();
}

// ".epub, zip" -> {"epub", "zip"}: pieces trimmed, the first dot of each removed, empties dropped.
std::vector<std::string> parseExtensions(const std::string& extensions)
{
    std::vector<std::string> parsed;
    for (QString piece : QString::fromStdString(extensions).split(u',')) {
        piece = piece.trimmed();
        if (const auto dot = piece.indexOf(u'.'); dot >= 0)
            piece.remove(dot, 1);
        if (!piece.isEmpty())
            parsed.push_back(piece.toStdString());
    }
    return parsed;
}

} // namespace

std::optional<std::string> FileUtilities::grant(std::optional<std::string> chosen)
{
    if (chosen)
        m_granted.insert(grantKey(*chosen));
    return chosen;
}

std::optional<std::string> FileUtilities::chooseSavePath(const std::string& suggestedName,
                                                         const FileFilters& filters)
{
    return grant(m_dialogs.saveFile(suggestedName, filters));
}

std::optional<std::string> FileUtilities::chooseOpenPath(const FileFilters& filters)
{
    return grant(m_dialogs.openFile(filters));
}

Result<std::string> FileUtilities::grantNamedFile(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    if (!file.exists())
        return fail(fmt::format("cannot open '{}': no such file", path));
    if (!file.isFile())
        return fail(fmt::format("cannot open '{}': not a file", path));
    return *grant(grantKey(path));
}

bool FileUtilities::isGranted(const std::string& path) const
{
    return m_granted.contains(grantKey(path));
}

VoidResult FileUtilities::refuseUngranted(const std::string& path) const
{
    if (isGranted(path))
        return {};
    return fail(fmt::format("access to '{}' refused: it was not chosen in a file dialog", path));
}

VoidResult FileUtilities::saveProductFile(std::span<const std::uint8_t> bytes,
                                          const std::string& suggestedName)
{
    const auto path = chooseSavePath(suggestedName);
    if (!path)
        return {};
    return writeFileBytes(*path, bytes);
}

Result<std::optional<Bytes>> FileUtilities::pickFileToRead(const std::string& extensions)
{
    const auto path = chooseOpenPath({{"Files", parseExtensions(extensions)}});
    if (!path)
        return std::optional<Bytes>();
    auto bytes = readFileBytes(*path);
    if (!bytes)
        return fail(std::move(bytes.error()));
    return std::optional<Bytes>(std::move(*bytes));
}

VoidResult FileUtilities::writeFileBytes(const std::string& path,
                                         std::span<const std::uint8_t> bytes)
{
    if (auto granted = refuseUngranted(path); !granted)
        return granted;
    // Written beside the target and renamed over it on commit; never written in place.
    QSaveFile file(QString::fromStdString(path));
    const auto failed = [&] {
        return fail(fmt::format("cannot write '{}': {}", path, file.errorString().toStdString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        auto error = failed();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return failed();
    return {};
}

Result<Bytes> FileUtilities::readFileBytes(const std::string& path) const
{
    if (auto granted = refuseUngranted(path); !granted)
        return fail(std::move(granted.error()));
    QFile file(QString::fromStdString(path));
    const auto failed = [&] {
        return fail(fmt::format("cannot read '{}': {}", path, file.errorString().toStdString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed();
    return Bytes(data.begin(), data.end());
}

} // namespace fenn::store
