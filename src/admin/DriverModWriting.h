#pragma once

#include <QString>

// What the PPD writer needs of the driver installer's DriverMod.enableWriting: make a
// folder writable for the login user. Kept apart from DriverMod so the two subsystems
// can grow independently; when DriverMod::enableWriting exists, this one should call it
// (or its callers move over) so the rule lives in one place.
namespace DriverModWriting {

// When the folder exists: with administrator rights, gives it (recursively) to the
// login user and the administrators' group unless it already belongs to them, then
// sets its permissions to 775 unless they are already. A refused command shows
// "Could not set owner on " / "Could not set perms on " and the path; nothing else is
// reported.
void enableWriting(const QString &folder);

} // namespace DriverModWriting
