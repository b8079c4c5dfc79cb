#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

// A push button drawn by hand: a rounded rectangle with a flat or vertical-gradient fill,
// an optional border, one line of text, an optional centred picture, an optional pop-up
// triangle and a tab underline. It has a normal, a hover and a pressed look; a disabled
// button is drawn more transparent. Everything is drawn at twice the size, then scaled
// down into the control.
//
// The properties are plain members, as a layout sets them; call update() after changing
// one on a shown button. With UseDefaultColors (the default) every paint replaces the
// colours by the preset of isDefault, and with UseDefaultFont the font by "System" 12.
class ButtonBox : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonBox(QWidget *parent = nullptr);

    bool appearsDisabled = false;
    QColor borderColour = QColor(0x7D, 0x7D, 0x7D);
    // 0 draws no border and no tab underline.
    int borderWidth = 1;
    QImage buttonImage;
    // Drawn in place of an empty or "Untitled" text.
    QString Caption;
    int cornerHeight = 5;
    int cornerWidth = 5;
    QColor downEndColour = QColor(0x78, 0x78, 0x78);
    QPointer<QWidget> dropWindow;
    QColor endColour = QColor(0xEE, 0xEE, 0xEE);
    QColor fillColour = QColor(0xFE, 0xFF, 0xFE);
    bool hasBackColour = true;
    bool hasGradient = true;
    bool hasImage = false;
    QColor highlightColour = QColor(0xE1, 0xE0, 0xE3);
    bool isDefault = false;
    bool isTab = false;
    int mIndex = -1;
    QColor mouseDownColour = QColor(0x96, 0x96, 0x9F);
    bool mouseIsDown = false;
    bool mouseOver = false;
    QColor overEndColour = QColor(0xAB, 0xAB, 0xAB);
    bool Popup = false;
    bool popupMenu = false;
    // Index of the selected button of a group of tab buttons.
    int selected = 0;
    bool showsMouseDown = true;
    bool showsMouseOver = true;
    QString text;
    int textAlign = 1;          // 0 left, 1 centre, 2 right
    QColor textColour = QColor(0, 0, 0);
    QColor textDownColor = QColor(0xFF, 0xFF, 0xFF);
    QString textFont = QStringLiteral("Arial");
    bool textInset = true;      // a shadow copy of the text one pixel off
    int textPlacement = 1;      // 0 top, 1 middle, 2 bottom
    QColor textRolloverColour = QColor(0, 0, 0);
    double textSize = 12;
    double transparency = 0;    // 0 opaque to 100 invisible
    bool UseDefaultColors = true;
    bool UseDefaultFont = true;
    // The button's index within a group of like buttons (-1: none).
    int Index = -1;

    // Raises MouseUp, then Action, without touching the state or the look.
    void push();

Q_SIGNALS:
    // On every release of an accepted press, before MouseUp.
    void Action();
    void MouseDown();
    void MouseEnter();
    void MouseExit();
    void MouseUp();
    void Open();

protected:
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage paintPicture();
    void applyPreset();

    bool mOpened = false;
};
