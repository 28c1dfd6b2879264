/*
 * Converts the settings record to and from JSON text and delays its writes to the workspace store.
 * Changes land in the model first, and the timer's save later reads them from there, so a burst of
 * changes ends in one write of the last values. Properties unknown to the parser are kept beside
 * the model and written back with it, so saving does not drop them. Flush a pending save before
 * the store switches workspaces, since the write goes to whichever one is open when it runs.
 */
#include "settings_store.h"

#include "host/logging.h"
#include "store/metadata.h"

#include <cmath>

namespace fenn::shell {

namespace {

constexpr int kSaveDelayMs = 500;

// Tells whole numbers from fractions by comparing with the truncated value: 18.0 is written as 18,
// 1.5 stays 1.5. The 1e15 limit keeps the cast well inside the 64-bit range.
nlohmann::ordered_json number(double value)
{
    // A whole number is written as one ("18", not "18.0"), as other readers of the file expect.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

} // namespace

std::string serializeSettings(const editor::AppSettings& settings,
                              const nlohmann::ordered_json& otherMembers)
{
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["editorFontSize"] = number(settings.editorFontSize);
    record["editorIndentSize"] = number(settings.editorIndentSize);
    record["animatedCaret"] = settings.animatedCaret;
    record["typewriterMode"] = settings.typewriterMode;
    record["autoSaveInterval"] = settings.autoSaveInterval;
    record["spellCheck"] = settings.spellCheck;
    // A carried property never replaces a field already in the record, so the model's value is the
    // one stored.
    for (const auto& [name, value] : otherMembers.items())
        if (!record.contains(name))
            record[name] = value;
    return record.dump();
}

Result<editor::AppSettings> parseSettings(const std::string& storedText,
                                          nlohmann::ordered_json& otherMembers)
{
    // The last argument turns exceptions off: broken text gives a discarded value, which is tested
    // next, instead of a throw.
    const auto parsed = nlohmann::ordered_json::parse(storedText, nullptr, false);
    if (parsed.is_discarded())
        return fail("settings are not valid JSON");
    if (!parsed.is_object())
        return fail("settings are not a JSON object");
    editor::AppSettings settings;
    nlohmann::ordered_json others = nlohmann::ordered_json::object();
    // A value of another kind leaves the field at its default. The number is converted to the
    // field's own type, so an integral field would cut 2.6 to 2.
    const auto numberInto = [](const nlohmann::ordered_json& value, auto& field) {
        if (value.is_number())
            field = value.get<std::remove_reference_t<decltype(field)>>();
    };
    const auto boolInto = [](const nlohmann::ordered_json& value, bool& field) {
        if (value.is_boolean())
            field = value.get<bool>();
    };
    for (const auto& [name, value] : parsed.items()) {
        if (name == "editorFontSize")
            numberInto(value, settings.editorFontSize);
        else if (name == "editorIndentSize")
            numberInto(value, settings.editorIndentSize);
        else if (name == "animatedCaret")
            boolInto(value, settings.animatedCaret);
        else if (name == "typewriterMode")
            boolInto(value, settings.typewriterMode);
        else if (name == "autoSaveInterval")
            numberInto(value, settings.autoSaveInterval);
        else if (name == "spellCheck")
            boolInto(value, settings.spellCheck);
        else
            others[name] = value;
    }
    // Assigned only after both failure returns are passed, so the caller's object changes on
    // success alone.
    otherMembers = std::move(others);
    return settings;
}

SettingsStore::SettingsStore(store::Store& store, editor::SettingsModel& model, QObject* parent)
    : QObject(parent), m_store(store), m_model(model)
{
    // One start() gives at most one timeout; the next save needs another change.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSaveDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &SettingsStore::saveSettings);
}

void SettingsStore::change(const editor::AppSettings& settings)
{
    // The model has to hold the new values before the timer fires, because saveSettings takes them
    // from the model and not from an argument.
    m_model.setSettings(settings);
    scheduleSettingsSave();
}

void SettingsStore::loadSettings()
{
    const auto stored = store::getMetadata(m_store, kSettingsKey);
    if (!stored) {
        host::reportActionFailure("settings", "load", stored.error());
        return;
    }
    if (!*stored)
        return;
    // Parsed into a local first, so text that cannot be read does not cost the properties carried
    // so far.
    nlohmann::ordered_json others;
    auto settings = parseSettings(**stored, others);
    if (!settings) {
        host::reportActionFailure("settings", "load", settings.error());
        return;
    }
    m_otherMembers = std::move(others);
    m_model.setSettings(*settings);
}

void SettingsStore::scheduleSettingsSave()
{
    // Also restarts a wait already running: a change 400 ms after the previous one moves the write
    // to 900 ms after that first change.
    m_timer.start();
}

void SettingsStore::saveSettings()
{
    // Ends the wait when the call did not come from the timer, so savePending turns false and a
    // later flush does not write again.
    m_timer.stop();
    if (auto saved = store::setMetadata(m_store, kSettingsKey,
                                        serializeSettings(m_model.settings(), m_otherMembers));
        !saved)
        host::reportActionFailure("settings", "save", saved.error());
}

void SettingsStore::flushPendingSave()
{
    if (m_timer.isActive())
        saveSettings();
}

} // namespace fenn::shell
