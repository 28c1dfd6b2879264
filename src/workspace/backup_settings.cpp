/*
 * Locates the per-user folders of the program and keeps the backup settings in an INI file.
 * Loading starts from the defaults of BackupSettings and replaces a field only when the stored
 * value passes its check, so a missing or damaged file still gives usable settings. An empty
 * folder stays empty in the settings and is turned into the default path only by backupFolder,
 * when it is needed.
 */
#include "backup_settings.h"

#include "host/app_identity.h"
#include "host/logging.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace fenn::workspace {

namespace {

// Load and save share these keys. After a rename, values stored under the old key would no longer
// be found and the defaults would apply.
constexpr const char* kEnabled = "backups/enabled";
constexpr const char* kFolder = "backups/folder";
constexpr const char* kKeepNewest = "backups/keepNewest";
constexpr const char* kKeepDays = "backups/keepDays";

// A stored whole number within [low, high], or `fallback`.
int numberIn(const QSettings& settings, const char* key, int low, int high, int fallback)
{
    // A key that is absent is normal and passes without a word; only a value that is there but
    // unusable is logged.
    if (!settings.contains(key))
        return fallback;
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    // A value out of range is not moved to the nearest limit: a stored keepNewest of 0 gives the
    // fallback 10, not 1.
    if (ok && value >= low && value <= high)
        return value;
    host::moduleLogger("fenn_workspace::backup_settings")
        ->warn("setting {} = {} is not a number from {} to {}; using {}", key,
               settings.value(key).toString().toStdString(), low, high, fallback);
    return fallback;
}

} // namespace

QString userDataFolder()
{
    // The generic location has no application name in it, so the id is added here and the path
    // does not depend on names set on the Qt application object.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           QString::fromLatin1(host::kApplicationId);
}

QString defaultBackupFolder()
{
    return userDataFolder() + QStringLiteral("/backups");
}

QString backupFolder(const BackupSettings& settings)
{
    return settings.folder.isEmpty() ? defaultBackupFolder() : settings.folder;
}

QString installationSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QString::fromLatin1(host::kApplicationId) + QStringLiteral("/fenn-orra.conf");
}

BackupSettings loadBackupSettings(const QString& file)
{
    const QSettings stored(file, QSettings::IniFormat);
    BackupSettings settings;
    if (stored.contains(kEnabled)) {
        const QString enabled = stored.value(kEnabled).toString();
        // Compared as text because QVariant's own conversion to bool takes nearly any other word,
        // even "no", as true.
        if (enabled == QLatin1String("true") || enabled == QLatin1String("false"))
            settings.enabled = enabled == QLatin1String("true");
    }
    const QString folder = stored.value(kFolder).toString();
    // A relative path would point somewhere else with each working directory, so it is ignored and
    // the default folder stays in force.
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        settings.folder = QDir::cleanPath(folder);
    // The lower limit of 1 means that backupsToRemove, given these settings, keeps at least the
    // newest backup. For keepDays 0 is allowed and switches the rule by days off.
    settings.keepNewest = numberIn(stored, kKeepNewest, 1, 1000, settings.keepNewest);
    settings.keepDays = numberIn(stored, kKeepDays, 0, 3650, settings.keepDays);
    return settings;
}

VoidResult saveBackupSettings(const BackupSettings& settings, const QString& file)
{
    QSettings stored(file, QSettings::IniFormat);
    // Values are written as they are given; the ranges are checked only on loading.
    stored.setValue(kEnabled, settings.enabled);
    stored.setValue(kFolder, settings.folder);
    stored.setValue(kKeepNewest, settings.keepNewest);
    stored.setValue(kKeepDays, settings.keepDays);
    // setValue only changes the copy in memory. Without this sync the write would come later, and
    // status() below could not report its failure.
    stored.sync();
    if (stored.status() != QSettings::NoError)
        return fail(Error{.kind = ErrorKind::CannotWrite,
                          .path = file.toStdString(),
                          .message = "cannot write '" + file.toStdString() +
                                     "': the settings could not be saved",
                          .reason = "the settings could not be saved"});
    return {};
}

} // namespace fenn::workspace
