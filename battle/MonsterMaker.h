#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/MyMobData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class Monster;

// The wave spawner on a map's "MonsterMaker": its children are the spawn points. It picks the
// wave's codes and level by play mode, places them on distinct points, marks the boss and books
// monsters met for the first time.
class MonsterMaker : public engine::Component {
 public:
  static constexpr const char* kObjectName = "MonsterMaker";
  static constexpr const char* kMobListName = "MobList";
  static constexpr const char* kSpawnEffect = "Effect/Monster_Spawn_Effect_01";
  static constexpr float kBossScale = 1.5f;
  static constexpr float kDungeonBossHpFactor = 2.5f;

  std::vector<engine::Ref<engine::Transform>> _PositionList;
  engine::Ref<engine::Transform> _MobList;

  void Awake() override;

  void MakeMonster();
  engine::Routine ShowMonster(MyMobData Data);
  engine::Routine ShowRandomDungeonMonster(std::vector<std::string> MobList);
  void SetDeliveryModeMobCount(std::vector<std::string>& MobList) const;
  void SetHellModeMobList(std::vector<std::string>& MobList) const;
  std::vector<std::int32_t> GetRandomPosition(int count) const;
  static void SetRandomPosition(engine::Transform& Obj);

  // `count` distinct indices below `total`, each order equally likely (a partial shuffle).
  // More than `total` is capped to `total` with a log line naming `who`.
  static std::vector<std::int32_t> DrawDistinct(int count, int total, const char* who);

  // The spawn effect.
  static void RegisterTemplates();

 private:
  // A monster of the code at the point, named the code; null (logged) without a row or template.
  Monster* Spawn(const std::string& code, engine::Vector3 at);
  void Enlarge(std::vector<std::string>& MobList, int count) const;
};

}  // namespace qv
