#pragma once

#include <QObject>
#include <QString>

namespace fenn::editor {

// The values that tune the chapter editor, with their defaults. Values are used as given;
// ranges are the settings dialog's business.
struct AppSettings
{
    double editorFontSize = 18;  // CSS pixels
    double editorIndentSize = 2; // em; 0 means no first-line indent
    bool animatedCaret = true;
    bool typewriterMode = false;
    int autoSaveInterval = 500; // milliseconds; 0 switches automatic saving off
    bool spellCheck = false;
    // The spell checker's dictionary ("en_GB"); empty, or one not installed here, means the one
    // for the system's language.
    QString spellLanguage;
    bool operator==(const AppSettings&) const = default;
};

// The one in-memory settings record of the process, passed to whoever reads it live. Every
// change is announced with the record as it was before, so a reader can tell what changed.
class SettingsModel : public QObject
{
    Q_OBJECT
public:
    explicit SettingsModel(QObject* parent = nullptr);

    const AppSettings& settings() const { return m_settings; }
    // Replaces the record; announces it only when something differs.
    void setSettings(const AppSettings& settings);

signals:
    void changed(const fenn::editor::AppSettings& previous);

private:
    AppSettings m_settings;
};

} // namespace fenn::editor
