/*
 * Swaps in a new settings record and signals listeners.
 */
#include "editor/app_settings.h"

namespace fenn::editor {

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
}

void SettingsModel::setSettings(const AppSettings& settings)
{
    if (settings == m_settings)
        return;
    // Copied first, since the next line overwrites the old values.
    const AppSettings previous = m_settings;
    m_settings = settings;
    emit changed(previous);
}

} // namespace fenn::editor
