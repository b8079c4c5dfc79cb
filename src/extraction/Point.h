#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <memory>

// An integer point in label coordinates; shared like Rect (see Rect.h).
struct Point {
    // Top before Left, as for Rect.
    Point(qint32 top, qint32 left) : Left(left), Top(top) {}

    qint32 Left = -1;
    qint32 Top = -1;
};

using PointPtr = std::shared_ptr<Point>;

inline PointPtr makePoint(qint32 top, qint32 left)
{
    return std::make_shared<Point>(top, left);
}

Q_DECLARE_METATYPE(PointPtr)
