// The bundled game's world map, walked by the world map's own rules: the
// road is the only way, each stage on it bars the way on until it is
// cleared, and wherever the hero can stand the view lies inside the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/play_data.h"
#include "files/world_map.h"
#include "scenes/world_map_scene.h"
#include "support/default_game.h"

namespace {

// The view shows 20 x 15 cells, the hero's cell 9 from its left and 7
// from its top.
constexpr int kViewW = 20, kViewH = 15, kHeroCol = 9, kHeroRow = 7;

class GameMap : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedMap = g_WorldMap;
    g_PlayData.Reset();
    const std::string strMap = (DefaultGameFolder() / "data" / "WorldMap.dat").string();
    ASSERT_EQ(g_WorldMap.Load(strMap), 1) << strMap;
  }
  void TearDown() override {
    g_WorldMap = m_SavedMap;
    g_PlayData.Reset();
  }

  // Every cell the hero reaches from the start: a step is undone onto a
  // wall point or, off points, onto blocked terrain; a stage it may not
  // pass sends it back where it came from.
  static std::set<std::pair<int, int>> Reachable() {
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> todo = {{g_WorldMap.m_nStartX, g_WorldMap.m_nStartY}};
    seen.insert(todo.front());
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      const cWorldStage* pHere = cWorldMapScene::FindActiveStage(g_WorldMap.FindPointXY(x, y));
      if (pHere && pHere->m_nKind == WORLDSTAGE_STAGE && !cWorldMapScene::IsPassable(pHere))
        continue;
      for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int u = x + dx, v = y + dy;
        if (u < 0 || v < 0 || u >= g_WorldMap.m_nWidth || v >= g_WorldMap.m_nHeight) continue;
        const cWorldStage* pThere = cWorldMapScene::FindActiveStage(g_WorldMap.FindPointXY(u, v));
        if (pThere && pThere->m_nKind == WORLDSTAGE_WALL) continue;
        if (!pThere && g_WorldMap.m_vecTerrain.At(g_WorldMap.GetCell(u, v)).m_bBlocked) continue;
        if (seen.insert({u, v}).second) todo.push_back({u, v});
      }
    }
    return seen;
  }

  cWorldMap m_SavedMap;
};

TEST_F(GameMap, TheRoadLeadsFromStageToStageAndTheViewStaysOnTheMap) {
  const int32_t nRoad = g_WorldMap.GetCell(g_WorldMap.m_nStartX, g_WorldMap.m_nStartY);
  // The stages in the order the road meets them.
  std::vector<const cWorldPoint*> stages;
  for (const cWorldPoint& point : g_WorldMap.m_vecPoints) stages.push_back(&point);
  std::sort(stages.begin(), stages.end(),
            [](const cWorldPoint* a, const cWorldPoint* b) { return a->m_nX < b->m_nX; });
  ASSERT_EQ(stages.size(), 3u);
  for (size_t nCleared = 0; nCleared <= stages.size(); ++nCleared) {
    SCOPED_TRACE(std::to_string(nCleared) + " stages cleared");
    int nFarthest = -1, nOffRoad = 0, nPastTheEdge = 0;
    for (const auto& [x, y] : Reachable()) {
      nOffRoad += g_WorldMap.GetCell(x, y) != nRoad;
      nPastTheEdge += x < kHeroCol || x - kHeroCol + kViewW > g_WorldMap.m_nWidth || y < kHeroRow ||
                      y - kHeroRow + kViewH > g_WorldMap.m_nHeight;
      nFarthest = std::max(nFarthest, x);
    }
    EXPECT_EQ(nOffRoad, 0) << "cells off the road the hero reaches";
    EXPECT_EQ(nPastTheEdge, 0) << "cells from which the view shows past the map's edge";
    // Up to the first stage not yet cleared, and no farther; at the end
    // the road stops at the last stage.
    const cWorldPoint& next = *stages[std::min(nCleared, stages.size() - 1)];
    EXPECT_EQ(nFarthest, next.m_nX);
    if (nCleared < stages.size()) g_PlayData.m_vCleared.At(next.m_vecStages.At(0).m_nStageNo) = 1;
  }
}

}  // namespace
