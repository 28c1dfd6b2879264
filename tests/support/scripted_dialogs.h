#pragma once

#include "workspace/file_dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fenn::test {

// File dialogs that answer from a queue (a path, or std::nullopt for Cancel) and record what
// they were asked. A dialog shown with no answer queued counts as cancelled.
class ScriptedDialogs : public workspace::FileDialogs
{
public:
    struct Request
    {
        std::string suggestedName; // empty for an open dialog
        workspace::FileFilters filters;
    };

    void answer(std::optional<std::string> path) { m_answers.push_back(std::move(path)); }
    // Runs `step` as the next dialog is answered: the moment between what an action does before
    // its dialog and what it does after.
    void whenAnswering(std::function<void()> step) { m_whenAnswering = std::move(step); }
    const std::vector<Request>& requests() const { return m_requests; }

    std::optional<std::string> saveFile(const std::string& suggestedName,
                                        const workspace::FileFilters& filters) override
    {
        m_requests.push_back({suggestedName, filters});
        return next();
    }
    std::optional<std::string> openFile(const workspace::FileFilters& filters) override
    {
        m_requests.push_back({{}, filters});
        return next();
    }

private:
    std::optional<std::string> next()
    {
        if (auto step = std::exchange(m_whenAnswering, nullptr))
            step();
        if (m_answers.empty())
            return std::nullopt;
        auto path = std::move(m_answers.front());
        m_answers.pop_front();
        return path;
    }

    std::deque<std::optional<std::string>> m_answers;
    std::function<void()> m_whenAnswering;
    std::vector<Request> m_requests;
};

} // namespace fenn::test
