#pragma once

#include "host/result.h"

#include <QString>

namespace fenn::workspace {

// How the automatic backups are made: settings of this installation, not of a workspace, kept in
// the per-user settings file. Every value is read within its range; anything else in the file
// leaves the default in force.
struct BackupSettings
{
    bool enabled = true;
    // The folder that holds the backups of every workspace, each in a folder of its own; empty
    // for defaultBackupFolder(). Only an absolute path is taken.
    QString folder;
    // The newest this many backups of a workspace are kept (1 to 1,000) ...
    int keepNewest = 10;
    // ... and the newest of each of this many last days (0 to 3,650), today included.
    int keepDays = 30;
    bool operator==(const BackupSettings&) const = default;
};

// A workspace that changed is backed up this often while it is open.
inline constexpr int kBackupIntervalMs = 30 * 60 * 1000;

// The per-user data folder of this program (on Linux ~/.local/share/app.fennorra.FennOrra, on
// macOS under Application Support): backups and texts that could not be saved live here.
QString userDataFolder();
// userDataFolder()/backups.
QString defaultBackupFolder();
// The folder the settings name, or the default.
QString backupFolder(const BackupSettings& settings);

// The installation's settings file, in the per-user configuration folder
// (~/.config/app.fennorra.FennOrra/fenn-orra.conf on Linux).
QString installationSettingsFile();

// The settings in `file`; the defaults where it holds nothing usable, or does not exist.
BackupSettings loadBackupSettings(const QString& file = installationSettingsFile());
// Writes them into `file` (replacing the file whole); fails naming the file.
[[nodiscard]] VoidResult saveBackupSettings(const BackupSettings& settings,
                                            const QString& file = installationSettingsFile());

} // namespace fenn::workspace
