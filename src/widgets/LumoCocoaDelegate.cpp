/*
 * Registers each delegate under a fresh id in a process-wide weak map at construction and removes
 * it at destruction, so ObjectForID maps an id to its live owner or null.
 */
#include "widgets/LumoCocoaDelegate.h"

namespace {

quintptr nextDelegateId()
{
    static quintptr last = 0;
    return ++last;
}

} // namespace

LumoCocoaDelegate::LumoCocoaDelegate(QObject *parent)
    : QObject(parent)
    , mDelegateRef(nextDelegateId())
{
    CocoaDelegateMap().insert(mDelegateRef, this);
}

LumoCocoaDelegate::~LumoCocoaDelegate()
{
    ForgetDelegate();
}

void LumoCocoaDelegate::ForgetDelegate()
{
    CocoaDelegateMap().remove(mDelegateRef);
}

LumoCocoaDelegate *LumoCocoaDelegate::ObjectForID(quintptr id)
{
    // value() gives an empty QPointer for an unknown id, so an id that was forgotten answers null.
    return CocoaDelegateMap().value(id).data();
}

QHash<quintptr, QPointer<LumoCocoaDelegate>> &LumoCocoaDelegate::CocoaDelegateMap()
{
    static QHash<quintptr, QPointer<LumoCocoaDelegate>> map;
    return map;
}
