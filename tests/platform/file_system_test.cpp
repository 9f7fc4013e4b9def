// The path resolver and the atomic save writer on temporary folders.
#include "platform/fs/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace plat::fs {
namespace {

// CP932 spellings of names that the folder holds in UTF-8. "ソ" (83 5C) and
// "表" (95 5C) end in the byte of a backslash.
const std::string kSo = "\x83\x5c";
const std::string kHyo = "\x95\x5c";
const std::string kGame = "\x83\x51\x81\x5b\x83\x80";  // ゲーム

std::string Slurp(const std::string& path) {
  std::vector<uint8_t> v;
  if (!ReadWholeFile(path, v, 1 << 20)) return "<none>";
  return std::string(v.begin(), v.end());
}

}  // namespace

// Each case asks for a stored file in another spelling, and both Slurp and Exists must find the
// same file. The spellings cover backslashes, other letter case, doubled separators after a
// leading "./", CP932 bytes for UTF-8 names, a trailing dot and space, and an absolute path under
// the folder.
TEST(PathResolver, FindsExistingFilesWhateverTheSpelling) {
  cTempFolder dir(true);
  dir.Write("Data/Stg4/Stage1.stg4_783", "stage");
  dir.Write("bmp/ソフト/表.bmp", "picture");
  dir.Write("wave/ゲーム.wav", "sound");
  // This stored name is itself in CP932 bytes, so the resolver must also match names byte for
  // byte, not only after converting them.
  dir.Write("raw/\x83\x51.bin", "raw bytes");  // a name stored in CP932 bytes
  struct Case {
    std::string strPath;
    std::string strContent;
  };
  for (const Case& c :
       {Case{"data\\stg4\\stage1.STG4_783", "stage"}, Case{"DATA/STG4/Stage1.stg4_783", "stage"},
        Case{"./data\\\\stg4//Stage1.stg4_783", "stage"},
        Case{"bmp\\" + kSo + "\x83\x74\x83\x67\\" + kHyo + ".BMP", "picture"},
        Case{"Wave\\" + kGame + ".wav", "sound"}, Case{"raw\\\x83\x51.bin", "raw bytes"},
        Case{"data\\stg4\\Stage1.stg4_783. ", "stage"},
        Case{dir.Path() + "/DATA/stg4/STAGE1.stg4_783", "stage"}}) {
    EXPECT_EQ(Slurp(c.strPath), c.strContent) << c.strPath;
    EXPECT_TRUE(Exists(c.strPath)) << c.strPath;
  }
  // A missing leaf gives false rather than matching a neighbouring name.
  EXPECT_FALSE(Exists("data\\stg4\\missing.stg4_783"));
  EXPECT_TRUE(IsDirectory("DATA\\STG4"));
  // IsDirectory separates folders from files in any spelling.
  EXPECT_FALSE(IsDirectory("data\\stg4\\Stage1.stg4_783"));
}

TEST(PathResolver, NewNamesKeepTheirSpellingUnderMatchedFolders) {
  cTempFolder dir(true);
  // The empty file only makes "User_Data" exist with that letter case.
  dir.Write("User_Data/keep.txt", "");
  // Only parts that exist take their stored spelling. "Rpl4" and "New.rpl4_783" do not exist, so
  // they keep the caller's letters, while the CP932 name below comes back converted to UTF-8.
  EXPECT_EQ(Resolve("user_data\\Rpl4\\New.rpl4_783"), "User_Data/Rpl4/New.rpl4_783");
  EXPECT_EQ(Resolve("user_data\\" + kHyo + ".dat"), "User_Data/表.dat");
  EXPECT_TRUE(MakeDirectory("user_data\\story"));
  // MakeDirectory gives false when the folder exists in any spelling, so no second folder "Story"
  // appears beside "story".
  EXPECT_FALSE(MakeDirectory("USER_DATA\\Story"));  // already there
  EXPECT_TRUE(dir.Has("User_Data/story"));
  // Open resolves through the same rules, so the new file lands in the existing folder with its
  // name converted to UTF-8.
  std::FILE* fp = Open("USER_DATA\\story\\" + kSo + ".txt", "wt");
  ASSERT_NE(fp, nullptr);
  std::fputs("x", fp);
  std::fclose(fp);
  EXPECT_EQ(dir.Read("User_Data/story/ソ.txt"), "x");
}

TEST(PathResolver, ListsInProgramTextSortedByBytes) {
  cTempFolder dir(true);
  for (const char* n : {"b.txt", "A.txt", "表.bmp"}) dir.Write(std::string("f/") + n, "");
  // List gives names back in CP932, so "表.bmp" returns as kHyo bytes. Sorting by bytes puts "A"
  // (0x41) before "b" (0x62), and the lead byte 0x95 last.
  EXPECT_EQ(List("F"), (std::vector<std::string>{"A.txt", "b.txt", kHyo + ".bmp"}));
}

TEST(PathResolver, CopyAndRemoveTrees) {
  cTempFolder dir(true);
  dir.Write("default/database/Sound.dat", "s");
  dir.Write("default/System.dat", "y");
  // CopyTree resolves "Default" to "default" and copies the sub-folders as well.
  EXPECT_TRUE(CopyTree("Default", "data"));
  EXPECT_EQ(dir.Read("data/database/Sound.dat"), "s");
  // A missing source fails without creating the destination.
  EXPECT_FALSE(CopyTree("nothing_here", "data2"));
  EXPECT_FALSE(dir.Has("data2"));
  // RemoveTree resolves "DATA" to "data" the same way.
  EXPECT_TRUE(RemoveTree("DATA"));
  EXPECT_FALSE(dir.Has("data"));
}

TEST(AtomicWriter, ReplacesTheFileWhole) {
  cTempFolder dir(true);
  dir.Write("user_data/Option.dat", "old contents");
  // The target is named in another spelling, and the replacement keeps the stored name
  // "Option.dat" rather than adding an "option.dat".
  ASSERT_TRUE(WriteFileAtomic("USER_DATA\\option.dat", "new", 3));
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "new");
  EXPECT_EQ(List("user_data").size(), 1u);  // no temporary file left
}

TEST(AtomicWriter, FailedWriteLeavesTheOldFile) {
  cTempFolder dir(true);
  dir.Write("user_data/Option.dat", "old contents");
  std::string big(100000, 'n');
  // At 4096 the hook stops the 100000-byte write before it finishes. The value -1 disarms it, and
  // this must happen before the next save, or that save fails too.
  SetWriteFaultAfter(4096);
  EXPECT_FALSE(WriteFileAtomic("user_data\\Option.dat", big.data(), big.size()));
  SetWriteFaultAfter(-1);
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "old contents");
  // The failed save's temporary file is gone; only Option.dat remains.
  EXPECT_EQ(List("user_data").size(), 1u);
  // A folder that does not exist cannot take the temporary file either.
  int nError = 0;
  EXPECT_FALSE(WriteFileAtomic("no_folder\\x.dat", "x", 1, &nError));
  EXPECT_EQ(nError, ENOENT);
  // The full disk the fault hook plays is the reason given.
  SetWriteFaultAfter(0);
  EXPECT_FALSE(WriteFileAtomic("user_data\\Option.dat", "new", 3, &nError));
  SetWriteFaultAfter(-1);
  EXPECT_EQ(nError, ENOSPC);
}

TEST(AtomicWriter, TemporaryNamesAreRecognisable) {
  const struct {
    const char* szName;
    bool bTemporary;
  } rows[] = {
      {"Option.dat.a1B2c3.saving", true},
      {"x.000000.saving", true},
      {"Story1.dat.ZZZZZZ.saving", true},
      {"Option.dat", false},
      {"Option.dat.a1B2c3", false},          // no suffix
      {".a1B2c3.saving", false},             // no target name
      {"Option.dat.a1B2c.saving", false},    // five random letters
      {"Option.dat.a1B2c34.saving", false},  // seven
      {"Option.dat-a1B2c3.saving", false},   // no dot before them
      {"Option.dat.a1-2c3.saving", false},
      {"Option.dat.a1B2c3.saving2", false},
      {"notes.saving", false},
      {"", false},
  };
  // The rows pin the pattern: a non-empty target name, a dot, exactly six letters or digits of
  // either case, then ".saving" at the very end. Anything else is an ordinary file.
  for (const auto& row : rows)
    EXPECT_EQ(IsSaveTemporaryName(row.szName), row.bTemporary) << row.szName;
}

TEST(AtomicWriter, TemporariesOfInterruptedSavesAreSweptAndNothingElse) {
  cTempFolder dir(true);
  dir.Write("user_data/Option.dat", "old contents");
  // A save stopped before its rename leaves the old file whole and a
  // temporary file that tells itself apart.
  SetStopBeforeRename(true);
  EXPECT_FALSE(WriteFileAtomic("user_data\\Option.dat", "new", 3));
  SetStopBeforeRename(false);
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "old contents");
  std::vector<std::string> left = List("user_data");
  ASSERT_EQ(left.size(), 2u);
  // List sorts by bytes, and "Option.dat" is a prefix of the temporary's name, so the temporary is
  // left[1].
  EXPECT_EQ(left[1].rfind("Option.dat.", 0), 0u);
  EXPECT_TRUE(IsSaveTemporaryName(left[1])) << left[1];
  EXPECT_EQ(dir.Read("user_data/" + left[1]), "new");
  const std::string strKilled = "user_data/" + left[1];
  // What a killed save leaves, however recently ...
  const std::string kStale[] = {strKilled, "user_data/Option.dat.Qx81Zt.saving",
                                "user_data/x.000000.saving"};
  // ... and what only looks like it.
  const char* const kKept[] = {"user_data/Option.dat", "user_data/Option.dat.Qx81Zt",
                               "user_data/notes.saving", "user_data/Option.dat.Q-81Zt.saving"};
  // strKilled exists already, and a random name could equal another entry, so only missing names
  // are written.
  for (const std::string& str : kStale)
    if (!dir.Has(str)) dir.Write(str, "half a save");
  for (const char* sz : kKept)
    if (!dir.Has(sz)) dir.Write(sz, "keep");
  // A folder carrying a temporary's name is not a file, so it must survive the sweep.
  std::filesystem::create_directories(dir / "user_data/Old.dat.abcdef.saving");  // a folder

  // The sweep resolves "USER_DATA", removes the three stale files however new they are, and
  // returns that count.
  EXPECT_EQ(RemoveInterruptedSaveTemporaries("USER_DATA"), 3);
  for (const std::string& str : kStale) EXPECT_FALSE(dir.Has(str)) << str;
  for (const char* sz : kKept) EXPECT_TRUE(dir.Has(sz)) << sz;
  EXPECT_TRUE(dir.Has("user_data/Old.dat.abcdef.saving"));
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "old contents");
  // A missing folder counts 0 rather than failing.
  EXPECT_EQ(RemoveInterruptedSaveTemporaries("no_such_folder"), 0);

  // Into sub-folders only when asked, and never through a link.
  cTempFolder outside(false);
  outside.Write("Elsewhere.dat.abcdef.saving", "not this project's");
  // The link leads to a folder outside, and the recursive sweep must not follow it.
  std::filesystem::create_directory_symlink(outside.Path(), dir / "user_data/link");
  dir.Write("user_data/rpl4/mine/a.rpl4_783.abcdef.saving", "half a save");
  dir.Write("user_data/Old.dat.abcdef.saving/b.dat.Zz0000.saving", "half a save");
  // Without the recursion flag, temporaries in sub-folders stay, so the count is 0.
  EXPECT_EQ(RemoveInterruptedSaveTemporaries("user_data"), 0);
  // With the flag, both nested temporaries go, even the one inside the folder named like a
  // temporary, but nothing is removed through the link.
  EXPECT_EQ(RemoveInterruptedSaveTemporaries("user_data", true), 2);
  EXPECT_FALSE(dir.Has("user_data/rpl4/mine/a.rpl4_783.abcdef.saving"));
  EXPECT_FALSE(dir.Has("user_data/Old.dat.abcdef.saving/b.dat.Zz0000.saving"));
  EXPECT_TRUE(outside.Has("Elsewhere.dat.abcdef.saving"));
  for (const char* sz : kKept) EXPECT_TRUE(dir.Has(sz)) << sz;
}

TEST(Files, ReadWholeFileRefusesMoreThanAsked) {
  cTempFolder dir(true);
  dir.Write("a.bin", std::string(100, 'a'));
  std::vector<uint8_t> v{1};
  // A file over the cap fails and leaves v as it was, one element. A cap equal to the size
  // succeeds and replaces v, even under another spelling.
  EXPECT_FALSE(ReadWholeFile("a.bin", v, 99));
  EXPECT_EQ(v.size(), 1u);
  EXPECT_TRUE(ReadWholeFile("A.BIN", v, 100));
  EXPECT_EQ(v.size(), 100u);
  EXPECT_FALSE(ReadWholeFile("missing", v, 100));
}

// A file of nBytes that takes no room on the disk.
void MakeSparse(const std::string& path, off_t nBytes) {
  // ftruncate extends the empty file with a hole, so the size is set without writing its bytes.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // A failing ASSERT here returns only from MakeSparse, and the test goes on.
  ASSERT_EQ(::ftruncate(fd, nBytes), 0);
  ::close(fd);
}

TEST(Files, BoundedReadRefusesAnOversizedFileBeforeReadingIt) {
  cTempFolder dir(true);
  // 2 GiB that would take seconds and all of that memory to read.
  MakeSparse("huge.dat", off_t(2) << 30);
  MakeSparse("cap.dat", 4096);
  std::vector<uint8_t> v{7};
  struct ROW {
    const char* szFile;
    size_t nCap;
    eReadResult result;
    size_t nSize;  // of v afterwards
  };
  // The size is checked before any read. Caps of 256 MiB and one byte under 2 GiB give TooLarge
  // with v still {7}. A 4096 cap reads all 4096 bytes. A missing file gives CannotOpen and leaves
  // v as the previous row left it.
  const ROW rows[] = {
      {"huge.dat", size_t(256) << 20, eReadResult::TooLarge, 1},
      {"huge.dat", (size_t(2) << 30) - 1, eReadResult::TooLarge, 1},
      {"cap.dat", 4095, eReadResult::TooLarge, 1},
      {"cap.dat", 4096, eReadResult::Read, 4096},
      {"missing.dat", 4096, eReadResult::CannotOpen, 4096},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(testing::Message() << row.szFile << " cap " << row.nCap);
    EXPECT_EQ(ReadFileBounded(row.szFile, v, row.nCap), row.result);
    EXPECT_EQ(v.size(), row.nSize);
  }
}

TEST(Files, NamesThatAreNoRegularFilesAreRefusedUnopened) {
  cTempFolder dir(true);
  // A pipe nobody writes to would hold its reader in the open for ever.
  ASSERT_EQ(::mkfifo("Pipe.dat", 0644), 0);
  dir.Write("Folder.dat/inside", "");
  // Device.dat leads to a character device, so it must be refused after the link is followed.
  ASSERT_EQ(::symlink("/dev/zero", "Device.dat"), 0);
  dir.Write("plain.dat", "abc");
  // Link.dat leads to a regular file, so reads and writes go through it.
  ASSERT_EQ(::symlink("plain.dat", "Link.dat"), 0);
  struct ROW {
    const char* szName;
    int nErrno;  // 0: a file
  };
  // The lowercase names are resolved first. A folder gives EISDIR, and a pipe or device gives
  // kNotRegularError.
  for (const ROW& row : {ROW{"pipe.dat", kNotRegularError}, ROW{"folder.dat", EISDIR},
                         ROW{"device.dat", kNotRegularError}, ROW{"link.dat", 0}}) {
    SCOPED_TRACE(row.szName);
    std::vector<uint8_t> v{7};
    EXPECT_EQ(ReadFileBounded(row.szName, v, 1 << 16),
              row.nErrno ? eReadResult::NotAFile : eReadResult::Read);
    const std::vector<uint8_t> want =
        row.nErrno ? std::vector<uint8_t>{7} : std::vector<uint8_t>{'a', 'b', 'c'};
    EXPECT_EQ(v, want);
    for (const char* szMode : {"rb", "rt+", "wt", "ab"}) {
      // Clearing errno keeps a value left by an earlier call from passing the check.
      errno = 0;
      std::FILE* fp = Open(row.szName, szMode);
      EXPECT_EQ(fp != nullptr, row.nErrno == 0) << szMode;
      if (fp) std::fclose(fp);
      if (row.nErrno) {
        EXPECT_EQ(errno, row.nErrno) << szMode;
      }
    }
  }
  // Nor does a save put a file in their place.
  for (const ROW& row : {ROW{"pipe.dat", kNotRegularError}, ROW{"folder.dat", EISDIR},
                         ROW{"device.dat", kNotRegularError}}) {
    SCOPED_TRACE(row.szName);
    EXPECT_FALSE(IsRegularFile(row.szName));
    int nError = 0;
    // A save refuses to put a new file in place of something that is not a regular file, and it
    // reports the same error Open did.
    EXPECT_FALSE(WriteFileAtomic(row.szName, "x", 1, &nError));
    EXPECT_EQ(nError, row.nErrno);
  }
  EXPECT_TRUE(IsRegularFile("link.dat"));
  // What was refused is as it was; the link's file took the writes.
  struct stat st;
  // lstat looks at the link itself, so this shows Device.dat is still a link and was not replaced.
  ASSERT_EQ(::lstat("Pipe.dat", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat("Device.dat", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("Folder.dat/inside"), "");
  // The loop's "wt" on link.dat emptied plain.dat, and "ab" wrote nothing.
  EXPECT_EQ(Slurp("plain.dat"), "");  // "wt" emptied it, "ab" added nothing
  // The five entries are the pipe, the folder, the device link, plain.dat and Link.dat.
  EXPECT_EQ(List(".").size(), 5u);    // and no temporary file was left
}

TEST(Files, RenameNoReplaceNeverTakesANameInUse) {
  cTempFolder dir(true);
  dir.Write("user_data/a.dat", "a");
  dir.Write("user_data/Kept.dat", "kept");
  int nError = 0;
  // Taken in another spelling is taken.
  EXPECT_FALSE(RenameNoReplace("user_data\\a.dat", "USER_DATA\\kept.DAT", &nError));
  EXPECT_EQ(nError, EEXIST);
  EXPECT_EQ(dir.Read("user_data/a.dat"), "a");
  EXPECT_EQ(dir.Read("user_data/Kept.dat"), "kept");
  ASSERT_TRUE(RenameNoReplace("user_data\\a.dat", "user_data\\a.dat.unreadable"));
  EXPECT_FALSE(dir.Has("user_data/a.dat"));
  EXPECT_EQ(dir.Read("user_data/a.dat.unreadable"), "a");
  // A missing source fails with ENOENT.
  EXPECT_FALSE(RenameNoReplace("user_data\\gone.dat", "user_data\\x.dat", &nError));
  EXPECT_EQ(nError, ENOENT);
}

}  // namespace plat::fs
