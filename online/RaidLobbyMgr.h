#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DateText.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

namespace qv {

class MyRaidData;

// "RaidLobbyScene": where the player stands between raid attempts. It checks the season, shows
// the days left and the party on its stands, and leads to the inventory, the party order, the
// raid story, the loadout (and from there the raid menu) and back to town.
class RaidLobbyMgr : public MyClass {
 public:
  static constexpr std::string_view kSceneName = "RaidLobbyScene";
  static constexpr std::string_view kFigurePrefix = "Character/MyChar/";
  static constexpr std::string_view kSpawnEffectPath = "Effect/DungeonLobbyScene/Char_Spawn_Effect_02";
  static constexpr std::string_view kStoryCode = "Story_Raid_01_1";
  static constexpr int kSeasonDays = 3;
  static constexpr int kPartySize = 3;

  static inline engine::Ref<RaidLobbyMgr> Singleton;

  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<engine::GameObject> _MyInventory;
  engine::Ref<engine::Transform> _CharPos[kPartySize];
  engine::Ref<engine::Label> _ResetDateLabel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowMyInventory();
  void TouchEntryChange();
  void ShowTalkUI();
  void RaidStart();
  void GotoLobby();
  // A developer's set-up: level 1, the first boss, two heroes fallen two hours ago. Offered by
  // nothing in the game.
  void SetRaidData();

  // The season's end: midnight at the start of the fourth day; empty when the start day does not
  // read.
  static std::optional<LocalDateTime> GetSeasonEnd(const MyRaidData& raid);
  // Whole days to the end, plus 1 (3 on the first day until midnight).
  static int GetDaysLeft(LocalDateTime end, LocalDateTime now);
  // A first season, or a new one (with its alert) once the season is over; a start day that
  // does not read starts a new season too (logged).
  static void CheckResetRaid();
  // "[ff3333]" + days left + "[-] (yyyy/m/d)".
  static std::string GetResetDateText(LocalDateTime end, LocalDateTime now);

  static void Build(engine::Scene& scene);
  static void RegisterScene();

 private:
  engine::Routine ShowPlayers();
};

}  // namespace qv
