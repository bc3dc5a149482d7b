/*
 * Shows one achievement and pays its levels out in cash. ReloadSlot is the centre: it binds the
 * row to the player's own entry, settles whether the levels are finished, works out the reward and
 * then redraws, and each step relies on the ones before. A claim pays the reward found by the last
 * reload, moves the entry up a level and reloads, so the next claim pays the next level. The
 * single claim saves at once, while TouchAllDone does not save.
 */
#include "meta/AchievementSlot.h"

#include <algorithm>
#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "meta/MyAchievementData.h"
#include "tables/Achievement_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {
constexpr int kRowDepth = 310;

// Reads by level are kept in range: a level below 1 reads as level 1.
std::size_t LevelIndex(std::int32_t level) { return level < 1 ? 0 : static_cast<std::size_t>(level - 1); }

void Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

engine::Label& Line(engine::GameObject& row, std::string name, engine::Vector2 at, engine::Vector2 size) {
  return TemplateParts::Text(row, std::move(name), "", kRowDepth + 1, at, size);
}
}  // namespace

// Logs a missing row, so ReloadSlot asks here once and the later steps look the row up quietly.
const Achievement_DbRow* AchievementSlot::RowOf(const MyAchievementData& entry) {
  const Achievement_DbRow* row = TableRegistry::_Achievement_DB->FindRow(entry._AchievementCode);
  if (row == nullptr)
    engine::Log::Warning("Achievement " + entry._AchievementCode + " has no row; it is left out");
  return row;
}

// Looks the row up without logging, because the lobby icon calls this for entries twice a second.
// In a row of 5 goals level 5 can still be claimed; level 6 cannot, even before CheckDone has
// marked the entry done.
bool AchievementSlot::Claimable(const MyAchievementData& entry) {
  if (entry._Done || entry._CurrentValue < static_cast<std::int64_t>(entry._Goal)) return false;
  const Achievement_DbRow* row = TableRegistry::_Achievement_DB->FindRow(entry._AchievementCode);
  return row != nullptr && entry._Lv <= static_cast<std::int32_t>(row->_Goal.size());
}

void AchievementSlot::SetAchievementData(std::shared_ptr<MyAchievementData> data) {
  _MAD = std::move(data);
  ReloadSlot();
}

// The order matters: CheckDone compares against _LastLv, and the three steps after it read done_.
// Without a row it stops early and leaves the display as it was.
void AchievementSlot::ReloadSlot() {
  SetMyAchievementData();
  if (!_MAD) return;
  const Achievement_DbRow* row = RowOf(*_MAD);
  if (row == nullptr) return;
  _LastLv = static_cast<std::int32_t>(row->_Goal.size());
  done_ = CheckDone();
  SetGoalReward();
  ShowInfo();
  ShowBtn();
}

// Swaps the given data for the entry in the player's list with the same code, so that claims
// change the data that gets saved. With no match the given data stays.
void AchievementSlot::SetMyAchievementData() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || !_MAD) return;
  for (const auto& entry : owner->_QVUserData._AchievementList) {
    if (entry && entry->_AchievementCode == _MAD->_AchievementCode) {
      _MAD = entry;
      return;
    }
  }
}

// Writes the result into the entry, so it lasts beyond this row. With 5 levels, an entry at level
// 6 becomes done; a row with no goals is done at level 1.
bool AchievementSlot::CheckDone() {
  if (_MAD->_Done) return true;
  if (_MAD->_Lv > _LastLv) {
    _MAD->_Done = true;
    return true;
  }
  return false;
}

void AchievementSlot::SetGoalReward() {
  if (done_) {
    _MAD->_Goal = 0;
    _RewardValue = 0;
    return;
  }
  const Achievement_DbRow* row = TableRegistry::_Achievement_DB->FindRow(_MAD->_AchievementCode);
  const std::size_t level = LevelIndex(_MAD->_Lv);
  // Rewards are a separate list from goals, so their length is checked on its own. With 3 rewards,
  // level 4 reads index 3, which is out of range, and pays 0.
  if (row == nullptr || level >= row->_Reward.size()) {
    engine::Log::Warning("Achievement " + _MAD->_AchievementCode + " has no reward for level " +
                         std::to_string(level + 1) + "; it pays 0");
    _RewardValue = 0;
    return;
  }
  _RewardValue = row->_Reward[level];
}

// A finished entry has its goal set to 0, so it gets fixed texts and a full bar instead of a
// computed share.
void AchievementSlot::ShowInfo() {
  const Achievement_DbRow* row = TableRegistry::_Achievement_DB->FindRow(_MAD->_AchievementCode);
  const std::string name = row != nullptr ? row->_Name : _MAD->_AchievementCode;
  const std::string title = MyUtil::GetLocalizeTextWithKey("Achievement/" + name);
  const std::string info = "Achievement/Info_" + name;
  if (engine::GameObject* done = _Done.Get()) done->SetActive(done_);
  if (done_) {
    if (engine::Label* label = _Title.Get()) label->SetText(title);
    if (engine::Label* label = _InfoText.Get()) label->SetText(MyUtil::GetLocalizeTextWithKey(info, "-"));
    if (engine::Label* label = _RewardLabel.Get()) label->SetText("-");
    if (engine::ProgressBar* bar = _Progress.Get()) bar->SetValue(1.0f);
    if (engine::Label* label = _PercentLabel.Get()) label->SetText("100%");
    return;
  }
  const std::int64_t goal = _MAD->_Goal;
  const std::int64_t value = _MAD->_CurrentValue;
  if (engine::Label* label = _Title.Get()) label->SetText(title + " (Lv." + std::to_string(_MAD->_Lv) + ")");
  if (engine::Label* label = _InfoText.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey(info, engine::Format::N0(goal)));
  if (engine::Label* label = _RewardLabel.Get()) label->SetText(engine::Format::N0(_RewardValue));
  // A goal of 0 reads as reached rather than dividing by it.
  float share = goal > 0 ? static_cast<float>(static_cast<double>(value) / static_cast<double>(goal)) : 1.0f;
  if (engine::ProgressBar* bar = _Progress.Get()) {
    bar->SetValue(share);
    // Read back so that the percentage agrees with what the bar holds. A value of 30 towards a
    // goal of 80 is a share of 0.375, shown as 37.5%.
    share = bar->Value();
  }
  // Progress past the goal is capped in the text: 150 towards 100 reads (100/100).
  if (engine::Label* label = _ValueLabel.Get())
    label->SetText("(" + engine::Format::N0(std::min(value, goal)) + "/" + engine::Format::N0(goal) + ")");
  if (engine::Label* label = _PercentLabel.Get())
    label->SetText(engine::Format::Fixed(share * 100.0f, 1) + "%");
}

void AchievementSlot::ShowBtn() {
  // The row and its level range were settled earlier in ReloadSlot, so only the done state and the
  // goal are tested here.
  const bool claimable = !done_ && _MAD->_CurrentValue >= static_cast<std::int64_t>(_MAD->_Goal);
  if (engine::GameObject* button = _RewardBtn.Get()) button->SetActive(claimable);
  if (engine::GameObject* none = _NoRewardBtn.Get()) none->SetActive(!claimable);
  if (!claimable) return;
  // Claimable rows move to the top of the list, and the grid must then lay its children out again.
  // If two claimable rows reload in turn, the later one ends up first. A row that stops being
  // claimable is not moved back.
  GetTransform().SetSiblingIndex(0);
  if (engine::Transform* parent = GetTransform().Parent()) {
    if (auto* grid = parent->GetGameObject().GetComponent<engine::Grid>()) grid->Reposition();
  }
}

// Checks nothing itself; callers must have passed Claimable first, and _RewardValue must come from
// a reload at the current level.
void AchievementSlot::GetReward() {
  // With goals of 10 and 30 and a value of 35, the totals entry keeps 35 after level 1 and can
  // claim level 2 at once; other entries start again from 0.
  if (_MAD->_AchievementCode != kTotalsCode) _MAD->_CurrentValue = 0;
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddCash(_RewardValue);
  ++_MAD->_Lv;
  const Achievement_DbRow* row = TableRegistry::_Achievement_DB->FindRow(_MAD->_AchievementCode);
  // Past the last level there is no goal to read; the reload that follows marks the entry done and
  // clears its goal.
  if (row != nullptr && _MAD->_Lv <= _LastLv) _MAD->_Goal = row->_Goal[LevelIndex(_MAD->_Lv)];
}

void AchievementSlot::TouchGetReward() {
  if (!_MAD) return;
  if (Claimable(*_MAD)) {
    GetReward();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "UseItem_03");
    // Runs after the claim, which may have zeroed a value, and before the reload, so that a change
    // it makes to this entry shows in the row.
    if (UserMgr* owner = UserMgr::Singleton.Get())
      MyUtil::AddAchievementValuePlayTime(owner->_QVUserData._PlayTime);
  }
  ReloadSlot();
  // Saved even when nothing was paid, since the reload itself can change the entry's done mark and
  // goal.
  Save();
}

// Pays one level a call, so a row that has reached several levels needs several calls. It shows no
// alert.
bool AchievementSlot::TouchAllDone() {
  if (!_MAD || !Claimable(*_MAD)) return false;
  GetReward();
  ReloadSlot();
  return true;
}

void AchievementSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("AchievementSlot");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("AchievementSlot_BG");
    face.SetDepth(kRowDepth);
    face.SetSize({600, 100});
    auto& slot = root.AddComponent<AchievementSlot>();
    slot._Title = &Line(root, "Title", {-120, 30}, {340, 36});
    slot._InfoText = &Line(root, "InfoText", {-120, 0}, {340, 30});
    slot._ValueLabel = &Line(root, "ValueLabel", {-240, -32}, {120, 30});
    engine::GameObject& bar = engine::GameObject::Create("Progress", &root);
    bar.GetTransform().SetLocalPosition({-60, -32, 0});
    auto& progress = bar.AddComponent<engine::ProgressBar>();
    TemplateParts::Picture(bar, "Back", "Progress_Back", kRowDepth + 1, {200, 16},
                           engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", kRowDepth + 2, {200, 16});
    slot._Progress = &progress;
    slot._PercentLabel = &TemplateParts::Text(root, "Percent", "", kRowDepth + 3, {-60, -32}, {100, 24});
    TemplateParts::Picture(root, "CashIcon", "Icon_Cash", kRowDepth + 1, {28, 28})
        .GetTransform()
        .SetLocalPosition({130, 30, 0});
    slot._RewardLabel = &Line(root, "RewardLabel", {190, 30}, {100, 30});
    engine::Button& claim =
        TemplateParts::CaptionButton(root, "RewardBtn", "Achievement_Get_01", kRowDepth + 1, {190, -20});
    claim.onClick.Add(&slot, &AchievementSlot::TouchGetReward);
    slot._RewardBtn = &claim.GetGameObject();
    engine::GameObject& none = TemplateParts::Picture(root, "NoRewardBtn", "Button_Off", kRowDepth + 1,
                                                      {200, 72}, engine::Color(0.5f, 0.5f, 0.5f, 1.0f))
                                   .GetGameObject();
    none.GetTransform().SetLocalPosition({190, -20, 0});
    TemplateParts::Text(none, "Label", MyUtil::GetLocalizeTextWithKey("Achievement_NoGet_01"), kRowDepth + 2,
                        {}, {190, 60});
    slot._NoRewardBtn = &none;
    // Lies over the two buttons at the same position with a higher depth, as a finished row also
    // shows the no-reward button beneath it.
    engine::GameObject& done =
        TemplateParts::Text(root, "Done", MyUtil::GetLocalizeTextWithKey("Achievement_Done_01"),
                            kRowDepth + 4, {190, -20}, {190, 60})
            .GetGameObject();
    done.SetActive(false);
    slot._Done = &done;
    return &root;
  });
}

}  // namespace qv
