#pragma once

#include <QObject>
#include <QPointer>
#include <QHash>

// Lets a platform object that runs on its own (a running animation) reach the object that
// started it without keeping that object alive. The platform side holds only the owner's
// delegate id; every message goes through ObjectForID, which answers null once the owner
// is gone, so a late message is dropped instead of reaching a destroyed object.
class LumoCocoaDelegate : public QObject
{
    Q_OBJECT
public:
    ~LumoCocoaDelegate() override;

    // The owner of a delegate id, or null when there is none (any more).
    static LumoCocoaDelegate *ObjectForID(quintptr id);

protected:
    explicit LumoCocoaDelegate(QObject *parent = nullptr);

    // The id to hand to the platform in place of the owner itself.
    quintptr DelegateReference() const { return mDelegateRef; }

    // Drops this owner from the map ahead of its destruction, so that messages sent while
    // a subclass tears down its platform objects reach no half-destroyed owner.
    void ForgetDelegate();

    // Delegate id -> owner, weak: the map never extends an owner's life.
    static QHash<quintptr, QPointer<LumoCocoaDelegate>> &CocoaDelegateMap();

private:
    // Ids are never reused, so a message meant for a destroyed owner cannot reach a new
    // object that happens to live at the same address.
    quintptr mDelegateRef;
};
