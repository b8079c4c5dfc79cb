#include "ExtracWindowFixture.h"

#include "CutControls.h"
#include "QtPrint.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using LabelSizeField = ExtracWindowFixture;

// The preset names are longer than the tool bar's size popup: the closed popup shows the
// chosen one elided, with the whole name as its tooltip.
TEST_F(LabelSizeField, APresetNameReadsWholeOrCarriesItsTooltip)
{
    const QString name = QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm");
    UtilityMod::sizes.clear();
    addSize(name, 4, 6);
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(window->sizesPop->currentText(), name);
    EXPECT_EQ(TestSupport::cutControls(window), QStringList());
    TestSupport::saveGrab(window, "extraction-window-long-size");
}

} // namespace
