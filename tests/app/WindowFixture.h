#pragma once

#include "ScopedEnv.h"

#include "app/Window1.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

class QImage;

// A fresh main window for each test, shown offscreen and deleted afterwards; the
// modifier keys read as released.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until the window's height has settled at `height`.
    ::testing::AssertionResult heightBecomes(int height, int timeoutMs = 3000);
    // The window's picture as it shows now.
    QImage grabWindow();

    Window1 *window = nullptr;
};

// Sets (or unsets) an environment variable for as long as it lives.
using ScopedEnvironment = TestSupport::ScopedEnv;

// A runner in front of the fake one that writes each command line to a log.
class LoggingRunner
{
public:
    LoggingRunner();
    // The logged lines that begin with the prefix.
    QStringList commands(const QString &prefix = {}) const;

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnvironment> m_runner;
};
