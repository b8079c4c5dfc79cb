/*
 * Widens a combo box's drop-down list to fit its widest row text plus room for the frame, a scroll
 * bar and margins, and never narrower than the closed box.
 */
#include "widgets/PopupList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

void fitListToRows(QComboBox *popup)
{
    QAbstractItemView *list = popup->view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int row = 0; row < popup->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(popup->itemText(row)));
    // Room beside the text: both frame sides, a scroll bar's width whether or not one shows, four
    // focus margins and 24 pixels. With frame 1, scroll bar 15 and margin 2, that is 2+15+8+24 =
    // 49.
    const int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                       + 4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 24;
    list->setMinimumWidth(std::max(popup->width(), widest + chrome));
}
