#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "online/ServerPlayer.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The league scene's manager: on opening it brings the league record up to date, decides where
// the week stands (battles open, the last day's lock and summary, or a new season), shows the
// season's dates, publishes the player's ranking entry and fills the podium with the top four.
class LeagueMgr : public MyClass {
 public:
  static constexpr std::string_view kSceneName = "LeagueScene";
  static constexpr std::string_view kMusic = "Theme_01";
  static constexpr std::string_view kNoBattlePath = "UI/League/NoBattleUI";
  static constexpr std::string_view kFinishPath = "UI/League/FinishLeagueUI";
  static constexpr std::string_view kAnotherPlayerPath = "UI/Lobby/AnotherPlayerUI";
  static constexpr std::string_view kSetRankPath = "/QV/Set_PVP_Rank_01.php";
  static constexpr std::string_view kGetRankPath = "/QV/Get_PVP_Rank_01.php";
  static constexpr std::size_t kPodiumSlots = 4;
  static constexpr int kUiLayer = 5;

  static inline engine::Ref<LeagueMgr> Singleton;

  std::vector<std::shared_ptr<ServerPlayer>> _LeagueRankList;
  engine::Ref<engine::GameObject> _MainUI;
  // Named "1" to "4", each with "Loading", "Nick", "RankPoint", "Title" and "Blank".
  std::vector<engine::Ref<engine::GameObject>> _RankObj;
  engine::Ref<engine::Label> _TimeLabel;
  engine::Ref<engine::GameObject> _MainBtn;
  engine::Ref<engine::GameObject> _BattleBtnLock;
  engine::Ref<engine::GameObject> _CloseUI;
  engine::Ref<engine::GameObject> _NoRankUI;
  engine::Ref<engine::GameObject> _RankBtn;
  engine::Ref<engine::GameObject> _InfoUI;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void TouchInfoUI();
  void TouchBattleBtnLock();
  void ShowAnotherPlayerUI(engine::GameObject* slot);
  void HideLoading();
  engine::Routine SetMyServerPlayerData();
  engine::Routine GetLeagueRank();

  // Its screen root for MyUtil::GetMainUI.
  static void Register();

 private:
  engine::Routine StartSequence();
  void CheckPodium();
  void CheckSeason();
  void ShowSeasonDates();
  void ShowFigure(engine::GameObject& slot, const ServerPlayer& player);
};

}  // namespace qv
