/*
 * Looks up tower rewards and entry stages in the tables, adapts waves and levels for delivery
 * runs, and draws delivery missions. The functions keep no state and work on what the caller
 * passes plus the rows in TableRegistry. The draw guesses theme, level and stage number, then
 * accepts only a code found in the caller's open list; when guessing runs out, it uses
 * FirstMapTheme to pick from that list directly.
 */
#include "stages/StageReaders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Delivery_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/TableRegistry.h"

namespace qv {

// Floor 200 looks for its reward row, while floor 150 uses its floor row. Either lookup ending
// without a row gives the fallback pool, so the result names a pool even for a floor past the
// table.
std::string StageReaders::DungeonRewardPool(int floor) {
  // The hundredth floors past the last "Reward_" row share the fallback pool; every "Floor_" row
  // must exist.
  const Dungeon_DBRow* row = floor % 100 == 0
                                 ? TableRegistry::_Dungeon_DB->FindRow(ContentKeys::DungeonReward(floor))
                                 : TableRegistry::_Dungeon_DB->GetRow(ContentKeys::DungeonFloor(floor));
  return row ? row->_Gacha_Code : std::string(kDungeonFallbackPool);
}

std::string StageReaders::DungeonNeedStageCode(int blockIndex) {
  // Most blocks need no stage: no row is the usual case, not a fault.
  const Dungeon_DBRow* row = TableRegistry::_Dungeon_DB->FindRow(ContentKeys::DungeonDetail(blockIndex));
  return row ? row->_Need_StageCode : std::string();
}

std::vector<std::string> StageReaders::GetDeliveryWave(const std::vector<std::string>& wave,
                                                       const Delivery_DbRow& row, bool bossMap) {
  std::vector<std::string> copy = wave;
  if (wave.empty()) return copy;
  // Reads from the growing copy, not from the wave, so the index stays valid when more items are
  // added than the wave holds: a, b with 3 more gives a, b, a, b, a. A count of zero or less adds
  // nothing.
  for (int i = 0; i < row._IncMonsterCount; ++i) copy.push_back(copy[static_cast<size_t>(i)]);
  if (bossMap) {
    const std::string boss = wave.back();
    // Removes each entry equal to the boss, including the repeats added above, so a, b, a, b, a
    // becomes a, a, a before the single b goes back. A boss map can therefore end with fewer
    // monsters than the lengthened wave had.
    std::erase(copy, boss);
    copy.push_back(boss);
  }
  return copy;
}

// Only the character's share is rounded. With map level 30, _Inc_Level 5, character level 5 and
// _Add_UserLv 0.5, the share 2.5 becomes 2 and the monster gets level 37.
int StageReaders::GetDeliveryMonsterLevel(int mapMobLevel, const Delivery_DbRow& row, int characterLevel) {
  const float added = static_cast<float>(characterLevel) * row._Add_UserLv;
  return mapMobLevel + row._Inc_Level + ContentReaders::SaturatingInt(std::nearbyint(added));
}

std::optional<int> StageReaders::FirstMapTheme(std::string_view stageCode) {
  constexpr std::string_view kPrefix = "Stage_";
  constexpr std::string_view kFirstMap = "_1";
  if (!stageCode.starts_with(kPrefix) || !stageCode.ends_with(kFirstMap)) return std::nullopt;
  const std::string_view rest = stageCode.substr(kPrefix.size());
  int theme = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), theme);
  // The number must be followed by "_". This also rejects "Stage_1", whose one underscore
  // satisfies both the prefix and the ending, and it makes end + 1 below a valid position.
  if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '_')
    return std::nullopt;
  // Theme, stage and map: exactly three numbers.
  const std::string_view tail(end + 1, static_cast<size_t>(rest.data() + rest.size() - (end + 1)));
  // For "Stage_101_3_1" the tail is "3_1", with one separator. "Stage_5_1" leaves "1" with none,
  // and a fourth part would leave two; both give nothing.
  const size_t sep = tail.find('_');
  if (sep == 0 || sep == std::string_view::npos || tail.find('_', sep + 1) != std::string_view::npos)
    return std::nullopt;
  return theme;
}

std::optional<StageReaders::DeliveryStage> StageReaders::DrawDeliveryStage(
    int themeCount, const std::vector<std::string>& openStages,
    const std::function<int(std::string_view)>& rangeToInt) {
  if (themeCount < 1) {
    engine::Log::Error("Delivery mission draw: the theme count is " + std::to_string(themeCount) +
                       ", no stage can be drawn");
    return std::nullopt;
  }
  // Every level the draw can pick needs its row.
  std::array<const Delivery_DbRow*, 5> rows{};
  // Loading all five rows first means a missing row stops the draw before any random number is
  // used, and the loop below can use its row without a check.
  for (int level = 1; level <= 5; ++level) {
    rows[static_cast<size_t>(level - 1)] = TableRegistry::_Delivery_DB->GetRow(ContentKeys::Delivery(level));
    if (!rows[static_cast<size_t>(level - 1)]) {
      engine::Log::Error("Delivery mission draw: no row for mission level " + std::to_string(level));
      return std::nullopt;
    }
  }
  auto isOpen = [&](const std::string& code) {
    return std::find(openStages.begin(), openStages.end(), code) != openStages.end();
  };
  DeliveryStage stage;
  for (int attempt = 0; attempt < kMaxDeliveryTries; ++attempt) {
    stage.theme = engine::Random::RangeInclusive(1, themeCount);
    stage.level = engine::Random::RangeInclusive(1, 5);
    stage.row = rows[static_cast<size_t>(stage.level - 1)];
    const int number = rangeToInt(stage.row->_StageList);
    // Half of these draws turn hard, half of the rest normal, and the last quarter stays easy:
    // theme 3 becomes 1003, 103 or 3. The offset must be added before the code is built, since
    // each difficulty has its own stage codes.
    if (stage.level >= 4) {
      if (engine::Random::Range(0, 2) == 0) stage.theme += 1000;
      else if (engine::Random::Range(0, 2) == 0) stage.theme += 100;
    }
    stage.stageCode = "Stage_" + std::to_string(stage.theme) + "_" + std::to_string(number) + "_1";
    if (isOpen(stage.stageCode)) return stage;
  }
  std::vector<std::pair<std::string, int>> easy;
  for (const std::string& code : openStages) {
    const std::optional<int> theme = FirstMapTheme(code);
    // The range check leaves out the normal and hard themes, which carry offsets of 100 and 1000.
    if (theme && *theme >= 1 && *theme <= themeCount) easy.emplace_back(code, *theme);
  }
  if (easy.empty()) {
    engine::Log::Error("Delivery mission draw: no opened stage after " + std::to_string(kMaxDeliveryTries) +
                       " tries, and no easy stage is open");
    return std::nullopt;
  }
  const auto& [code, theme] =
      easy[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(easy.size())))];
  engine::Log::Warning("Delivery mission draw: no opened stage after " + std::to_string(kMaxDeliveryTries) +
                       " tries; the mission takes the open stage " + code);
  // Only theme and code are replaced. Level and row stay those of the last try, so they still
  // belong together.
  stage.theme = theme;
  stage.stageCode = code;
  return stage;
}

}  // namespace qv
