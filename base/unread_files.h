// Files that could not be read, and why. The readers note why as they
// refuse a file (not there, not readable, too large, too short, too new,
// damaged); the program's messages that name a file give the reason with
// it; and when the run ends because a file the game needs could not be
// read, the report log and the line on standard error name that file, where
// it is, and why, whatever the program's own words for it were (a box, a
// line in the debug log only, or none).
#pragma once

#include <string>

// Readers: strPath (as the program names it) could not be read, for strWhy
// (English). A later note replaces it; a reader that then reads the file
// forgets it.
void NoteUnreadFile(const std::string& strPath, const std::string& strWhy);
void ForgetUnreadFile(const std::string& strPath);
// Why strPath could not be read: what its reader noted last, else what the
// file system says of the name now, else that what it holds cannot be used.
std::string WhyUnread(const std::string& strPath);
// "cannot read <path where it is>: <why>" (CP932), for the report log and
// standard error.
std::string DescribeUnreadFile(const std::string& strPath);
// The program's own text on strPath (which names it), with why on a line
// of its own after it.
std::string WithUnreadReason(const std::string& strText, const std::string& strPath);

// The game cannot go on without strPath, which could not be read;
// strOwnText holds the program's own words on it ("" when it has none). The
// first such file since the report log was made is the cause a run that
// ends on it is told by.
void NoteNeededFileFailed(const std::string& strPath, const std::string& strOwnText);
// That cause: DescribeUnreadFile of the file, and its own words; false when
// no needed file failed.
bool GetNeededFileFailure(std::string& strCause, std::string& strOwnText);
// A new run (a new report log) starts with none, and with no reader's note.
void ForgetNeededFileFailure();
