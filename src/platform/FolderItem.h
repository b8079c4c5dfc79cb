#pragma once

#include <QString>

#include <optional>

// What the installer reads of a file or folder on disk. An item is a path; a null
// QString stands for an absent item.
namespace FolderItem {

// The item's last path component ("Tolvane" for "/Library/Printers/Tolvane/").
QString name(const QString &path);

// Present on disk (a dangling symbolic link counts, since it takes the name).
bool exists(const QString &path);

// Permission bits in octal without leading zeros ("755", "4755", "644"); empty when
// the item does not exist.
QString permissions(const QString &path);

// Owner and group names; empty when the item does not exist.
QString owner(const QString &path);
QString group(const QString &path);

// True when the item and everything inside it (symbolic links themselves, not what
// they point at) belong to the user and group named, as `chown -R` leaves them; false
// when the item does not exist or a name is unknown.
bool ownedThroughout(const QString &path, const QString &user, const QString &group);

// Modification time in nanoseconds; absent when the item does not exist. `cp -p`
// keeps it, so it serves as the item's creation date.
std::optional<qint64> modified(const QString &path);

} // namespace FolderItem
