/*
 * Keeps the list of running jobs in step with the watchers of their futures. A job enters through
 * add() before its future is set, its watcher's signals update the entry, and remove() takes it
 * out before its result is handed on. Stopping by id or kind only raises a flag shared with the
 * work, so the entry stays until the work returns.
 */
#include "job_runner.h"

#include <algorithm>

namespace fenn::shell {

JobRunner::~JobRunner()
{
    stopAllAndWait();
}

JobRunner::Running& JobRunner::add(JobKind kind, JobDescription description,
                                   std::shared_ptr<std::atomic<bool>> stop,
                                   QFutureWatcherBase* watcher)
{
    Running& running = m_running.emplace_back(
        Running{Job{m_nextId++, kind, std::move(description), 0, 0}, std::move(stop), watcher});
    const int id = running.job.id;
    // Looks the entry up by id each time: a captured reference would dangle once the vector grows
    // or erases.
    const auto update = [this, id, watcher] {
        for (Running& each : m_running)
            if (each.job.id == id) {
                each.job.done = watcher->progressValue();
                each.job.total = watcher->progressMaximum();
            }
        emit changed();
    };
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, update);
    connect(watcher, &QFutureWatcherBase::progressRangeChanged, this, update);
    emit changed();
    return running;
}

void JobRunner::remove(int id)
{
    const auto found = std::ranges::find(m_running, id, [](const Running& r) { return r.job.id; });
    if (found == m_running.end())
        return;
    // This runs inside the watcher's own finished signal, so deleting it at once would destroy the
    // sender in mid-call.
    found->watcher->deleteLater();
    m_running.erase(found);
    emit changed();
}

const JobRunner::Job* JobRunner::find(JobKind kind) const
{
    const auto found =
        std::ranges::find(m_running, kind, [](const Running& r) { return r.job.kind; });
    return found == m_running.end() ? nullptr : &found->job;
}

std::vector<JobRunner::Job> JobRunner::jobs() const
{
    std::vector<Job> jobs;
    for (const Running& running : m_running)
        jobs.push_back(running.job);
    return jobs;
}

const JobRunner::Job* JobRunner::changingJob() const
{
    const auto found = std::ranges::find_if(
        m_running, [](const Running& r) { return r.job.description.changesWorkspace; });
    return found == m_running.end() ? nullptr : &found->job;
}

void JobRunner::stop(int id)
{
    for (Running& running : m_running)
        if (running.job.id == id)
            running.stop->store(true);
}

void JobRunner::stop(JobKind kind)
{
    for (Running& running : m_running)
        if (running.job.kind == kind)
            running.stop->store(true);
}

void JobRunner::stopAllAndWait()
{
    // Every flag is raised before the first wait, so the jobs wind down side by side.
    // Disconnecting keeps the finished signal from handing a result back.
    for (Running& running : m_running) {
        running.stop->store(true);
        running.watcher->disconnect(this);
    }
    for (Running& running : m_running) {
        running.watcher->waitForFinished();
        delete running.watcher;
    }
    const bool any = !m_running.empty();
    // Emptied before changed() goes out, since listeners read the list again on that signal.
    m_running.clear();
    if (any)
        emit changed();
}

} // namespace fenn::shell
