#pragma once

#include <QString>

class QCoreApplication;

namespace fenn::shell {

// Reads the app's command line (Qt's own options are already taken out): --help and --version
// print and end the process, and so does a mistake, with status 1. Returns the workspace file
// named, made absolute so that a running instance with another current folder opens the same
// file, or the empty text when none was named.
QString workspaceArgument(const QCoreApplication& application);

} // namespace fenn::shell
