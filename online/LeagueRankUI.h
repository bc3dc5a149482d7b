#pragma once

#include <cstdint>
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

// The ranking screen ("UI/League/LeagueRankUI"): the player's own rank point and the first hundred
// places of the country, ten a page, the player's own entry marked.
class LeagueRankUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueRankUI";
  static constexpr const char* kSlotPath = "UI/League/LeagueRankSlot";
  static constexpr std::string_view kRewardInfoPath = "UI/League/LeagueRewardInfoUI";
  static constexpr int kLastPage = 9;

  engine::Ref<engine::GameObject> _List;
  engine::Ref<engine::Label> _RankListLabel;
  std::vector<std::shared_ptr<ServerPlayer>> _LeagueRankList;
  engine::Ref<engine::GameObject> _NoRank;
  engine::Ref<engine::GameObject> _LoadingObj;
  std::int32_t _Index = 0;
  engine::Ref<engine::Label> _RankPointLabel;
  std::int32_t _PageSlotCount = 10;

  void Start() override;

  // "Plus" the next page, any other button the previous one.
  void TouchChangeIndex(engine::GameObject* button);
  void ShowLeagueInfoUI();
  void TouchClose();
  engine::Routine GetLeagueRank();

  static void RegisterTemplates();

 private:
  void ShowPageLabel();
  void ShowList();
};

}  // namespace qv
