// The one rule for a player's file that is there and could not be read
// (damaged, cut short, too large, not readable, or written by a newer
// version of the program): it is never written over. Every loader of a
// player's file that a save of the program writes again hands the name here
// when it falls back to the defaults (KeyConfig.dat, which the program never
// writes, is left alone), and the file is renamed aside before any save can
// reach its name: NAME.newer for
// a newer version's file (a newer program reads it again once it is renamed
// back), NAME.unreadable for any other; when that name is taken, NAME.newer.2,
// NAME.newer.3 and so on, so a file set aside earlier is never replaced. The
// report log says so once: the name is free afterwards, so the next load is
// a first run's.
#pragma once

#include <string>

// Why the loader could not use the file: a newer version wrote it, or
// anything else.
enum class eUnreadable { CannotRead, Newer };

// Nothing at the name (a first run) and a name that is no regular file (a
// pipe, a device, a folder: refused unopened, not the player's to move, and
// never saved over by the atomic writer) are left as they are.
void KeepUnreadablePlayerFile(const std::string& strPath, eUnreadable why);
