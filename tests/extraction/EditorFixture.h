#pragma once

#include "TestSupport.h"

#include "extraction/PdfPageSource.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The page editor in its control, shown at a 4 x 6 inch label, with a page popup and the
// page source the test hands in.
class EditorFixture : public ::testing::Test
{
protected:
    void showEditor(std::function<std::unique_ptr<PdfPageSource>()> sources)
    {
        ASSERT_TRUE(dir.isValid());
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        canvas = control.editCanvas();
        canvas->pdfPagesPopup = &pages;
        canvas->pageSourceFactory = std::move(sources);
        control.setLabelSize(4, 6, QStringLiteral("in"));
    }

    QTemporaryDir dir;
    SelectControl control;
    SelectCanvas *canvas = nullptr;
    QComboBox pages;
    TestSupport::CapturedMessages messages;
};
