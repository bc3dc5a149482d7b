#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Delivery_DbRow;

// Table-side rules of the tower and the delivery runs: reward pools, entry stages, delivery
// waves and levels, and the delivery mission draw.
class StageReaders {
 public:
  static constexpr std::string_view kDungeonFallbackPool = "Dungeon_Floor_07";
  static constexpr int kMaxDeliveryTries = 10000;
  struct DeliveryStage {
    int theme = 0;  // with its difficulty: 1..T easy, 101.. normal, 1001.. hard
    int level = 0;  // 1 to 5
    std::string stageCode;
    // The row of the level: the mission's coins and keys are drawn from it after its heroes.
    const Delivery_DbRow* row = nullptr;
  };
  // The pool of a tower clear after floor F: the "Reward_" row of a multiple of 100, else the
  // floor row's pool, and "Dungeon_Floor_07" when that row does not exist.
  static std::string DungeonRewardPool(int floor);
  // The stage that must be open before a tower block may be entered; empty when the block has
  // no entry row (the check passes).
  static std::string DungeonNeedStageCode(int blockIndex);
  // The monsters of a delivery run's wave: a copy of the wave lengthened by the row's
  // _IncMonsterCount, repeating its items from the first on (over the added ones too when the
  // wave is shorter). On a boss map the boss, the wave's last item, is then taken out and put
  // back once at the end. a, b, c with 5 more: a, b, c, a, b, c, a, b; on a boss map
  // a, b, a, b, a, b, c.
  static std::vector<std::string> GetDeliveryWave(const std::vector<std::string>& wave,
                                                  const Delivery_DbRow& row, bool bossMap);
  // A delivery monster's level: the map's level + _Inc_Level + the character's level times
  // _Add_UserLv, rounded half to even.
  static int GetDeliveryMonsterLevel(int mapMobLevel, const Delivery_DbRow& row, int characterLevel);
  // One delivery mission: a base theme from 1 to themeCount and a level from 1 to 5, the stage
  // number from the level's stage list (a range text, turned into a whole number by
  // rangeToInt), hard or normal for levels 4 and 5 with chances 1/2 and 1/4; drawn again until
  // the stage code "Stage_<theme>_<stage>_1" is among the open stages. After kMaxDeliveryTries
  // the last level takes one of the open easy stages with equal chance (logged); nothing when
  // none is open.
  static std::optional<DeliveryStage> DrawDeliveryStage(
      int themeCount, const std::vector<std::string>& openStages,
      const std::function<int(std::string_view)>& rangeToInt);
  // The theme of an open stage's first map ("Stage_101_3_1" gives 101), or nothing for any
  // other code.
  static std::optional<int> FirstMapTheme(std::string_view stageCode);
};

}  // namespace qv
