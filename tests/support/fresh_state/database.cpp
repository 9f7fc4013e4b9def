// The database and the tables made from it after it loads.
#include "database/database.h"

#include "database/post_load_tables.h"
#include "support/between_tests.h"

namespace {

void FreshDatabase() {
  Database = cDatabase();
  g_AnimeFrameTable.clear();
  g_EffectFrameTable.clear();
  g_CharaEffectRunTable.clear();
  g_CharaEffectRunTableAlt.clear();
  g_ScrEffectRunTable.clear();
  g_ScrEffectRunTableAlt.clear();
}

const cFreshStateStep kFreshDatabase(4, &FreshDatabase);

}  // namespace
