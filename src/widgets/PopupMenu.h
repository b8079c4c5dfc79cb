#pragma once

#include <QComboBox>

class QStyleOptionComboBox;

// A popup menu as window layouts place them. Its closed field keeps the layout's width: a
// current row wider than the field shows elided in the middle (both ends tell rows apart:
// a device's name and its backend, a size's inches and millimetres), and the popup's
// tooltip then gives the whole row. (Qt already opens the list as wide as its longest row.)
class PopupMenu : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The width the closed field draws its text in.
    int textRoom(const QStyleOptionComboBox &option) const;
    void refreshTip();
};
