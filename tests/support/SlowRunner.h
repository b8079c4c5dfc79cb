#pragma once

#include "Handshake.h"
#include "ScopedEnv.h"

#include <QTemporaryDir>

#include <optional>

namespace TestSupport {

// Puts a wrapper in front of the administrator runner in use, for as long as it lives: a
// command that starts while a hook is armed (whenStarted) waits until the test has handed
// in its input, so that a user acts while it runs; running() says whether one runs (from
// the wait before it to its end).
class SlowRunner : public Handshake
{
public:
    SlowRunner();
    bool running() const;

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_runner;
};

} // namespace TestSupport
