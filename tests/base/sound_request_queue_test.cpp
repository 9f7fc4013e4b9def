// The queue of sound and music requests: their order, the telling of the
// window, and the bound on a flood nobody takes.
#include "base/sound_request_queue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A request written short: "s5" sound entry 5, "m4:7:1" music on track 4,
// number 7, loop 1; a record taken back adds "x" and its count.
SOUNDREQUEST Parse(const std::string& str) {
  SOUNDREQUEST r;
  r.eWhat = str[0] == 's' ? SOUNDREQUEST::SOUND : SOUNDREQUEST::MUSIC;
  std::sscanf(str.c_str() + 1, "%d:%d:%d", &r.nEntry, &r.nMusic, &r.nLoop);
  return r;
}

std::string Show(const SOUNDREQUEST& r) {
  std::string str = (r.eWhat == SOUNDREQUEST::SOUND ? "s" : "m") + std::to_string(r.nEntry);
  if (r.eWhat == SOUNDREQUEST::MUSIC)
    str += ":" + std::to_string(r.nMusic) + ":" + std::to_string(r.nLoop);
  return str + "x" + std::to_string(r.nCount);
}

std::vector<std::string> TakeShown(cSoundRequestQueue& queue, plat::WndHandle hWnd) {
  std::vector<SOUNDREQUEST> v{Parse("s99")};  // emptied by the take
  queue.Take(hWnd, v);
  std::vector<std::string> out;
  for (const SOUNDREQUEST& r : v) out.push_back(Show(r));
  return out;
}

plat::WndHandle Window(uintptr_t n) { return reinterpret_cast<plat::WndHandle>(n * 64); }

TEST(SoundRequestQueue, LikeRequestsInARowCountAndTheOrderStays) {
  struct CASE {
    const char* szName;
    std::vector<std::string> requests;
    std::vector<std::string> records;
  } const kCases[] = {
      {"one sound", {"s5"}, {"s5x1"}},
      {"a run of one entry", {"s5", "s5", "s5"}, {"s5x3"}},
      {"entries that take turns stay apart", {"s5", "s6", "s5"}, {"s5x1", "s6x1", "s5x1"}},
      {"music between sounds", {"s5", "m4:7:1", "m4:7:1", "s5"}, {"s5x1", "m4:7:1x2", "s5x1"}},
      {"other music, another loop flag or track are not alike",
       {"m4:7:1", "m4:8:1", "m4:8:0", "m0:0:0", "m1:0:0", "m1:0:0"},
       {"m4:7:1x1", "m4:8:1x1", "m4:8:0x1", "m0:0:0x1", "m1:0:0x2"}},
  };
  for (const CASE& c : kCases) {
    SCOPED_TRACE(c.szName);
    cSoundRequestQueue queue;
    for (const std::string& str : c.requests) queue.Add(Window(1), Parse(str));
    EXPECT_EQ(TakeShown(queue, Window(1)), c.records);
    EXPECT_EQ(queue.Records(), 0u);
  }
}

TEST(SoundRequestQueue, TheWindowIsToldOnceForWhatWaitsAndOnlyItsOwn) {
  cSoundRequestQueue queue;
  EXPECT_TRUE(queue.Add(Window(1), Parse("s1")));
  EXPECT_FALSE(queue.Add(Window(1), Parse("s2")));
  EXPECT_FALSE(queue.Add(Window(1), Parse("m4:1:0")));
  // Another window takes nothing, and leaves what waits alone.
  EXPECT_TRUE(TakeShown(queue, Window(2)).empty());
  EXPECT_EQ(TakeShown(queue, Window(1)), (std::vector<std::string>{"s1x1", "s2x1", "m4:1:0x1"}));
  EXPECT_TRUE(queue.Add(Window(1), Parse("s1")));
  // Dropped (the window could not be told): the next request tells again.
  queue.Drop(Window(2));
  EXPECT_EQ(queue.Records(), 1u);
  queue.Drop(Window(1));
  EXPECT_EQ(queue.Records(), 0u);
  EXPECT_TRUE(queue.Add(Window(1), Parse("s3")));
  // A request for a new window forgets what waited for the one before (it
  // has gone) and tells the new one.
  EXPECT_TRUE(queue.Add(Window(3), Parse("s4")));
  EXPECT_EQ(TakeShown(queue, Window(3)), std::vector<std::string>{"s4x1"});
  EXPECT_TRUE(TakeShown(queue, Window(1)).empty());
}

// Nothing takes the requests: entries that take turns, and music that
// changes at every request, many times more than the ordered records.
TEST(SoundRequestQueue, AFloodNobodyTakesHoldsABoundedQueueAndLosesNoSound) {
  cSoundRequestQueue queue;
  constexpr int kRounds = 100000;
  constexpr int kEntries = 3;
  SOUNDREQUEST sound;
  SOUNDREQUEST music = Parse("m4:0:1");
  int nFloodNotices = 0;
  for (int i = 0; i < kRounds; ++i) {
    bool bFloodBegan = false;
    sound.nEntry = 10 + i % kEntries;
    queue.Add(Window(1), sound, &bFloodBegan);
    nFloodNotices += bFloodBegan;
    music.nMusic = 1 + i % 2;
    queue.Add(Window(1), music, &bFloodBegan);
    nFloodNotices += bFloodBegan;
  }
  // The flood is told once, when it begins.
  EXPECT_EQ(nFloodNotices, 1);
  EXPECT_LE(queue.Records(), cSoundRequestQueue::kOrderedRequests + kEntries + 1);
  std::vector<SOUNDREQUEST> v;
  queue.Take(Window(1), v);
  int64_t nSounds[kEntries] = {};
  int64_t nMusic = 0;
  size_t nLastMusic = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].eWhat == SOUNDREQUEST::SOUND) {
      nSounds[v[i].nEntry - 10] += v[i].nCount;
    } else {
      nMusic += v[i].nCount;
      nLastMusic = i;
    }
  }
  EXPECT_EQ(nSounds[0], 33334);
  EXPECT_EQ(nSounds[1], 33333);
  EXPECT_EQ(nSounds[2], 33333);
  // The music that waits last is the one asked for last, counted afresh
  // over the unlike one it replaced; every ordered one is kept.
  EXPECT_EQ(Show(v[nLastMusic]), "m4:2:1x1");
  EXPECT_EQ(nMusic, static_cast<int64_t>(cSoundRequestQueue::kOrderedRequests / 2));
  // The first requests kept their order.
  EXPECT_EQ(Show(v[0]), "s10x" + std::to_string(v[0].nCount));
  EXPECT_EQ(Show(v[1]).substr(0, 6), "m4:1:1");
  EXPECT_EQ(Show(v[2]).substr(0, 3), "s11");

  // Once taken, the next flood is told again; like music in it is counted.
  bool bFloodBegan = false;
  for (size_t i = 0; i < cSoundRequestQueue::kOrderedRequests; ++i) {
    sound.nEntry = static_cast<int32_t>(i % 2);
    queue.Add(Window(1), sound, &bFloodBegan);
    EXPECT_FALSE(bFloodBegan);
  }
  music.nMusic = 7;
  queue.Add(Window(1), music, &bFloodBegan);
  EXPECT_FALSE(bFloodBegan);
  sound.nEntry = 0;
  queue.Add(Window(1), sound, &bFloodBegan);
  EXPECT_TRUE(bFloodBegan);
  sound.nEntry = 1;
  queue.Add(Window(1), sound, &bFloodBegan);
  EXPECT_FALSE(bFloodBegan);
  queue.Add(Window(1), music, &bFloodBegan);
  EXPECT_FALSE(bFloodBegan);
  queue.Take(Window(1), v);
  EXPECT_EQ(Show(v.back()), "m4:7:1x2");
}

}  // namespace
