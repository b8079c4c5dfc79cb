#pragma once

#include <QAnimationDriver>

namespace TestSupport {

// Holds every animation of this thread where it stands, from its making until release():
// their clock does not move, so what a test hands in while a slide runs lands during it
// however slow the machine. Released, the animations go on and end as they would have.
class HeldAnimations : public QAnimationDriver
{
public:
    HeldAnimations() { install(); }
    ~HeldAnimations() override { release(); }
    void release()
    {
        if (m_held)
            uninstall();
        m_held = false;
    }
    qint64 elapsed() const override { return 0; }

private:
    bool m_held = true;
};

} // namespace TestSupport
