/*
 * Checks that DeferredIconStyle's toolbar extension arrows, made only when first drawn, end up
 * identical to the base style's own icons, and that other standard icons pass through unchanged.
 * Each arrow is compared in both layout directions for its available sizes, its actual sizes and
 * its pixmaps at several requested sizes. The pixmaps are compared at scale 1 and 2 and in
 * disabled mode.
 */
#include "widgets/DeferredIconStyle.h"

#include <QIcon>
#include <QImage>
#include <QStyleOption>

#include <gtest/gtest.h>

// The extension arrows are made when first drawn, and then are the base style's own, at
// every size, scale and direction; other icons come from the base style unchanged.
TEST(DeferredIconStyle, ExtensionArrowsDrawAsTheBaseStylesOwn)
{
    DeferredIconStyle style;
    QStyle *base = style.baseStyle();
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            // Asking for the icon first, before anything is drawn from it, exercises the deferred
            // path.
            const QIcon deferred = style.standardIcon(arrow, &option);
            const QIcon own = base->standardIcon(arrow, &option);
            // A null base icon would make every comparison below meaningless, so the test stops
            // here.
            ASSERT_FALSE(own.isNull());
            EXPECT_FALSE(deferred.isNull());
            EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
            // 13 x 7 is a non-square size that no stock icon is likely to hold, so scaling and
            // padding are compared too.
            for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(32, 32), QSize(13, 7)}) {
                EXPECT_EQ(deferred.actualSize(size), own.actualSize(size));
                EXPECT_EQ(deferred.pixmap(size).toImage(), own.pixmap(size).toImage())
                    << arrow << " " << direction << " " << size.width();
                // Scale 2.0 requests a pixmap for a device pixel ratio of 2.
                EXPECT_EQ(deferred.pixmap(size, 2.0).toImage(), own.pixmap(size, 2.0).toImage());
                EXPECT_EQ(deferred.pixmap(size, QIcon::Disabled).toImage(),
                          own.pixmap(size, QIcon::Disabled).toImage());
            }
        }
    }
    const QIcon other = style.standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(other.pixmap(16).toImage(), base->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}
