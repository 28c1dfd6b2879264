// The child of the backup tests, on the workspace at argv[2] with its backups under argv[3]:
//   loop: makes backups one after another and prints each one's path once it stands under its
//         name; it runs until it is killed.
//   full: limits the size of any file it writes to half the workspace's (RLIMIT_FSIZE, SIGXFSZ
//         ignored so that a write past it fails instead of ending the process), makes one backup,
//         which must fail, and prints "failed: <error>" (or "made: <path>").
#include "host/logging.h"
#include "workspace/backup_settings.h"
#include "workspace/workspace_backup.h"

#include <QDateTime>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    using namespace fenn;
    if (argc != 4)
        return 2;
    host::logWarningsToStandardError();
    const std::string mode = argv[1];
    workspace::BackupSettings settings;
    settings.folder = QString::fromUtf8(argv[3]);
    if (mode == "full") {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(QFileInfo(QString::fromUtf8(argv[2])).size() / 2);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 1;
        const auto made =
            workspace::backUpWorkspace(argv[2], settings, QDateTime::currentDateTime());
        std::printf(made ? "made: %s\n" : "failed: %s\n",
                    made ? made->path.c_str() : made.error().message.c_str());
        return 0;
    }
    for (;;) {
        const auto made =
            workspace::backUpWorkspace(argv[2], settings, QDateTime::currentDateTime());
        if (!made) {
            std::fprintf(stderr, "backup failed: %s\n", made.error().message.c_str());
            return 1;
        }
        std::printf("%s\n", made->path.c_str());
        std::fflush(stdout);
    }
}
