/*
 * Stores chapter texts as JSON files, one a chapter, in a recovery folder of the workspace, and
 * reads them back. Writing, removing and listing share no state in memory: they meet only in the
 * file name, which is computed from the chapter key. A second write for a chapter therefore lands
 * on the same file, and a removal needs no listing. Reading checks each file's members and holds
 * its name against the key inside it, so one bad file costs a log line and not the rest of the
 * list.
 */
#include "kept_texts.h"

#include "backup_settings.h"
#include "host/json_text.h"
#include "host/logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace fenn::workspace {

namespace {

// A kept text is a chapter's document and a few words about it: anything much larger is not one.
constexpr qint64 kLargestFile = qint64{256} << 20;

// A chapter key may hold anything a file held: the file is named by its hash.
QString fileNameOf(const std::string& chapterKey)
{
    // A key such as "series/book/chapter" would otherwise name subfolders. The SHA-256 digest in
    // hex is 64 characters of 0-9 and a-f, so the name is valid and of one length whatever the key
    // holds.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(chapterKey), QCryptographicHash::Sha256)
            .toHex();
    return QString::fromLatin1(hash) + QStringLiteral(".json");
}

QString fileOf(const std::string& workspaceId, const std::string& chapterKey)
{
    return keptTextFolder(workspaceId) + u'/' + fileNameOf(chapterKey);
}

std::shared_ptr<spdlog::logger> log()
{
    return host::moduleLogger("fenn_workspace::kept_texts");
}

std::optional<KeptText> readKept(const QString& path)
{
    QFile file(path);
    // The size is looked at before anything is read, so an oversized file is not loaded into
    // memory; one of exactly 268435456 bytes still passes. A file that has vanished since the
    // listing has size 0 and is caught by the failing open.
    if (file.size() > kLargestFile || !file.open(QIODevice::ReadOnly)) {
        log()->warn("the kept text {} cannot be read; it is left out", path.toStdString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const auto parsed = host::parseJsonText(std::string_view(bytes.constData(), bytes.size()));
    // Gives a member only if the parse succeeded, the root is an object and the member is a
    // string. The order of the tests matters: each one makes the next legal to ask.
    const auto text = [&](const char* name) -> std::optional<std::string> {
        if (!parsed || !parsed->is_object() || !parsed->contains(name) ||
            !(*parsed)[name].is_string())
            return std::nullopt;
        return (*parsed)[name].get<std::string>();
    };
    const auto key = text("chapterKey");
    const auto name = text("chapterName");
    const auto stored = text("text");
    const auto keptAt = text("keptAt");
    // A missing or malformed time becomes an invalid QDateTime, so the one test below turns it
    // away together with missing members.
    const QDateTime when =
        keptAt ? QDateTime::fromString(QString::fromStdString(*keptAt), Qt::ISODateWithMs)
               : QDateTime();
    // A file under another chapter's name is not taken for it.
    if (!key || !name || !stored || !when.isValid() ||
        fileNameOf(*key) != QFileInfo(path).fileName()) {
        log()->warn("the kept text {} is damaged or not one; it is left out: {}",
                    path.toStdString(),
                    parsed ? std::string("its members are not those of a kept text")
                           : parsed.error().message);
        return std::nullopt;
    }
    return KeptText{*key, *name, *stored, when.toUTC()};
}

} // namespace

QString keptTextFolder(const std::string& workspaceId)
{
    return userDataFolder() + QStringLiteral("/recovery/") + QString::fromStdString(workspaceId);
}

VoidResult keepText(const std::string& workspaceId, const KeptText& text)
{
    const QString path = fileOf(workspaceId, text.chapterKey);
    const auto failed = [&](const QString& reason) {
        return fail(
            Error{.kind = ErrorKind::CannotWrite,
                  .path = path.toStdString(),
                  .message = "cannot write '" + path.toStdString() + "': " + reason.toStdString(),
                  .reason = reason.toStdString()});
    };
    if (!QDir().mkpath(keptTextFolder(workspaceId)))
        return failed(QStringLiteral("the folder cannot be made"));
    // The member names must stay those that readKept asks for, or files written here would be left
    // out on reading.
    const nlohmann::ordered_json record{
        {"chapterKey", text.chapterKey},
        {"chapterName", text.chapterName},
        {"keptAt", text.keptAt.toUTC().toString(Qt::ISODateWithMs).toStdString()},
        {"text", text.storedText}};
    // With `replace`, bytes that are not valid UTF-8 are written as U+FFFD, where the default
    // handler would throw and nothing would be kept.
    const std::string bytes =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The bytes go to a temporary file that takes the name `path` only in commit(); a return
    // before that leaves the earlier kept text standing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit())
        return failed(file.errorString());
    return {};
}

void forgetText(const std::string& workspaceId, const std::string& chapterKey)
{
    // Removing a file that is not there merely returns false, so forgetting a chapter with nothing
    // kept does no harm.
    QFile::remove(fileOf(workspaceId, chapterKey));
}

std::vector<KeptText> keptTexts(const std::string& workspaceId)
{
    std::vector<KeptText> texts;
    const QDir folder(keptTextFolder(workspaceId));
    // A folder that was never made lists as empty, so a workspace without kept texts gives an
    // empty result.
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files))
        if (auto kept = readKept(file.absoluteFilePath()))
            texts.push_back(std::move(*kept));
    // The folder lists by name, which is a hash and says nothing of age, so the order by time is
    // made here.
    std::ranges::sort(texts,
                      [](const KeptText& a, const KeptText& b) { return a.keptAt < b.keptAt; });
    return texts;
}

} // namespace fenn::workspace
