#pragma once

#include "result.h"

#include <cstdint>

namespace fenn::host {

// What long work (an export, an import, a search across the workspace) tells whoever runs it and
// asks of them: how far it has come, and whether to stop. The work runs on a thread of its own,
// and may call from helper threads of its own too (a PDF's parts); both calls must be cheap, as
// work makes them between its steps (a chapter, a page).
class JobProgress
{
public:
    virtual ~JobProgress() = default;

    // `done` of `total` steps of the work's own kind (chapters read, pages laid out); `total` is
    // 0 while it is not known. `done` only grows.
    virtual void report(std::int64_t done, std::int64_t total) = 0;

    // Whether the work was asked to stop. Work that sees it undoes what it changed (no file, no
    // half change is left behind) and fails with cancelledError().
    [[nodiscard]] virtual bool cancelled() const = 0;
};

// The failure of work that was asked to stop and did.
inline Error cancelledError()
{
    return Error{.kind = ErrorKind::Cancelled, .message = "cancelled"};
}

// The calls above for work that may run without anyone watching (`progress` null): the command
// line, the tests.
inline void reportProgress(JobProgress* progress, std::int64_t done, std::int64_t total)
{
    if (progress)
        progress->report(done, total);
}

inline bool stopRequested(const JobProgress* progress)
{
    return progress && progress->cancelled();
}

// The stop requests of another progress without its reports: for a step of the work that counts
// in other units than the whole (the chapters read before a PDF's pages are laid out).
class StopRequests : public JobProgress
{
public:
    explicit StopRequests(const JobProgress* of) : m_of(of) {}
    void report(std::int64_t, std::int64_t) override {}
    bool cancelled() const override { return stopRequested(m_of); }

private:
    const JobProgress* m_of;
};

} // namespace fenn::host
