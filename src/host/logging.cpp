/*
 * Gives named loggers one common list of sinks and lets that list be swapped while the program
 * runs. The list is kept under a mutex: moduleLogger copies it into each logger it creates, while
 * setupLogging and logWarningsToStandardError replace it and then push the new sinks into the
 * loggers already registered. Either may therefore come before or after the first logger is made.
 * Failed actions bypass the loggers and go straight to standard error.
 */
#include "logging.h"

#include "app_identity.h"

#include <QDir>
#include <QStandardPaths>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>
#include <mutex>

namespace fenn::host {

namespace {

constexpr std::size_t kMaxLogFileBytes = 40000;
constexpr const char* kPattern = "[%Y-%m-%d][%H:%M:%S][%n][%l] %v";

struct Sinks
{
    std::mutex mutex;
    std::vector<spdlog::sink_ptr> sinks;
    std::string file; // empty while no sink writes to a file
};

Sinks& sinks()
{
    static Sinks instance;
    return instance;
}

std::vector<spdlog::sink_ptr> currentSinks()
{
    auto& shared = sinks();
    std::lock_guard lock(shared.mutex);
    // Stored, not just returned, so that loggers created before any setup share one sink.
    if (shared.sinks.empty())
        shared.sinks.push_back(std::make_shared<spdlog::sinks::stdout_sink_mt>());
    return shared.sinks;
}

void configure(spdlog::logger& logger)
{
    logger.set_level(spdlog::level::trace);
    // The logger passes the pattern on to the sinks it has at this moment, so its sinks must be in
    // place first.
    logger.set_pattern(kPattern, spdlog::pattern_time_type::utc);
}

} // namespace

VoidResult setupLogging(const std::string& directory)
{
    // Built in full before the shared list is touched: if the folder or the file fails, logging
    // goes on as it was.
    std::vector<spdlog::sink_ptr> next{std::make_shared<spdlog::sinks::stdout_sink_mt>()};
    const std::string file = directory + "/fenn-orra.log";
    try {
        if (!QDir().mkpath(QString::fromStdString(directory)))
            return fail("cannot create the log folder " + directory);
        // max_files 0: a rotation truncates the file, so only the newest one remains.
        next.push_back(
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, kMaxLogFileBytes, 0));
    } catch (const spdlog::spdlog_ex& error) {
        return fail(error.what());
    }
    {
        auto& shared = sinks();
        std::lock_guard lock(shared.mutex);
        shared.sinks = next;
        shared.file = file;
    }
    // Loggers hold their own copy of the list, so those already registered must be given the new
    // one.
    spdlog::apply_all([&](const std::shared_ptr<spdlog::logger>& logger) {
        logger->sinks() = next;
        configure(*logger);
    });
    return {};
}

void logWarningsToStandardError()
{
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // The limit sits on the sink because configure sets each new logger to trace; a logger made
    // later is thus held to warnings too.
    sink->set_level(spdlog::level::warn);
    const std::vector<spdlog::sink_ptr> next{sink};
    {
        auto& shared = sinks();
        std::lock_guard lock(shared.mutex);
        shared.sinks = next;
        shared.file.clear();
    }
    spdlog::apply_all([&](const std::shared_ptr<spdlog::logger>& logger) {
        logger->sinks() = next;
    });
}

std::string logFilePath()
{
    auto& shared = sinks();
    std::lock_guard lock(shared.mutex);
    return shared.file;
}

std::string defaultLogDirectory()
{
#ifdef Q_OS_MACOS
    return (QDir::homePath() + "/Library/Logs/" + kApplicationId).toStdString();
#else
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" +
            kApplicationId + "/logs")
        .toStdString();
#endif
}

std::shared_ptr<spdlog::logger> moduleLogger(const std::string& module)
{
    if (auto existing = spdlog::get(module))
        return existing;
    auto sinkList = currentSinks();
    auto logger = std::make_shared<spdlog::logger>(module, sinkList.begin(), sinkList.end());
    configure(*logger);
    try {
        // Throws when the name is already taken, which can happen since the lookup above.
        spdlog::register_logger(logger);
    } catch (const spdlog::spdlog_ex&) {
        // Registered by another thread in between: use that one.
        if (auto existing = spdlog::get(module))
            return existing;
    }
    return logger;
}

void reportActionFailure(std::string_view area, std::string_view action, std::string_view error)
{
    std::cerr << '[' << area << "] " << action << " failed: " << error << std::endl;
}

void reportActionFailure(std::string_view area, std::string_view action, const Error& error)
{
    reportActionFailure(area, action, std::string_view(error.message));
}

} // namespace fenn::host
