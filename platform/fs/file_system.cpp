// Files through one path resolver, and the atomic save writer.
#include "platform/fs/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/text/cp932.h"

namespace plat::fs {

namespace {

namespace stdfs = std::filesystem;

// One folder's cached listing: the modification time it was read at, and its names without "." and
// "..", sorted.
struct cListing {
  struct timespec mtime {};
  std::vector<std::string> names;
};

// Guards g_Listings, which NamesIn fills and ForgetListings clears.
std::mutex g_ListingMutex;
std::map<std::string, cListing> g_Listings;
// The number of bytes after which WriteAll fails with ENOSPC; -1 leaves writes alone.
// SetWriteFaultAfter sets it.
std::atomic<long long> g_nWriteFaultAfter{-1};
// When set, WriteFileAtomic stops after the temporary is written and closed, leaves it on disk as
// an interrupted save would, and reports EINTR.
std::atomic<bool> g_bStopBeforeRename{false};

// A temporary is named target + "." + six random letters + this suffix, e.g.
// "save.dat.a1B2c3.saving"; IsSaveTemporaryName checks for this shape.
constexpr const char* kTemporarySuffix = ".saving";
constexpr size_t kTemporaryRandom = 6;  // the letters mkstemps fills in

// Seconds and nanoseconds must both match, so a change within the same second still refreshes a
// listing.
bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The names in a folder, cached until the folder's modification time moves,
// so a file made by anyone since is seen at once.
std::vector<std::string> NamesIn(const std::string& dir) {
  struct stat st;
  // A missing name or a name that is not a folder gives no names, and nothing is cached for it.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::lock_guard<std::mutex> lock(g_ListingMutex);
  auto it = g_Listings.find(dir);
  // A copy of the cached names is returned, so the caller keeps them after the lock is released.
  if (it != g_Listings.end() && SameTime(it->second.mtime, st.st_mtim)) return it->second.names;
  cListing listing;
  listing.mtime = st.st_mtim;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (struct dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      listing.names.push_back(e->d_name);
    }
    ::closedir(d);
  }
  // Sorted, so when several names differ only in case, Resolve's case-blind match picks the same
  // one each time, e.g. "A.TXT" before "a.txt".
  std::sort(listing.names.begin(), listing.names.end());
  // A folder that could not be opened is cached too, with no names, until its time moves.
  g_Listings[dir] = listing;
  return listing.names;
}

// Only ASCII letters are folded; bytes above 127, such as parts of UTF-8 or CP932 characters, must
// match exactly.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// lstat, so a link that leads nowhere still counts as present and is taken as spelled.
bool LExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// An empty base means nothing is joined yet: "a" gives "a", or "/a" for an absolute path; a base
// of "/" gives "/a", not "//a".
std::string Join(const std::string& base, bool bAbsolute, const std::string& name) {
  if (base.empty()) return bAbsolute ? "/" + name : name;
  if (base == "/") return "/" + name;
  return base + "/" + name;
}

// Windows drops trailing dots and blanks of a name; "." and ".." stay.
std::string TrimName(const std::string& name) {
  if (name == "." || name == "..") return name;
  size_t n = name.size();
  while (n > 0 && (name[n - 1] == '.' || name[n - 1] == ' ')) --n;
  // A name made only of dots and blanks, e.g. "...", stays as given, since trimming would leave
  // nothing.
  return n == 0 ? name : name.substr(0, n);
}

// Names on disk are UTF-8; they are given to the program as CP932 where they convert, and
// otherwise unchanged.
std::string ToProgramText(const std::string& utf8) {
  std::string out;
  if (Utf8ToCp932(utf8, out)) return out;
  return utf8;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  // Read once per call, so a change while writing applies from the next call.
  long long nFault = g_nWriteFaultAfter.load();
  size_t nDone = 0;
  while (nDone < n) {
    size_t nChunk = n - nDone;
    if (nFault >= 0) {
      if (static_cast<long long>(nDone) >= nFault) {
        errno = ENOSPC;
        return false;
      }
      // Chunks stop at the fault point: with a fault at 100 and 250 bytes to write, the first
      // write asks for at most 100, and the next round fails.
      nChunk = std::min<size_t>(nChunk, static_cast<size_t>(nFault) - nDone);
    }
    ssize_t r = ::write(fd, p + nDone, nChunk);
    if (r < 0) {
      // A write interrupted by a signal is tried again; a short write loops for the rest.
      if (errno == EINTR) continue;
      return false;
    }
    nDone += static_cast<size_t>(r);
  }
  return true;
}

// Opens a Linux path only when it names a regular file, whose size
// *pSize (when given) receives. The name is looked at before it is opened:
// opening a pipe waits for a writer (for ever, when there is none), opening
// a device can do anything, and neither has an end a reader could count on.
int OpenRegularFile(const std::string& strLinuxPath, int nFlags, off_t* pSize = nullptr) {
  struct stat st;
  // A name that does not exist passes this check, so an open with O_CREAT can make it.
  if (::stat(strLinuxPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularError;
    return -1;
  }
  // O_CLOEXEC keeps the descriptor from programs this one starts; 0666 is trimmed by the umask
  // when a file is created.
  const int fd = ::open(strLinuxPath.c_str(), nFlags | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  // And the file opened, for a name that was given to another meanwhile.
  const bool bStat = ::fstat(fd, &st) == 0;
  if (!bStat || !S_ISREG(st.st_mode)) {
    // The error is taken before close, which can change errno.
    const int nError = !bStat ? errno : S_ISDIR(st.st_mode) ? EISDIR : kNotRegularError;
    ::close(fd);
    errno = nError;
    return -1;
  }
  if (pSize) *pSize = st.st_size;
  return fd;
}

// Why a name could not be opened for reading, from the open's errno.
std::string WhyNotOpened(int nError) {
  if (nError == EISDIR) return "it is a folder";
  if (nError == kNotRegularError) return "it is not a regular file";
  return std::strerror(nError);
}

}  // namespace

std::string Resolve(const std::string& path) {
  // A leading slash or backslash makes the path absolute; anything else is taken from the current
  // folder.
  bool bAbsolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::vector<std::string> parts = SplitCp932Path(path);
  std::string base;
  bool bMatching = true;
  for (const std::string& raw : parts) {
    std::string name = TrimName(raw);
    if (name == ".") continue;
    std::vector<std::string> candidates;
    std::string utf8;
    if (Cp932ToUtf8Strict(name, utf8)) candidates.push_back(utf8);
    // The raw bytes become a second candidate only where they differ from the UTF-8 spelling, and
    // the only one where the name is not strict CP932.
    if (candidates.empty() || candidates[0] != name) candidates.push_back(name);
    std::string chosen = candidates[0];
    // ".." is joined unchanged and does not end the matching; once one part is not found, every
    // later part is joined in its first spelling, unlooked for.
    if (bMatching && name != "..") {
      bool bFound = false;
      for (const std::string& c : candidates) {
        if (LExists(Join(base, bAbsolute, c))) {
          chosen = c;
          bFound = true;
          break;
        }
      }
      if (!bFound) {
        // The folder built so far is listed, "." while a relative path has nothing joined yet.
        std::string dir = base.empty() ? (bAbsolute ? "/" : ".") : base;
        std::vector<std::string> names = NamesIn(dir);
        for (const std::string& c : candidates) {
          auto it = std::find_if(names.begin(), names.end(),
                                 [&](const std::string& n) { return EqualNoCase(n, c); });
          if (it != names.end()) {
            chosen = *it;
            bFound = true;
            break;
          }
        }
      }
      if (!bFound) bMatching = false;
    }
    base = Join(base, bAbsolute, chosen);
  }
  // A path that is empty or made only of "." parts resolves to the current folder, or to the root.
  if (base.empty()) return bAbsolute ? "/" : ".";
  return base;
}

// The 't' letters are dropped; "r", "w" and "a", with "+", become open flags, e.g. "wb+" gives
// O_RDWR | O_CREAT | O_TRUNC; any other first letter opens for reading.
std::FILE* Open(const std::string& path, const char* mode) {
  std::string strMode;
  for (const char* p = mode; *p; ++p)
    if (*p != 't') strMode += *p;
  const bool bBoth = strMode.find('+') != std::string::npos;
  int nFlags = bBoth ? O_RDWR : O_RDONLY;
  switch (strMode.empty() ? 'r' : strMode[0]) {
    case 'w':
      nFlags = (bBoth ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      nFlags = (bBoth ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      break;
  }
  // Through OpenRegularFile, so a pipe or device behind the name is refused rather than waited on.
  const int fd = OpenRegularFile(Resolve(path), nFlags);
  if (fd < 0) return nullptr;
  // On failure the descriptor is closed and fdopen's errno kept for the caller.
  std::FILE* fp = ::fdopen(fd, strMode.c_str());
  if (!fp) {
    const int nError = errno;
    ::close(fd);
    errno = nError;
  }
  return fp;
}

bool Exists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link that leads nowhere does not exist here, though Resolve would
  // pick it.
  return ::stat(Resolve(path).c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(Resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(Resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDirectory(const std::string& path) { return ::mkdir(Resolve(path).c_str(), 0777) == 0; }

bool RemoveFile(const std::string& path) { return ::unlink(Resolve(path).c_str()) == 0; }

bool RenameNoReplace(const std::string& from, const std::string& to, int* pError) {
  auto Failed = [pError](int nError) {
    if (pError) *pError = nError;
    return false;
  };
  const std::string strFrom = Resolve(from);
  // A name taken in another spelling resolves to the one that is there.
  const std::string strTo = Resolve(to);
  // With RENAME_NOREPLACE a taken name fails with EEXIST in the same step instead of being
  // replaced.
  if (::renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // Only the errors meaning the flag is not supported fall through to the other ways; any other
  // failure is final.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Failed(errno);
  // A file system without the flag: a second link cannot be made over a
  // name that is taken either.
  if (::link(strFrom.c_str(), strTo.c_str()) == 0) {
    // Where the old name cannot be removed, the new link is taken back, so the file is not left
    // under two names.
    if (::unlink(strFrom.c_str()) == 0) return true;
    const int nError = errno;
    ::unlink(strTo.c_str());
    return Failed(nError);
  }
  if (errno == EEXIST) return Failed(EEXIST);
  // Nor links: look first, as nothing else saves here meanwhile.
  if (LExists(strTo)) return Failed(EEXIST);
  if (::rename(strFrom.c_str(), strTo.c_str()) == 0) return true;
  return Failed(errno);
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  // An existing target is overwritten; failure comes back as false through ec, not as an
  // exception.
  return stdfs::copy_file(Resolve(from), Resolve(to), stdfs::copy_options::overwrite_existing, ec);
}

bool CopyTree(const std::string& from, const std::string& to) {
  std::string strFrom = Resolve(from);
  std::string strTo = Resolve(to);
  std::error_code ec;
  if (!stdfs::is_directory(strFrom, ec)) return false;
  bool bExisted = stdfs::exists(strTo, ec);
  // Without overwrite options, a file already present at the same place in the target makes the
  // copy fail.
  stdfs::copy(strFrom, strTo, stdfs::copy_options::recursive, ec);
  if (ec) {
    // Only a target this call made is removed on failure; a folder that was there keeps what was
    // copied into it.
    if (!bExisted) stdfs::remove_all(strTo, ec);
    return false;
  }
  return true;
}

bool RemoveTree(const std::string& path) {
  std::error_code ec;
  // A path that does not exist is no error here, so removing nothing gives true.
  stdfs::remove_all(Resolve(path), ec);
  return !ec;
}

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> out;
  // Sorted again after conversion, since CP932 bytes can sort otherwise than their UTF-8 names.
  for (const std::string& n : NamesIn(Resolve(folder))) out.push_back(ToProgramText(n));
  std::sort(out.begin(), out.end());
  return out;
}

eReadResult ReadFileBounded(const std::string& path, std::vector<uint8_t>& out, size_t nMaxBytes,
                            std::string* pWhy) {
  auto Refused = [pWhy](eReadResult result, std::string strWhy) {
    if (pWhy) *pWhy = std::move(strWhy);
    return result;
  };
  auto TooLarge = [&] {
    return Refused(eReadResult::TooLarge, "it is larger than " + std::to_string(nMaxBytes) +
                                              " bytes, far more than a file of its kind holds");
  };
  off_t nSize = 0;
  // nSize comes from the descriptor that is read, after it was found to be a regular file.
  const int fd = OpenRegularFile(Resolve(path), O_RDONLY, &nSize);
  if (fd < 0) {
    const int nError = errno;
    return Refused(nError == kNotRegularError || nError == EISDIR ? eReadResult::NotAFile
                                                                  : eReadResult::CannotOpen,
                   WhyNotOpened(nError));
  }
  // The file says its size: one above the cap is refused before a byte is
  // read.
  if (static_cast<uint64_t>(nSize) > nMaxBytes) {
    ::close(fd);
    return TooLarge();
  }
  std::vector<uint8_t> data;
  // The stated size was checked against the cap, so this never reserves more than nMaxBytes.
  data.reserve(static_cast<size_t>(nSize));
  eReadResult result = eReadResult::Read;
  uint8_t buf[65536];
  int nError = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = eReadResult::ReadError;
      nError = errno;
      break;
    }
    if (n == 0) break;
    // Compared with the room left rather than summed, so nothing overflows: with a cap of 100, 90
    // bytes read and 20 more arriving, 20 > 10 refuses the file.
    if (static_cast<size_t>(n) > nMaxBytes - data.size()) {
      result = eReadResult::TooLarge;  // it grew while being read
      break;
    }
    data.insert(data.end(), buf, buf + n);
  }
  ::close(fd);
  if (result == eReadResult::TooLarge) return TooLarge();
  if (result == eReadResult::ReadError)
    return Refused(result, std::string("it cannot be read: ") + std::strerror(nError));
  // out changes only on success; on any refusal it keeps what it held.
  out = std::move(data);
  return result;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t nMaxBytes,
                   std::string* pWhy) {
  // Every result but Read, NotAFile included, gives false.
  return ReadFileBounded(path, out, nMaxBytes, pWhy) == eReadResult::Read;
}

std::string WhyNotReadable(const std::string& path) {
  // Opened and closed at once; an empty string means the file could be opened for reading just
  // now.
  const int fd = OpenRegularFile(Resolve(path), O_RDONLY);
  if (fd < 0) return WhyNotOpened(errno);
  ::close(fd);
  return std::string();
}

std::string ShownPath(const std::string& path) {
  // Made absolute from the current folder and normalised: "save/../a.dat" in "/home/x" gives
  // "/home/x/a.dat"; it stays relative if the current folder cannot be read.
  stdfs::path shown(Resolve(path));
  if (shown.is_relative()) {
    std::error_code ec;
    const stdfs::path cwd = stdfs::current_path(ec);
    if (!ec) shown = cwd / shown;
  }
  return ToProgramText(shown.lexically_normal().string());
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, int* pError) {
  std::string strTarget = Resolve(path);
  // mkstemps replaces the six X's with random letters and creates the file.
  std::string strTemp = strTarget + "." + std::string(kTemporaryRandom, 'X') + kTemporarySuffix;
  auto Failed = [pError](int nError) {
    if (pError) *pError = nError;
    return false;
  };
  // A name that is no file was refused when it was read; the rename would
  // put a file in the place of a pipe or of a link to a device someone set
  // there on purpose.
  struct stat st;
  // A missing target passes, so the first save creates it.
  if (::stat(strTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Failed(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularError);
  // The suffix length tells mkstemps the X's sit just before ".saving".
  int fd = ::mkstemps(strTemp.data(), static_cast<int>(std::strlen(kTemporarySuffix)));
  if (fd < 0) return Failed(errno);
  // The umask can only be read by setting it, so it is put back at once; the temporary then gets
  // the mode a plain create would give, not mkstemps' 0600.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  int nError = 0;
  bool bOk = WriteAll(fd, static_cast<const uint8_t*>(data), size);
  // Synced before the rename, so the target's name never points at contents not yet on disk.
  if (bOk && ::fsync(fd) != 0) bOk = false;
  if (!bOk) nError = errno;
  // A close error counts only where nothing failed before, so the first errno is the one kept.
  if (::close(fd) != 0 && bOk) {
    bOk = false;
    nError = errno;
  }
  // The temporary stays, as after a crash; RemoveInterruptedSaveTemporaries finds such files.
  if (bOk && g_bStopBeforeRename.load()) return Failed(EINTR);
  // rename replaces the target in one step: a reader sees the old file or the new one, never part
  // of either.
  if (bOk && ::rename(strTemp.c_str(), strTarget.c_str()) != 0) {
    bOk = false;
    nError = errno;
  }
  // On any failure the temporary is removed and the target is left as it was.
  if (!bOk) {
    ::unlink(strTemp.c_str());
    return Failed(nError);
  }
  std::string strDir = stdfs::path(strTarget).parent_path().string();
  if (strDir.empty()) strDir = ".";
  // Syncing the folder keeps the rename itself; failures here are ignored, as the file is already
  // in place.
  int dfd = ::open(strDir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string GetCurrentDirectory() {
  std::error_code ec;
  std::string strCur = stdfs::current_path(ec).string();
  if (ec) return std::string();
  return ToProgramText(strCur);
}

bool SetCurrentDirectory(const std::string& path) {
  // Listings are forgotten even where chdir fails; cached relative folders such as "." would
  // otherwise name the old folder's contents.
  bool bOk = ::chdir(Resolve(path).c_str()) == 0;
  ForgetListings();
  return bOk;
}

void ForgetListings() {
  std::lock_guard<std::mutex> lock(g_ListingMutex);
  g_Listings.clear();
}

void SetWriteFaultAfter(long long nBytes) { g_nWriteFaultAfter = nBytes; }

void SetStopBeforeRename(bool bStop) { g_bStopBeforeRename = bStop; }

// "a.Zx9q0W.saving" (15 characters) passes; ".Zx9q0W.saving" (14) is too short; any character
// outside ASCII letters and digits in the random part fails.
bool IsSaveTemporaryName(const std::string& name) {
  const size_t nSuffix = std::strlen(kTemporarySuffix);
  // At least one character of the target's name, a dot, the random part.
  if (name.size() < 2 + kTemporaryRandom + nSuffix) return false;
  if (name.compare(name.size() - nSuffix, nSuffix, kTemporarySuffix) != 0) return false;
  // The index of the random part's first character.
  const size_t nRandom = name.size() - nSuffix - kTemporaryRandom;
  if (name[nRandom - 1] != '.') return false;
  for (size_t i = nRandom; i < nRandom + kTemporaryRandom; ++i) {
    const char c = name[i];
    const bool bAlnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!bAlnum) return false;
  }
  return true;
}

namespace {

// How deep the sweep goes into sub-folders: far below any folder a player
// makes, and a bound on a tree that loops.
constexpr int kSweepDepth = 16;

// Removes save temporaries in strDir and in sub-folders down to nDepthLeft more levels, and counts
// them; sub-folders are visited after closedir, so one folder is open at a time.
int SweepFolder(const std::string& strDir, int nDepthLeft) {
  int nRemoved = 0;
  DIR* d = ::opendir(strDir.c_str());
  if (!d) return 0;
  std::vector<std::string> vSubFolders;
  while (struct dirent* e = ::readdir(d)) {
    const std::string strName = e->d_name;
    if (strName == "." || strName == "..") continue;
    const std::string strPath = strDir + "/" + strName;
    // Links are never followed: whatever they lead to is not this folder's.
    struct stat st;
    if (::lstat(strPath.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // At depth 0 sub-folders are not entered.
      if (nDepthLeft > 0) vSubFolders.push_back(strPath);
      continue;
    }
    if (!S_ISREG(st.st_mode) || !IsSaveTemporaryName(strName)) continue;
    // A file that cannot be removed is passed over and not counted.
    if (::unlink(strPath.c_str()) == 0) ++nRemoved;
  }
  ::closedir(d);
  for (const std::string& strSub : vSubFolders) nRemoved += SweepFolder(strSub, nDepthLeft - 1);
  return nRemoved;
}

}  // namespace

int RemoveInterruptedSaveTemporaries(const std::string& folder, bool bSubFolders) {
  // Without sub-folders the depth is 0: only the folder itself is swept.
  return SweepFolder(Resolve(folder), bSubFolders ? kSweepDepth : 0);
}

}  // namespace plat::fs
