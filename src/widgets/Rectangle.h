#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with an optional border, as window layouts place them (panels,
// header bands, separator lines). Controls may sit inside it as its children.
class Rectangle : public QWidget
{
    Q_OBJECT
public:
    explicit Rectangle(QWidget *parent, const QRect &geometry, const QColor &fillColor,
                       int borderWidth = 0, const QColor &borderColor = QColor(0, 0, 0));

    QColor FillColor;
    QColor BorderColor;
    int BorderWidth;

protected:
    void paintEvent(QPaintEvent *event) override;
};
