#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

class Raid_DbRow;
class RaidInfoUI;

// The raid map's set-up: the HUD, the party on its stands (recorded fallen up front, so leaving
// without a win locks them), the warning, then the boss.
class RaidMaker : public MyClass {
 public:
  static constexpr const char* kObjectName = "RaidMaker";
  static constexpr const char* kFigurePrefix = "Character/MyChar/";
  static constexpr const char* kPartySpawnEffect = "Effect/MainScene/Char_Spawn_Effect_01";
  static constexpr const char* kBossSpawnEffect = "Effect/MainScene/Char_Spawn_Effect_02";
  static constexpr const char* kWhiteEffect = "Effect/LobbyScene/WhiteEffect_04";
  static constexpr const char* kZipJungEffect = "Effect/LobbyScene/ZipJung_02";
  static constexpr float kWarningSeconds = 3.5f;

  std::vector<engine::Ref<engine::Transform>> _CharPos;
  const Raid_DbRow* _RaidDB = nullptr;
  engine::Ref<engine::Transform> _BossPos;
  engine::Ref<RaidInfoUI> _InfoUI;

  void Awake() override;
  void Start() override;

  // Each party hero without a fallen entry gets one dated now; the others keep theirs. Does
  // not save.
  static void SetAllDie();

  static void RegisterTemplates();

 private:
  engine::Routine SetRaid();
  engine::Routine MakePlayer();
  void MakeBoss();
};

}  // namespace qv
