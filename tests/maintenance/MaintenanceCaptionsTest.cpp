// The Maintenance tab's row captions stand level with their buttons' captions.
#include "maintenance/MaintenanceTab.h"

#include "Artifacts.h"

#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The vertical middle of the dark pixels within the rectangle; none when it holds none.
std::optional<double> inkMiddle(const QImage &image, const QRect &area)
{
    // top and bottom hold the first and last rows that hold any dark pixel, and -1 means no such
    // row has been found yet. The scan goes row by row, and the break leaves a row at its first
    // dark pixel, so each row is tested only until it counts once.
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A pixel counts as ink when its gray level is below 110, so the light background and
            // button face are passed over.
            if (qGray(image.pixel(x, y)) < 110) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    if (top < 0)
        return std::nullopt;
    // This is the midpoint of the inked rows, not a weighted centre. For example, ink from row 40
    // through row 47 gives (40 + 47) / 2 = 43.5.
    return (top + bottom) / 2.0;
}

class MaintenanceCaptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are the same window size and panel geometry that MaintenanceFixture sets up.
        window.resize(736, 685);
        panel = new QStackedWidget(&window);
        panel->setGeometry(0, 83, 736, 602);
        tab = new MaintenanceTab(panel);
        panel->addWidget(tab);
        window.show();
        // The window must be exposed before geometry is final and before grab() draws real pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QStackedWidget *panel = nullptr;
    MaintenanceTab *tab = nullptr;
};

TEST_F(MaintenanceCaptions, EachCaptionIsCentredOnItsButton)
{
    // Each pair is a caption label and the control it labels; the last pair labels the port combo
    // box rather than a button.
    const std::pair<QLabel *, QWidget *> rows[] = {
        {tab->StaticText32, tab->maintTestBtn},         {tab->StaticText3222, tab->maintAdjDefBtn},
        {tab->StaticText32222, tab->maintAdjPageBtn},   {tab->StaticText32221, tab->maintAdjExtracBtn},
        {tab->Label10, tab->maintCalibrateBtn},         {tab->StaticText322, tab->maintQueueBtn},
        {tab->StaticText3221, tab->maintIntNameBtn},    {tab->StaticText32212, tab->maintExportBtn},
        {tab->Label11, tab->maintResetPrinterBtn},      {tab->StaticText32211, tab->maintDelBtn},
        {tab->uninstLbl, tab->uninstBtn},               {tab->StaticText31, tab->port},
    };
    for (const auto &[caption, button] : rows) {
        SCOPED_TRACE(caption->objectName().toStdString());
        // geometry() is in each widget's parent's coordinates, so the centres are compared
        // exactly, with no tolerance.
        EXPECT_EQ(caption->geometry().center().y(), button->geometry().center().y());
        // The masks split the alignment flags, so the vertical part and the horizontal part are
        // each checked on their own.
        EXPECT_EQ(caption->alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
        EXPECT_EQ(caption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // Both points are mapped into the tab's coordinates, so the caption's right edge and the
        // control's left edge are compared on one scale.
        EXPECT_LT(caption->mapTo(tab, caption->rect().topRight()).x(), button->mapTo(tab, QPoint()).x())
            << "the caption stays left of its control";
    }

    // As drawn: the uninstall row's two captions (its button is enabled, so dark).
    const QImage image = tab->grab().toImage();
    const QRect caption = tab->uninstLbl->geometry();
    // The rectangle is shrunk by 12 px on each side and 5 px at top and bottom, so the scan keeps
    // to the button's inner area.
    const QRect button = tab->uninstBtn->geometry().adjusted(12, 5, -12, -5);
    const auto captionMiddle = inkMiddle(image, caption);
    const auto buttonMiddle = inkMiddle(image, button);
    ASSERT_TRUE(captionMiddle && buttonMiddle);
    // The two ink middles may differ by at most 2 px, and the failure message prints both values.
    EXPECT_LE(std::abs(*captionMiddle - *buttonMiddle), 2.0) << *captionMiddle << " vs " << *buttonMiddle;
    TestSupport::saveGrab(tab, "maintenance-captions");
}

} // namespace
