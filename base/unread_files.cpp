// Why files could not be read, and the needed file a run ends on.
#include "base/unread_files.h"

#include <mutex>

#include "platform/fs/file_system.h"

namespace {

// The stage loads on a thread of its own while others read: one lock for
// both notes.
struct cUnreadNotes {
  std::mutex lock;
  std::string strPath;
  std::string strWhy;
  bool bNeeded = false;
  std::string strNeededCause;
  std::string strNeededOwnText;
};

cUnreadNotes& Notes() {
  static cUnreadNotes notes;
  return notes;
}

}  // namespace

void NoteUnreadFile(const std::string& strPath, const std::string& strWhy) {
  cUnreadNotes& n = Notes();
  std::lock_guard<std::mutex> hold(n.lock);
  n.strPath = strPath;
  n.strWhy = strWhy;
}

void ForgetUnreadFile(const std::string& strPath) {
  cUnreadNotes& n = Notes();
  std::lock_guard<std::mutex> hold(n.lock);
  if (n.strPath != strPath) return;
  n.strPath.clear();
  n.strWhy.clear();
}

std::string WhyUnread(const std::string& strPath) {
  {
    cUnreadNotes& n = Notes();
    std::lock_guard<std::mutex> hold(n.lock);
    if (n.strPath == strPath && !n.strWhy.empty()) return n.strWhy;
  }
  if (strPath.empty()) return "no file is named";
  const std::string strWhy = plat::fs::WhyNotReadable(strPath);
  return strWhy.empty() ? "what it holds cannot be used" : strWhy;
}

std::string DescribeUnreadFile(const std::string& strPath) {
  return "cannot read " + plat::fs::ShownPath(strPath) + ": " + WhyUnread(strPath);
}

std::string WithUnreadReason(const std::string& strText, const std::string& strPath) {
  return strText + "\n(" + WhyUnread(strPath) + ")";
}

void NoteNeededFileFailed(const std::string& strPath, const std::string& strOwnText) {
  std::string strCause = DescribeUnreadFile(strPath);
  cUnreadNotes& n = Notes();
  std::lock_guard<std::mutex> hold(n.lock);
  if (n.bNeeded) return;
  n.bNeeded = true;
  n.strNeededCause = std::move(strCause);
  n.strNeededOwnText = strOwnText;
}

bool GetNeededFileFailure(std::string& strCause, std::string& strOwnText) {
  cUnreadNotes& n = Notes();
  std::lock_guard<std::mutex> hold(n.lock);
  if (!n.bNeeded) return false;
  strCause = n.strNeededCause;
  strOwnText = n.strNeededOwnText;
  return true;
}

void ForgetNeededFileFailure() {
  cUnreadNotes& n = Notes();
  std::lock_guard<std::mutex> hold(n.lock);
  n.strPath.clear();
  n.strWhy.clear();
  n.bNeeded = false;
  n.strNeededCause.clear();
  n.strNeededOwnText.clear();
}
