/*
 * Turns the command line into at most one absolute workspace path, with QCommandLineParser
 * handling the options and ending the process itself where needed.
 */
#include "launch_arguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace fenn::shell {

QString workspaceArgument(const QCoreApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A writing application for authors. Opens the workspace file given, or asks for one.\n"
        "While the app runs, a later launch hands its file to the open window.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("workspace", "A workspace file (.fenn) to open.",
                                 "[WORKSPACE.fenn]");
    // process() does not return after --help, --version or an unknown option, so only a
    // well-formed command line gets past here.
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: one workspace file at a time\n",
                     qPrintable(QCoreApplication::applicationName()));
        std::exit(EXIT_FAILURE);
    }
    // The empty check comes first because front() needs an element.
    return files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();
}

} // namespace fenn::shell
