/*
 * A combo box whose closed field draws the current text elided in the middle to the width the
 * style gives it, and whose tooltip holds the full text only when it does not fit. paintEvent and
 * refreshTip both measure against textRoom, so the elision and the tooltip always agree. The
 * tooltip is recomputed when the text, size, font or style changes.
 */
#include "widgets/PopupMenu.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

PopupMenu::PopupMenu(QWidget *parent)
    : QComboBox(parent)
{
    // Also emitted when the current row's text changes in place.
    connect(this, &QComboBox::currentTextChanged, this, &PopupMenu::refreshTip);
}

// Edit-field width less 2 for the label's inset, less the icon and a 4-pixel gap when the row has
// an icon. With a 120-pixel field and a 16-pixel icon: 120-2-20 = 98.
int PopupMenu::textRoom(const QStyleOptionComboBox &option) const
{
    // The style draws the label one pixel inside the edit field, after the row's icon.
    int room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return room;
}

void PopupMenu::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no current row, the placeholder is drawn in the placeholder colour and elided like any
    // row text.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, textRoom(option));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PopupMenu::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    refreshTip();
}

void PopupMenu::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refreshTip();
}

void PopupMenu::refreshTip()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = currentText();
    // An empty string clears the tooltip when the text fits.
    setToolTip(fontMetrics().horizontalAdvance(text) > textRoom(option) ? text : QString());
}
