#pragma once

#include "host/job_progress.h"
#include "host/result.h"
#include "job_text.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace fenn::shell {

// The kinds of long work, at most one of each at a time.
enum class JobKind {
    Export,  // a book or the workspace written to a file
    Import,  // an EPUB or a manuscript read and added
    Preview, // the chapters a manuscript's rule makes, for the import preview
    Search,  // a search across chapters
    Replace, // Replace All across chapters
};

// A job's progress and stop request as its work sees them: the steps go to its promise (whose
// watcher tells the window), the stop request is the runner's own flag. The work may report
// from helper threads of its own, so reports are serialised.
template <typename T> class PromiseProgress : public host::JobProgress
{
public:
    PromiseProgress(QPromise<T>& promise, const std::atomic<bool>& stop)
        : m_promise(promise), m_stop(stop)
    {
    }

    void report(std::int64_t done, std::int64_t total) override
    {
        const std::lock_guard lock(m_mutex);
        if (total != m_total) {
            m_total = total;
            m_promise.setProgressRange(0, clamped(total));
        }
        m_promise.setProgressValue(clamped(done));
    }
    bool cancelled() const override { return m_stop.load(std::memory_order_relaxed); }

private:
    static int clamped(std::int64_t value)
    {
        return int(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
    }

    QPromise<T>& m_promise;
    const std::atomic<bool>& m_stop;
    std::mutex m_mutex;
    std::int64_t m_total = 0;
};

// Runs long work off the window's thread (QtConcurrent on the global thread pool) and hands its
// Result back on the window's thread. It keeps what the window shows of each running job (its
// description and progress) and says when that changes. A stop request is a flag the work looks
// at between its steps (host::JobProgress); the result the work returns is always the one
// handed back, so a job that finished just as it was stopped says what it did. On destruction
// every job is asked to stop and waited for; nothing is handed back then.
class JobRunner : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        int id = 0;
        JobKind kind = JobKind::Export;
        JobDescription description;
        std::int64_t done = 0;
        std::int64_t total = 0;
    };

    explicit JobRunner(QObject* parent = nullptr) : QObject(parent) {}
    ~JobRunner() override;

    // Starts `work` unless a job of `kind` runs; false then, and nothing starts. `finished`
    // gets the work's result on the window's thread once it is done.
    template <typename T>
    bool start(JobKind kind, JobDescription description,
               std::function<Result<T>(host::JobProgress&)> work,
               std::function<void(Result<T>)> finished);

    bool isRunning(JobKind kind) const { return find(kind) != nullptr; }
    // The running job of `kind`, if any.
    const Job* find(JobKind kind) const;
    // The running jobs in the order they started.
    std::vector<Job> jobs() const;
    // The running job that changes the workspace, if any.
    const Job* changingJob() const;

    // Asks the job to stop; its result (a cancelled one, unless it was done) still comes.
    void stop(int id);
    void stop(JobKind kind);
    // Asks every job to stop and waits for them all; none is handed back (the window closes).
    void stopAllAndWait();

signals:
    // A job started, reported progress or finished.
    void changed();

private:
    struct Running
    {
        Job job;
        std::shared_ptr<std::atomic<bool>> stop;
        QFutureWatcherBase* watcher;
    };

    Running& add(JobKind kind, JobDescription description, std::shared_ptr<std::atomic<bool>> stop,
                 QFutureWatcherBase* watcher);
    void remove(int id);

    std::vector<Running> m_running;
    int m_nextId = 1;
};

template <typename T>
bool JobRunner::start(JobKind kind, JobDescription description,
                      std::function<Result<T>(host::JobProgress&)> work,
                      std::function<void(Result<T>)> finished)
{
    if (isRunning(kind))
        return false;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto* watcher = new QFutureWatcher<Result<T>>(this);
    const int id = add(kind, std::move(description), stop, watcher).job.id;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, id, watcher, finished = std::move(finished)] {
                Result<T> result = watcher->future().takeResult();
                remove(id);
                finished(std::move(result));
            });
    watcher->setFuture(
        QtConcurrent::run([stop, work = std::move(work)](QPromise<Result<T>>& promise) {
            PromiseProgress<Result<T>> progress(promise, *stop);
            // A library that throws is caught at its call site; what still escapes (memory
            // running out) ends this job with a failure, not the program.
            try {
                promise.addResult(work(progress));
            } catch (const std::exception& error) {
                promise.addResult(Result<T>(fail(error.what())));
            }
        }));
    return true;
}

} // namespace fenn::shell
