#pragma once

// Shared by the settings and maintenance tests: every test starts from the state the
// application has after start-up (make applied, line end and quote set, a fresh record,
// no sizes), and leaves no module state behind.
#include "app/App.h"
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

class SettingsFixture : public ::testing::Test
{
protected:
    // Every message is captured, so none can block a test; a test that checks messages
    // calls messages.emplace() to start afresh.
    void SetUp() override
    {
        reset();
        messages.emplace();
    }
    void TearDown() override
    {
        reset();
        messages.reset();
    }

    std::optional<TestSupport::CapturedMessages> messages;

    static void reset() { TestSupport::resetRunState(); }

    static LabelSizeRef addSize(const QString &name, double w, double h, bool mm = false)
    {
        auto size = std::make_shared<LabelSize>(name, w, h, mm);
        UtilityMod::sizes.append(size);
        return size;
    }

    // Stores texts in printerVars, in order.
    static void setTexts(std::initializer_list<std::pair<const char *, const char *>> pairs)
    {
        for (const auto &[key, value] : pairs)
            UtilityMod::printerVars.set(QString::fromUtf8(key), value);
    }

    // Uses the given text as the PPD template for this test.
    static void useTemplate(const QString &text)
    {
        x_zpl::loaded = true;
        x_zpl::permaText = text;
    }
};
