// One running copy per project folder: an advisory lock on a file in the
// project folder itself, holding the process id of the copy that holds it.
// Every copy of one project finds it there, whatever its environment; two
// different games never meet. Where the folder cannot hold the file (its
// file system refuses it, or takes no locks) the lock is a file in /tmp
// named from the folder's real path and the user, which is the same for
// every copy too. The file goes when its copy lets go of it.
#pragma once

#include <string>

namespace plat {

enum class eInstanceLock { Acquired, HeldByOther, Failed };

// Takes the lock of the project folder strProjectDir (any spelling of it:
// the real path names the lock). With HeldByOther, nOtherPid is the running
// copy's process id (0 when it could not be read); with Failed, strError
// says why in English.
eInstanceLock AcquireInstanceLock(const std::string& strProjectDir, int& nOtherPid,
                                  std::string& strError);
// Removes the lock file and lets go of it.
void ReleaseInstanceLock();
// Where the lock of a project folder lives, and where it lives when the
// folder cannot hold it; empty when the folder's real path cannot be found.
std::string InstanceLockPath(const std::string& strProjectDir);
std::string FallbackInstanceLockPath(const std::string& strProjectDir);

enum class eEndCopy { NotRunning, Asked, NotPermitted };

// Asks the copy to close (SIGTERM), as its close box would: it saves what it
// saves on closing, ends its threads and lets go of its lock.
eEndCopy AskOtherCopyToClose(int nPid);
// Ends the copy at once (SIGKILL); false when there was no such process.
bool KillOtherCopy(int nPid);

}  // namespace plat
