#include "cli/cli_commands.h"
#include "host/logging.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    // Standard output carries only the command's result; the store's own records go to standard
    // error, and only warnings and worse, so a failure stays one line.
    fenn::host::logWarningsToStandardError();
    QCoreApplication application(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return fenn::cli::runCommand(args, std::cout, std::cerr);
}
