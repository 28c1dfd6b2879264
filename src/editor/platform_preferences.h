#pragma once

#include <QObject>

namespace fenn::editor {

// What the platform says about motion and display that Qt 6.4 on Linux cannot tell us: the
// reduced-motion and forced-colours preferences (both off unless set) and the interval of the
// display-frame source, a ~60 Hz timer. One record per process, since these describe the
// desktop rather than a workspace; tests set the values they need.
class PlatformPreferences : public QObject
{
    Q_OBJECT
public:
    bool reducedMotion() const { return m_reducedMotion; }
    bool forcedColours() const { return m_forcedColours; }
    // Milliseconds between display frames.
    int frameInterval() const { return m_frameInterval; }

    void setReducedMotion(bool on);
    void setForcedColours(bool on);
    void setFrameInterval(int milliseconds);

signals:
    void changed();

private:
    bool m_reducedMotion = false;
    bool m_forcedColours = false;
    int m_frameInterval = 16;
};

PlatformPreferences& platformPreferences();

} // namespace fenn::editor
