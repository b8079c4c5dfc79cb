#pragma once

#include "ScopedEnv.h"

#include <QTemporaryDir>

#include <optional>

namespace TestSupport {

// Puts a wrapper in front of the administrator runner in use, for as long as it lives: each
// command starts a second late, so that a user can act while it runs, and running() says
// whether one runs (from the wait before it to its end).
class SlowRunner
{
public:
    SlowRunner();
    bool running() const;

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_runner;
};

} // namespace TestSupport
