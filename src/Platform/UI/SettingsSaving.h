// Storing the user settings from a screen: a failed write (a full disk, a folder that cannot be
// written) is told in an alert, once until a write succeeds again; the change stays in memory
// and goes to disk with the next successful write.
#pragma once

namespace vx {

class UserDefaults;

// Returns what synchronize() returned.
bool synchronizeOrTellUser(UserDefaults& defaults);

}  // namespace vx
