#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
}  // namespace engine

namespace qv {

class CharData;

// The party order before the tower or the raid: one draggable slot per hero; a drop swaps two
// heroes in the record's list. In change mode (from the raid lobby) closing undoes the changes.
class SelectTeamUI : public MyClass {
 public:
  static constexpr std::string_view kDungeonPath = "UI/Lobby/PotalUI/SelectTeamUI";
  static constexpr std::string_view kRaidPath = "UI/Lobby/PotalUI/SelectTeamUI_Raid";
  static constexpr std::string_view kRaidType = "Raid";
  static constexpr std::string_view kDungeonLobbyScene = "DungeonLobbyScene";
  static constexpr std::string_view kRaidLobbyScene = "RaidLobbyScene";
  static constexpr int kRaidTeam = 3;

  std::string _SelectType;
  engine::Ref<engine::Grid> _CharGrid;
  engine::Ref<engine::GameObject> _WhiteEffectUI;
  engine::Ref<engine::GameObject> _MoveList;
  std::vector<engine::Ref<engine::Transform>> _Slotlist;
  std::vector<std::shared_ptr<CharData>> _SaveList;
  int _SaveCharIndex = 0;

  void Start() override;

  void ShowMyCharList();
  void MoveSlotList(std::string_view ObjName);
  void SetEntryChangeInfo();
  void ImsiSaveData();
  void TouchDestroyUI();
  void GoToDungeon();
  void GoToRaid();

  static void RegisterTemplates();

 private:
  engine::Routine IE_Show();
  engine::Routine LoadScene(std::string scene);
};

}  // namespace qv
