#pragma once

namespace MainMod {

// Gives the items of the support folder's Debug folder the permissions 755 where they
// have others (start-up, and Yes to "Did the test label print?"). Links are passed over.
void setDebugFolderPermissions();

} // namespace MainMod
