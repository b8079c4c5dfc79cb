#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle whose outline is drawn in one colour on the top and left edges and in
// another on the bottom and right edges (panels, header bands, separator lines). Controls may
// sit inside it as its children.
class Rectangle : public QWidget
{
    Q_OBJECT
public:
    explicit Rectangle(QWidget *parent);
    // A rectangle at `geometry` in its parent, with a one-colour outline.
    Rectangle(QWidget *parent, const QRect &geometry, const QColor &fill, int borderWidth = 0,
              const QColor &borderColor = QColor(0, 0, 0));

    QColor fillColor = Qt::white;
    int borderWidth = 1;
    QColor topLeftColor = Qt::black;
    QColor bottomRightColor = Qt::black;

protected:
    void paintEvent(QPaintEvent *event) override;
};
