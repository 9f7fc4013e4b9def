// The database: default contents, the stored form of every entry, the ten
// list files read in order with their error messages, and damaged files.
#include "database/database.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/database_startup.h"
#include "database/post_load_tables.h"
#include "database_test_support.h"
#include "records/database_refs.h"

namespace {

// Appends one default anime entry in its stored form, with the given name as its one string. It is
// used for the bare anime and for each of the default set's members, so both layouts share one
// nested shape.
void AddDefaultAnime(cByteBuilder& b, const std::string& strName) {
  b.Count(3).I16(0).U8(1).I16(0).Count(1).Str(strName);
  b.Count(1).Count(3).I32(0).I32(1).I32(0).Count(0);
}

// Default entries as the files store them, built by hand from the layouts.
TEST(Database, DefaultEntriesHaveTheirStoredForm) {
  // Each file begins with format number 783. The failing-file test writes 784 in the same bytes to
  // make a file too new.
  cByteBuilder anime = cByteBuilder::File(783);
  AddDefaultAnime(anime, "");
  cByteBuilder set = cByteBuilder::File(783);
  set.Count(3).I32(4).I32(8).I32(0).Count(1).Str("").Count(4);
  // The default set holds four anime entries with these names in this order, matching the four
  // members DefaultContents expects of set entry 0.
  for (const char* sz : {"立ち", "立ち移動", "飛行", "飛行移動"}) AddDefaultAnime(set, sz);
  cByteBuilder sword = cByteBuilder::File(783);
  sword.Count(1).I32(0).Count(3).Str("").Str("").Str("").Count(1);
  sword.Count(10).I32(0).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).Count(0);
  cByteBuilder effect = cByteBuilder::File(783);
  effect.Count(4).I32(0).I32(32).I32(32).I32(0).Count(2).Str("").Str("");
  effect.Count(1).Count(2).I32(0).I32(1).Count(0);
  // Chara effects and screen effects compare against these same bytes, so their default entries
  // share one stored form.
  Bytes def = cByteBuilder::File(783).Count(2).I32(1).Zeros(20).Count(1).Str("");
  // Picture, Bgm and Sound defaults also share one form: one value and two empty strings.
  Bytes media = cByteBuilder::File(783).Count(1).I32(0).Count(2).Str("").Str("");
  Bytes bmpset = cByteBuilder::File(783).Count(3).I32(0).I32(0).I32(2).Count(2).Str("").Str("");

  EXPECT_EQ(cEdAnime().SaveToBytes(), anime.Bytes());
  EXPECT_EQ(cEdAnimeSet().SaveToBytes(), set.Bytes());
  EXPECT_EQ(cEdSwordType().SaveToBytes(), sword.Bytes());
  EXPECT_EQ(cEdEffect().SaveToBytes(), effect.Bytes());
  EXPECT_EQ(cEdCharaEffect().SaveToBytes(), def);
  EXPECT_EQ(cEdScrEffect().SaveToBytes(), def);
  EXPECT_EQ(cEdPicture().SaveToBytes(), media);
  EXPECT_EQ(cEdBgm().SaveToBytes(), media);
  EXPECT_EQ(cEdSound().SaveToBytes(), media);
  EXPECT_EQ(cEdBmpCharaExc().SaveToBytes(), bmpset);
}

// A database built without loading already holds its defaults. Most lists have two entries; the
// set and sword lists have one, and the alternate effect lists start empty.
TEST(Database, DefaultContents) {
  cDatabase db;
  EXPECT_EQ(db.m_vecAnimeSet.size(), 1u);
  EXPECT_EQ(db.m_vecAnime.size(), 2u);
  EXPECT_EQ(db.m_vecBmpCharaExc.size(), 2u);
  EXPECT_EQ(db.m_vecSwordType.size(), 1u);
  EXPECT_EQ(db.m_vecEffect.size(), 2u);
  EXPECT_EQ(db.m_vecCharaEffect.size(), 2u);
  EXPECT_EQ(db.m_vecScrEffect.size(), 2u);
  EXPECT_EQ(db.m_vecPicture.size(), 2u);
  EXPECT_EQ(db.m_vecSound.size(), 2u);
  EXPECT_EQ(db.m_vecBgm.size(), 2u);
  EXPECT_TRUE(db.m_vecCharaEffectAlt.empty());
  EXPECT_TRUE(db.m_vecScrEffectAlt.empty());
  EXPECT_EQ(db.m_vecAnime[0].m_strName, "なし");
  EXPECT_EQ(db.m_vecAnime[1].m_strName, "アクションA");
  EXPECT_EQ(db.m_vecAnimeSet[0].m_vecAnime.size(), 4u);
  EXPECT_EQ(db.m_vecCharaEffect[1].m_nKind, 1);
  EXPECT_EQ(db.m_vecBmpCharaExc[1].m_nFrameUnits, 2);
}

// Every list file read and written again gives the same bytes.
TEST(Database, AllTenFilesReadAndWriteByteForByte) {
  // The sample is written to the ten files, loaded back, and written again. Any field the reader
  // skips or misplaces shows up as a byte difference.
  cDatabase sample = MakeSampleDatabase();
  std::vector<Bytes> files = WriteDatabaseFiles(sample);
  cDatabaseFolder folder;
  folder.WriteAll(files);
  cReportCapture report;

  cDatabase db;
  // LoadAll returns 1 when all ten files were read and 0 when any of them failed.
  ASSERT_EQ(db.LoadAll(folder.Files()), 1);
  EXPECT_EQ(WriteDatabaseFiles(db), files);
  EXPECT_EQ(db.m_vecAnimeSet.size(), 4u);
  EXPECT_EQ(db.m_vecAnimeSet[3].m_vecAnime.size(), 5u);
  // These entries have empty frame lists, so a zero inner count also makes the round trip.
  EXPECT_EQ(db.m_vecSwordType[2].m_vecFrame.size(), 0u);
  EXPECT_EQ(db.m_vecAnime[3].m_vecFrame.size(), 0u);
  // A good set of files must log nothing at all, not even a note.
  EXPECT_EQ(report.Text(), "");
}

TEST(Database, FailingFileStopsTheLoadWithItsMessage) {
  cDatabase sample = MakeSampleDatabase();
  std::vector<Bytes> files = WriteDatabaseFiles(sample);
  enum eFault { MISSING, TOO_NEW, CUT_SHORT };
  // Covers each of the ten files with each of three faults: 30 loads, each from a fresh folder.
  for (int nFailing = 0; nFailing < DBFILE_COUNT; ++nFailing) {
    for (eFault fault : {MISSING, TOO_NEW, CUT_SHORT}) {
      SCOPED_TRACE(testing::Message() << "file " << nFailing << " fault " << fault);
      cDatabaseFolder folder;
      folder.WriteAll(files);
      if (fault == TOO_NEW) {
        Bytes newer = files[nFailing];
        // 784 is 0x0310. The version is stored low byte first, so byte 0 gets 0x10 and byte 1 gets
        // 0x03.
        newer[0] = 0x10;  // 784
        newer[1] = 0x03;
        folder.Write(nFailing, newer);
      } else if (fault == CUT_SHORT) {
        // The version and a count of entries, and none of them.
        ASSERT_NE(files[nFailing][4], 0);
        folder.Write(nFailing, Bytes(files[nFailing].begin(), files[nFailing].begin() + 8));
      } else {
        folder.Remove(nFailing);
      }
      cReportCapture report;
      cDatabase db;
      // The failed load still returns to the caller, with 0.
      EXPECT_EQ(db.LoadAll(folder.Files()), 0);
      // The message names the file, and why it was refused.
      std::string strExpected = folder.Path(nFailing) + " の読み込みに失敗しました！";
      if (fault == TOO_NEW)
        strExpected +=
            "\nソフトより上位のバージョンのファイルは使用できません。\n(it was written by a newer "
            "version of the program: format 784, and this one reads 783 and older)";
      else if (fault == CUT_SHORT)
        strExpected += "\n(it is damaged or cut short: reading broke off at byte 8 of its 8)";
      else
        strExpected += "\n(No such file or directory)";
      // The capture ends each reported message with a newline.
      EXPECT_EQ(report.Text(), strExpected + "\n");
      // The lists before the failing one hold the files, the rest their
      // defaults.
      cDatabase def;
      std::vector<Bytes> got = WriteDatabaseFiles(db);
      std::vector<Bytes> defaults = WriteDatabaseFiles(def);
      // Lists before the failing file hold that file's contents. The failing list and every later
      // one still write their defaults, so the load stops at the first failure and leaves no
      // half-read list behind.
      for (int i = 0; i < DBFILE_COUNT; ++i)
        EXPECT_EQ(got[i], i < nFailing ? files[i] : defaults[i]) << "list " << i;
    }
  }
}

// Each single-list loader fills the given vector from one path and returns 1 or 0, like LoadAll.
TEST(Database, SingleListLoaders) {
  cDatabase sample = MakeSampleDatabase();
  cDatabaseFolder folder;
  folder.WriteAll(WriteDatabaseFiles(sample));
  cDatabase db;
  EXPECT_EQ(LoadScrEffectFile(db.m_vecScrEffect, folder.Path(DBFILE_SCREFFECT)), 1);
  EXPECT_EQ(LoadPictureFile(db.m_vecPicture, folder.Path(DBFILE_PICTURE)), 1);
  EXPECT_EQ(LoadSoundFile(db.m_vecSound, folder.Path(DBFILE_SOUND)), 1);
  EXPECT_EQ(LoadBgmFile(db.m_vecBgm, folder.Path(DBFILE_BGM)), 1);
  std::vector<Bytes> got = WriteDatabaseFiles(db), want = WriteDatabaseFiles(sample);
  for (int i = DBFILE_SCREFFECT; i <= DBFILE_BGM; ++i) EXPECT_EQ(got[i], want[i]) << "list " << i;
  // Bgm.dat and Picture.dat of the same bytes read the same values.
  EXPECT_EQ(LoadPictureFile(db.m_vecPicture, folder.Path(DBFILE_BGM)), 1);
  // Bgm.dat was read as a picture list here. The match shows the two lists read the same layout
  // into the same values.
  EXPECT_EQ(WriteListFile(db.m_vecPicture), WriteListFile(sample.m_vecBgm));
  // A path that does not exist makes the loader return 0.
  EXPECT_EQ(LoadSoundFile(db.m_vecSound, folder.Root() + "/missing.dat"), 0);
}

// Startup reads relative paths, and AnimeSet.dat is the first of them. An empty current folder
// therefore fails the load at once.
TEST(Database, StartUpStepReportsTheDatabaseFailure) {
  cTempFolder tmp;
  cCurrentFolder cwd(tmp.Path());
  cReportCapture report;
  // The expected report below has no too-new line. A flag still set from an earlier refusal must
  // not add one to an unrelated failure.
  bFileTooNew = 1;  // left over from a refused file elsewhere
  EXPECT_FALSE(LoadDatabaseAtStartUp());
  // The first two lines come from the database load and the third from the startup step itself.
  EXPECT_EQ(report.Text(),
            "data\\database\\AnimeSet.dat の読み込みに失敗しました！\n"
            "(No such file or directory)\n"
            "データベースの読み込みに失敗…\n");
}

// Startup loads into the global Database and then builds the frame and run tables from it, each
// sized to its list.
TEST(Database, StartUpStepLoadsAndBuildsTheTables) {
  cDatabase sample = MakeSampleDatabase();
  cDatabaseFolder folder;
  folder.WriteAll(WriteDatabaseFiles(sample));
  cCurrentFolder cwd(folder.Root());
  cReportCapture report;
  ASSERT_TRUE(LoadDatabaseAtStartUp());
  EXPECT_EQ(report.Text(), "");
  EXPECT_EQ(WriteDatabaseFiles(Database), WriteDatabaseFiles(sample));
  EXPECT_EQ(g_AnimeFrameTable.size(), sample.m_vecAnime.size());
  EXPECT_EQ(g_EffectFrameTable.size(), sample.m_vecEffect.size());
  EXPECT_EQ(g_CharaEffectRunTableAlt.size(), sample.m_vecCharaEffect.size());
  EXPECT_EQ(g_ScrEffectRunTableAlt.size(), sample.m_vecScrEffect.size());
  EXPECT_EQ(Database.m_vecCharaEffectAlt.size(), sample.m_vecCharaEffect.size());
  // Reference checks now measure against the loaded lists.
  EXPECT_EQ(GetDbListSize(DBLIST_ANIMESET), sample.m_vecAnimeSet.size());
  EXPECT_EQ(GetDbListSize(DBLIST_BMPSET), sample.m_vecBmpCharaExc.size());
  EXPECT_EQ(GetDbListSize(DBLIST_SOUND), sample.m_vecSound.size());
  // Sword type 1's time is the sum of its frame times, 1 + 2 = 3.
  EXPECT_EQ(GetSwordTypeTime(1), 3);  // a default frame of 1 tenth, then one of 2

  // These lines restore the global database and the reference source, so later tests start from
  // defaults.
  SetDbRefSource(nullptr);
  Database.SetDefault();
}

// Entries that are written with a nonzero kind at index 0 come back with kind 0. Their other
// fields are kept, and later entries keep their kinds.
TEST(Database, NoneEntriesAndListSizesFollowTheFiles) {
  cDatabase sample = MakeSampleDatabase();
  // Five kind-5 entries are appended after the sample's two chara effects, giving the seven
  // checked below.
  for (int i = 0; i < 5; ++i) {
    sample.m_vecCharaEffect.push_back(cEdCharaEffect());
    sample.m_vecCharaEffect.back().m_nKind = 5;
  }
  sample.m_vecCharaEffect[0].m_nKind = 5;
  sample.m_vecCharaEffect[0].m_anParam[2] = 0x0A0B;
  sample.m_vecCharaEffect[0].m_strName = "zero";
  sample.m_vecScrEffect[0].m_nKind = 9;
  // The stored CR LF pair is read back as a single LF, as the check on the loaded name shows.
  sample.m_vecPicture[1].m_strName = "a\r\nb";
  std::vector<Bytes> files = WriteDatabaseFiles(sample);
  cDatabaseFolder folder;
  folder.WriteAll(files);
  cReportCapture report;

  cDatabase db;
  ASSERT_EQ(db.LoadAll(folder.Files()), 1);
  ASSERT_EQ(db.m_vecCharaEffect.size(), 7u);
  EXPECT_EQ(db.m_vecCharaEffect[0].m_nKind, 0);
  EXPECT_EQ(db.m_vecCharaEffect[0].m_anParam[2], 0x0A0B);
  EXPECT_EQ(db.m_vecCharaEffect[0].m_strName, "zero");
  for (int i = 2; i < 7; ++i) EXPECT_EQ(db.m_vecCharaEffect[i].m_nKind, 5);
  EXPECT_EQ(db.m_vecScrEffect[0].m_nKind, 0);
  EXPECT_EQ(db.m_vecPicture[1].m_strName, "a\nb");

  // MakeAltLists copies each effect list into its alternate list. Each copy writes the same bytes
  // as its source entry.
  db.MakeAltLists();
  ASSERT_EQ(db.m_vecCharaEffectAlt.size(), 7u);
  ASSERT_EQ(db.m_vecScrEffectAlt.size(), 2u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(db.m_vecCharaEffectAlt[i].SaveToBytes(), db.m_vecCharaEffect[i].SaveToBytes());
  }
  EXPECT_EQ(db.m_vecScrEffectAlt[1].SaveToBytes(), db.m_vecScrEffect[1].SaveToBytes());
}

// The play names entry 0 of every list: a list a damaged file leaves empty
// gets one new entry in its place, and the report log names the file; the
// load never reads past a list's end. One row per list.
TEST(Database, AListLeftEmptyGetsAnEntryZero) {
  // Each row pairs a file index with a function that empties that file's list in the sample and a
  // function that reads the list's size after loading.
  const struct {
    int nFile;
    std::function<void(cDatabase&)> empty;
    std::function<size_t(const cDatabase&)> size;
  } kLists[] = {
      {DBFILE_ANIMESET, [](cDatabase& d) { d.m_vecAnimeSet.clear(); },
       [](const cDatabase& d) { return d.m_vecAnimeSet.size(); }},
      {DBFILE_ANIME, [](cDatabase& d) { d.m_vecAnime.clear(); },
       [](const cDatabase& d) { return d.m_vecAnime.size(); }},
      {DBFILE_BMPCHARAEXC, [](cDatabase& d) { d.m_vecBmpCharaExc.clear(); },
       [](const cDatabase& d) { return d.m_vecBmpCharaExc.size(); }},
      {DBFILE_SWORDTYPE, [](cDatabase& d) { d.m_vecSwordType.clear(); },
       [](const cDatabase& d) { return d.m_vecSwordType.size(); }},
      {DBFILE_EFFECT, [](cDatabase& d) { d.m_vecEffect.clear(); },
       [](const cDatabase& d) { return d.m_vecEffect.size(); }},
      {DBFILE_CHARAEFFECT, [](cDatabase& d) { d.m_vecCharaEffect.clear(); },
       [](const cDatabase& d) { return d.m_vecCharaEffect.size(); }},
      {DBFILE_SCREFFECT, [](cDatabase& d) { d.m_vecScrEffect.clear(); },
       [](const cDatabase& d) { return d.m_vecScrEffect.size(); }},
      {DBFILE_PICTURE, [](cDatabase& d) { d.m_vecPicture.clear(); },
       [](const cDatabase& d) { return d.m_vecPicture.size(); }},
      {DBFILE_SOUND, [](cDatabase& d) { d.m_vecSound.clear(); },
       [](const cDatabase& d) { return d.m_vecSound.size(); }},
      {DBFILE_BGM, [](cDatabase& d) { d.m_vecBgm.clear(); },
       [](const cDatabase& d) { return d.m_vecBgm.size(); }},
  };
  for (const auto& list : kLists) {
    SCOPED_TRACE(list.nFile);
    cDatabase sample = MakeSampleDatabase();
    // The list is emptied before writing, so its file stores a count of zero entries.
    list.empty(sample);
    cDatabaseFolder folder;
    folder.WriteAll(WriteDatabaseFiles(sample));
    cReportCapture report;
    cDatabase db;
    EXPECT_EQ(db.LoadAll(folder.Files()), 1);
    // Loading still succeeds, and the empty list gains exactly one entry.
    EXPECT_EQ(list.size(db), 1u);
    // The note about the empty list is not an error, so no "err " text appears.
    EXPECT_EQ(report.Text().find("err "), std::string::npos) << report.Text();
    EXPECT_NE(report.Text().find("database file " + folder.Files()[list.nFile] +
                                 " holds no entry; its entry 0 is played as a new one"),
              std::string::npos)
        << report.Text();
    // The lists the file held are as they were.
    EXPECT_EQ(db.m_vecPicture.size(),
              list.nFile == DBFILE_PICTURE ? 1u : sample.m_vecPicture.size());
  }
  // Entry 0 of a new effect list is the none effect.
  cDatabase sample = MakeSampleDatabase();
  // Both effect lists are emptied together, so each one gets a new entry 0 in the same load.
  sample.m_vecCharaEffect.clear();
  sample.m_vecScrEffect.clear();
  cDatabaseFolder folder;
  folder.WriteAll(WriteDatabaseFiles(sample));
  cReportCapture report;
  cDatabase db;
  ASSERT_EQ(db.LoadAll(folder.Files()), 1);
  EXPECT_EQ(db.m_vecCharaEffect.At(0).m_nKind, 0);
  EXPECT_EQ(db.m_vecScrEffect.At(0).m_nKind, 0);
}

// Reads one list file held in memory into a default database.
int ReadListBytes(int nFile, const Bytes& file) {
  // The reader works from bytes in memory. If it cannot be made, the result is 0 without calling
  // ReadList.
  std::unique_ptr<cDataReader> r = DataFileOpenBytes(file.data(), file.size());
  cDatabase db;
  return r && db.ReadList(nFile, *r) ? 1 : 0;
}

// Every prefix of every list file is refused; the whole file is read.
TEST(Database, TruncatedFilesFailTheLoad) {
  cDatabase sample = MakeSampleDatabase();
  std::vector<Bytes> files = WriteDatabaseFiles(sample);
  for (int nFile = 0; nFile < DBFILE_COUNT; ++nFile) {
    // Each cut is read afresh, so a file of n bytes costs n separate reads.
    for (size_t nLen = 0; nLen < files[nFile].size(); ++nLen) {
      Bytes cut(files[nFile].begin(), files[nFile].begin() + nLen);
      ASSERT_EQ(ReadListBytes(nFile, cut), 0) << "file " << nFile << " cut at " << nLen;
    }
    EXPECT_EQ(ReadListBytes(nFile, files[nFile]), 1) << "file " << nFile;
  }
}

// Any 4 bytes of any list file replaced by a huge or a negative count: the
// load never allocates what the file cannot hold and never crashes; a list
// count so replaced fails it.
TEST(Database, HostileCountsAreRefused) {
  cDatabase sample = MakeSampleDatabase();
  std::vector<Bytes> files = WriteDatabaseFiles(sample);
  cReportCapture report;
  for (int nFile = 0; nFile < DBFILE_COUNT; ++nFile) {
    // The three values are the largest positive 32-bit count, -1 when read as signed, and 65536.
    for (uint32_t nValue : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x00010000u}) {
      // Starts at byte 4 so the version stays intact, then moves one byte at a time. Unaligned
      // windows reach every count, wherever it lies.
      for (size_t nPos = 4; nPos + 4 <= files[nFile].size(); ++nPos) {
        Bytes bad = files[nFile];
        // The value is stored low byte first, the same order as the version bytes.
        for (int k = 0; k < 4; ++k) bad[nPos + k] = static_cast<uint8_t>(nValue >> (8 * k));
        int nResult = ReadListBytes(nFile, bad);
        // Only byte 4, the list count, has a required result. Other positions only need to finish
        // without a crash, whatever they return.
        if (nPos == 4) {
          EXPECT_EQ(nResult, 0) << "file " << nFile << " list count " << nValue;
        }
      }
    }
  }
}

}  // namespace
