/*
 * Turns the settings record into JSON text and back, and keeps the copy stored in the open
 * workspace up to date. A change goes into the model at once and restarts one timer; when it runs
 * out, the model's current values are serialized together with the properties that parsing did not
 * recognise. Loading runs the other way and replaces the model and those carried properties
 * together, or neither. A pending save is tied to no workspace, so it has to be flushed before the
 * store opens another one and before this object is destroyed.
 */
#include "settings_store.h"

#include "host/json_text.h"
#include "host/logging.h"
#include "store/metadata.h"

#include <QRegularExpression>
#include <cmath>
#include <type_traits>

namespace fenn::shell {

namespace {

constexpr int kSaveDelayMs = 500;

// What the editor can use of each stored number: wider than the dialog's steps, so a value set
// by hand stays as it is, but never so far out that the page or the timer break.
constexpr std::pair<double, double> kFontSizeRange{6, 96};
constexpr std::pair<double, double> kIndentRange{0, 20};
constexpr std::pair<double, double> kAutoSaveRange{0, 3'600'000}; // up to an hour

std::shared_ptr<spdlog::logger> settingsLog()
{
    return host::moduleLogger("fenn_shell::settings");
}

// Below 1e15 a double holds whole numbers exactly and the cast cannot overflow, so 18.0 becomes 18
// without loss, while 1.5 passes through as it is.
nlohmann::ordered_json number(double value)
{
    // A whole number is written as one ("18", not "18.0"), as other readers of the file expect.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    // NaN and infinity also end up here. The JSON library dumps them as null, which parseSettings
    // takes as no number and answers with the default.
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
    // An empty language is left out rather than written as "", because parseSettings would refuse
    // that text as a tag and log a warning on the next load.
    if (!settings.spellLanguage.isEmpty())
        record["spellLanguage"] = settings.spellLanguage.toStdString();
    // The fields written above win over a carried property of the same name. The others follow in
    // the order they were read, since ordered_json keeps insertion order.
    for (const auto& [name, value] : otherMembers.items())
        if (!record.contains(name))
            record[name] = value;
    return record.dump();
}

// Fills local copies and hands them out only at the end, so a failure leaves the caller's
// otherMembers untouched.
Result<editor::AppSettings> parseSettings(const std::string& storedText,
                                          nlohmann::ordered_json& otherMembers)
{
    const auto read = host::parseJsonText(storedText);
    if (!read)
        return fail("settings are not valid JSON: " + read.error().message);
    const nlohmann::ordered_json& parsed = *read;
    if (!parsed.is_object())
        return fail("settings are not a JSON object");
    editor::AppSettings settings;
    nlohmann::ordered_json others = nlohmann::ordered_json::object();
    // A value that is no number, or a number outside what the editor can use, leaves the
    // default in force and the log says so. Values inside the range are taken as stored, also
    // where the dialog's own steps end sooner.
    const auto numberInto = [](const std::string& name, const nlohmann::ordered_json& value,
                               auto& field, std::pair<double, double> range) {
        using Field = std::remove_reference_t<decltype(field)>;
        // NaN stands for a value of another kind. Comparisons with it are false, so the negated
        // test below sends it the same way as a number out of range; testing for "too small or too
        // large" instead would let it through.
        const double number = value.is_number() ? value.get<double>() : std::nan("");
        if (!(number >= range.first && number <= range.second)) {
            settingsLog()->warn("setting {} = {} is not a number from {} to {}; using {}", name,
                                value.dump(), range.first, range.second, field);
            return;
        }
        // Only integral fields round: 2.6 becomes 3 there and stays 2.6 in a floating-point field.
        // The range check has to come before the cast, because converting a double that does not
        // fit the integer type is undefined.
        field = static_cast<Field>(std::is_integral_v<Field> ? std::round(number) : number);
    };
    const auto boolInto = [](const std::string& name, const nlohmann::ordered_json& value,
                             bool& field) {
        if (value.is_boolean())
            field = value.get<bool>();
        else
            settingsLog()->warn("setting {} = {} is not true or false; using {}", name,
                                value.dump(), field);
    };
    // A dictionary name is only ever a language tag ("en_GB"); anything else is no choice.
    const auto languageInto = [](const nlohmann::ordered_json& value, QString& field) {
        // Two or three letters, then groups of two to eight letters or digits behind "_" or "-":
        // "en" and "en_GB" match, "english" does not. Static, so the pattern is built once.
        static const QRegularExpression tag(
            QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*$"));
        // A value that is no string becomes an empty text, which the pattern rejects because it
        // needs at least two letters.
        const QString text =
            value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
        if (text.size() <= 32 && tag.match(text).hasMatch())
            field = text;
        else
            settingsLog()->warn("setting spellLanguage = {} is not a language tag; using the "
                                "system's language",
                                value.dump());
    };
    for (const auto& [name, value] : parsed.items()) {
        if (name == "editorFontSize")
            numberInto(name, value, settings.editorFontSize, kFontSizeRange);
        else if (name == "editorIndentSize")
            numberInto(name, value, settings.editorIndentSize, kIndentRange);
        else if (name == "animatedCaret")
            boolInto(name, value, settings.animatedCaret);
        else if (name == "typewriterMode")
            boolInto(name, value, settings.typewriterMode);
        else if (name == "autoSaveInterval")
            numberInto(name, value, settings.autoSaveInterval, kAutoSaveRange);
        else if (name == "spellCheck")
            boolInto(name, value, settings.spellCheck);
        else if (name == "spellLanguage")
            languageInto(value, settings.spellLanguage);
        else
            others[name] = value;
    }
    otherMembers = std::move(others);
    return settings;
}

// Keeps references to the store and the model, so both have to outlive this object.
SettingsStore::SettingsStore(store::Store& store, editor::SettingsModel& model, QObject* parent)
    : QObject(parent), m_store(store), m_model(model)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSaveDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &SettingsStore::saveSettings);
}

void SettingsStore::change(const editor::AppSettings& settings)
{
    m_model.setSettings(settings);
    scheduleSettingsSave();
}

// Each early return leaves the model and the carried properties as they were.
void SettingsStore::loadSettings()
{
    const auto stored = store::getMetadata(m_store, kSettingsKey);
    if (!stored) {
        host::reportActionFailure("settings", "load", stored.error());
        return;
    }
    // The outer result tells whether reading worked, the inner one whether a value exists. A
    // missing value is no failure and is not reported.
    if (!*stored)
        return;
    nlohmann::ordered_json others;
    auto settings = parseSettings(**stored, others);
    if (!settings) {
        host::reportActionFailure("settings", "load", settings.error());
        return;
    }
    m_otherMembers = std::move(others);
    // Set directly and not through change(), which would schedule a save of what was just read.
    m_model.setSettings(*settings);
}

void SettingsStore::scheduleSettingsSave()
{
    // Starting a running timer begins the wait anew: changes at 0, 300 and 600 ms give a single
    // write at 1100 ms.
    m_timer.start();
}

void SettingsStore::saveSettings()
{
    // A direct call cancels the scheduled save, so the same values are not written a second time.
    // After a failed write the timer stays off, and the values wait for the next save.
    m_timer.stop();
    if (auto saved = store::setMetadata(m_store, kSettingsKey,
                                        serializeSettings(m_model.settings(), m_otherMembers));
        !saved)
        host::reportActionFailure("settings", "save", saved.error());
}

void SettingsStore::flushPendingSave()
{
    // Without a pending save nothing is written, so a workspace whose settings were only read
    // keeps its stored text.
    if (m_timer.isActive())
        saveSettings();
}

} // namespace fenn::shell
