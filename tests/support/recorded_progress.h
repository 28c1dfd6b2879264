#pragma once

#include "host/job_progress.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace fenn::test {

// Records what long work reports, and asks it to stop once `stopAfter` steps are done (never by
// default; 0: before the first step). Work may report from several threads.
class RecordedProgress : public host::JobProgress
{
public:
    explicit RecordedProgress(std::int64_t stopAfter = -1) : m_stopAfter(stopAfter) {}

    void report(std::int64_t done, std::int64_t total) override
    {
        const std::lock_guard lock(m_mutex);
        m_reports.emplace_back(done, total);
    }
    bool cancelled() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_stopAfter == 0 ||
               (m_stopAfter > 0 && !m_reports.empty() && m_reports.back().first >= m_stopAfter);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> reports() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    std::int64_t m_stopAfter;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_reports;
};

} // namespace fenn::test
