#pragma once

#include "ScopedEnv.h"

#include "app/Window1.h"

#include <QByteArray>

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

