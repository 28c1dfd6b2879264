/*
 * Holds the process-wide motion and display preferences; the two boolean setters emit changed()
 * only on a real change, while a new frame interval is stored without a signal.
 */
#include "editor/platform_preferences.h"

#include <algorithm>

namespace fenn::editor {

void PlatformPreferences::setReducedMotion(bool on)
{
    if (on == m_reducedMotion)
        return;
    m_reducedMotion = on;
    emit changed();
}

void PlatformPreferences::setForcedColours(bool on)
{
    if (on == m_forcedColours)
        return;
    m_forcedColours = on;
    emit changed();
}

void PlatformPreferences::setFrameInterval(int milliseconds)
{
    // Zero or a negative interval becomes 1 ms.
    m_frameInterval = std::max(1, milliseconds);
}

PlatformPreferences& platformPreferences()
{
    static PlatformPreferences preferences;
    return preferences;
}

} // namespace fenn::editor
