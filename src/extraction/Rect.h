#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <memory>

// An integer rectangle in label coordinates (points from the label's top-left corner).
// Shared, never copied: the editor's crop rectangle and section arrays, the palette's rows
// and the container's AddedMoveSection all hold the same object, and a section is announced
// before its coordinates are set, so its holders must see later changes.
struct Rect {
    // Top before Left, as every caller passes them.
    Rect(qint32 top, qint32 left, qint32 width, qint32 height)
        : Left(left), Top(top), Width(width), Height(height)
    {
    }

    qint32 Left = -1;
    qint32 Top = -1;
    // Width and Height may be zero or negative: a section dragged up or left keeps its sign.
    qint32 Width = -1;
    qint32 Height = -1;
};

using RectPtr = std::shared_ptr<Rect>;

inline RectPtr makeRect(qint32 top, qint32 left, qint32 width, qint32 height)
{
    return std::make_shared<Rect>(top, left, width, height);
}

Q_DECLARE_METATYPE(RectPtr)
