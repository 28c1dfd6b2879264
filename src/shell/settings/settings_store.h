#pragma once

#include "editor/app_settings.h"
#include "host/result.h"

#include <QObject>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <string>

namespace fenn::store {
class Store;
}

namespace fenn::shell {

inline constexpr const char* kSettingsKey = "settings";

// The stored text of the record: the six fields in their fixed order, the spell checker's
// language when one was chosen, then the carried properties the record does not know. Whole
// numbers are written without a fraction (18, 1.5).
std::string serializeSettings(const editor::AppSettings& settings,
                              const nlohmann::ordered_json& otherMembers);

// The record read from its stored text: the defaults overlaid by every stored property, values
// taken as stored. A property of a kind its field cannot hold (a text for a number), or a number
// the editor cannot use (a font size of 0, an interval beyond an hour), or a spell language that
// is no language tag, leaves that field at its default and is logged. Properties of other names
// land in `otherMembers`. Fails on text that is not a JSON object.
[[nodiscard]] Result<editor::AppSettings> parseSettings(const std::string& storedText,
                                                        nlohmann::ordered_json& otherMembers);

// Keeps the process's one settings record in step with the open workspace: read when a
// workspace is opened, written 500 ms after the last change into the workspace open then.
// Failures reach the console as "[settings] load failed:" / "[settings] save failed:" and leave
// the values in memory in force.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    SettingsStore(store::Store& store, editor::SettingsModel& model, QObject* parent = nullptr);

    editor::SettingsModel& model() const { return m_model; }
    // Changes the record at once (the editor follows) and schedules its save.
    void change(const editor::AppSettings& settings);

    // Reads "settings" from the open workspace; without a stored value the record stays as it is.
    void loadSettings();
    // Restarts the one 500 ms timer after which saveSettings runs.
    void scheduleSettingsSave();
    void saveSettings();
    // Writes a scheduled save now, into the workspace open now (before a switch, on closing).
    void flushPendingSave();
    bool savePending() const { return m_timer.isActive(); }

private:
    store::Store& m_store;
    editor::SettingsModel& m_model;
    nlohmann::ordered_json m_otherMembers = nlohmann::ordered_json::object();
    QTimer m_timer;
};

} // namespace fenn::shell
