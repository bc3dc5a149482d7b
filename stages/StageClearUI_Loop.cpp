/*
 * Replays a finished adventure or dungeon stage in a loop and pays coin and ticket bonuses for
 * rewarded ads. AddLoopParts builds the buttons and countdown panels under fixed names, and the
 * other methods look them up by name, so it has to run first. The two Check routines count down
 * and then call the same Start methods as the buttons, and leaving_ lets the first successful
 * start win. Loop counters, run totals and the stage request are static in MainSceneMgr, which
 * carries them across the scene load. Ad callbacks can outlive the screen and check their
 * reference to it.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Ads.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "items/GetItemUI.h"
#include "shops/MyAdMgr.h"
#include "stages/CheckLoopPlay.h"
#include "stages/DeliveryData.h"
#include "stages/MyDungeonData.h"
#include "stages/NextMapMgr.h"
#include "stages/StageClearUI.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

// These paths must match the object names built in AddLoopParts. The first two are looked up from
// the delivery panel, the third from the screen's own object. A path that finds nothing raises no
// error: the helpers below just skip the change.
constexpr std::string_view kCoinBonusButton = "AdCoinBonus";
constexpr std::string_view kDeliveryBonusLabel = "GetCoin/AddReward_B";
constexpr std::string_view kScreenBonusLabel = "UI/GetCoin/GetCoin/AddReward_A";

// Gives null when the parent is gone or the path leads nowhere. Show, SetText, SetBar and
// LockButton accept that null, so callers can chain them without checks.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& parent, std::string_view path) {
  engine::GameObject* owner = parent.Get();
  engine::Transform* child = owner != nullptr ? owner->GetTransform().Find(path) : nullptr;
  return child != nullptr ? &child->GetGameObject() : nullptr;
}

void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetText(engine::GameObject* object, std::string text) {
  if (auto* label = object != nullptr ? object->GetComponent<engine::Label>() : nullptr)
    label->SetText(std::move(text));
}

void SetBar(engine::GameObject* object, float value) {
  if (auto* bar = object != nullptr ? object->GetComponent<engine::ProgressBar>() : nullptr)
    bar->SetValue(value);
}

// A used advertisement button: no longer pressable and greyed.
void LockButton(engine::GameObject* object) {
  if (object == nullptr) return;
  if (auto* button = object->GetComponent<engine::Button>()) button->SetIsEnabled(false);
  if (auto* face = object->GetComponent<engine::Sprite>()) face->SetColor(engine::Color::Gray());
}

// Negative amounts become 0 and anything above 2147483647 becomes that value, so the cast cannot
// wrap around.
std::int32_t ClampToInt32(long long value) {
  return static_cast<std::int32_t>(std::clamp<long long>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// True means that the request was handed over, not that the reward was earned; the reward callback
// does the paying. Without a manager the player gets an alert and the callback is dropped.
bool ShowRewardedAd(std::function<void()> reward) {
  MyAdMgr* ads = MyAdMgr::Instance.Get();
  if (ads == nullptr) {
    engine::Log::Warning("StageClearUI: no advertisement manager in this run");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoAds_01");
    return false;
  }
  ads->ShowRewardedAd(engine::AdNetwork::Primary, std::move(reward));
  return true;
}

// These totals are static, so without the reset the next run would start with the time, coins and
// items of the last one.
void ResetRun() {
  MainSceneMgr::_PlayTime = 0;
  MainSceneMgr::_GetCoin = 0;
  MainSceneMgr::_GetItemList.clear();
}

// The countdown panel: the bar fills and "Time" counts down on scaled time; true once it ran out
// (false when the screen went meanwhile).
engine::Routine CountDown(engine::Ref<engine::GameObject> panel, std::shared_ptr<bool> done) {
  // Counts the seconds left. With a wait of 5 seconds and 2 left, the bar stands at (5 - 2) / 5 =
  // 0.6.
  float time = StageClearUI::kLoopWaitSeconds;
  SetBar(Child(panel, "Progress"), 0.0f);
  // The panel is looked up anew each frame because it can be destroyed while the routine sleeps;
  // the loop then ends with the flag still false and no run starts.
  while (panel.Get() != nullptr) {
    // The last frame usually overshoots, so the text is held at 0.0 instead of showing a negative
    // time. It is written before the end check so that the zero is still displayed.
    SetText(Child(panel, "Time"), engine::Format::Fixed(std::max(time, 0.0f), 1));
    if (time <= 0.0f) {
      *done = true;
      co_return;
    }
    SetBar(Child(panel, "Progress"),
           (StageClearUI::kLoopWaitSeconds - time) / StageClearUI::kLoopWaitSeconds);
    co_await engine::NextFrame{};
    time -= engine::Time::deltaTime;
  }
}

}  // namespace

// Reads _LoopAdventure as the loop's state: -1 is no loop and leaves the buttons alone, 0 is a
// loop that has used up its runs, and a positive number is the runs still to come, shown in
// "Late".
engine::Routine StageClearUI::CheckLoopAdventurePlay() {
  if (MainSceneMgr::_LoopAdventure == -1) co_return;
  Show(Child(_AdventureRewardUI, "LoopPlay"), false);
  // The paid loop button stays hidden in the final state too; just the free one is brought back
  // below.
  Show(Child(_AdventureRewardUI, "50LoopPlay"), false);
  Show(Child(_AdventureRewardUI, "WaitLoopPlay"), true);
  if (MainSceneMgr::_LoopAdventure == 0) {
    // The loop's last run: a new free loop may start from here.
    Show(Child(_AdventureRewardUI, "LoopPlay"), true);
    Show(Child(_AdventureRewardUI, "WaitLoopPlay"), false);
    co_return;
  }
  engine::Ref<engine::GameObject> wait = Child(_AdventureRewardUI, "WaitLoopPlay");
  SetText(Child(wait, "Late"),
          MyUtil::GetLocalizeTextWithKey("Late_Text_01", std::to_string(MainSceneMgr::_LoopAdventure)));
  // The flag is shared by both routines, as CountDown has no return value to report whether time
  // ran out or the panel vanished.
  auto done = std::make_shared<bool>(false);
  co_await CountDown(wait, done);
  if (*done) StartLoopAdventurePlay();
}

// Works like the adventure countdown, but _LoopDungeonIndex holds a block index rather than a
// number of runs. Whether another block can be played is settled in StartLoopDungeonPlay once the
// time is up.
engine::Routine StageClearUI::CheckLoopDungeonPlay() {
  if (MainSceneMgr::_LoopDungeonIndex == -1) co_return;
  engine::Ref<engine::GameObject> wait = Child(_DungeonRewardUI, "WaitLoopPlay");
  Show(Child(_DungeonRewardUI, "LoopPlay"), false);
  Show(wait.Get(), true);
  auto done = std::make_shared<bool>(false);
  co_await CountDown(wait, done);
  if (*done) StartLoopDungeonPlay();
}

void StageClearUI::TouchLoopAdventurePlay() {
  // Ignores presses made with several fingers. The countdown calls StartLoopAdventurePlay
  // directly, so this check cannot hold up an automatic start.
  if (engine::Input::TouchCount() > 1) return;
  StartLoopAdventurePlay();
}

void StageClearUI::TouchManyLoopPlay() {
  // Connects the confirm step just when a dialog was really opened; otherwise a later, unrelated
  // confirm could start the paid loop.
  if (CheckLoopPlay::OpenManyLoopDialog() != nullptr)
    SystemAlertUI::DoneMethod.Add(this, &StageClearUI::StartManyLoopPlayer);
}

void StageClearUI::StartManyLoopPlayer() {
  // A second dialog's confirm after the run started must not charge again.
  if (leaving_) return;
  UserMgr* owner = UserMgr::Singleton.Get();
  // Short cash opens the go-to-shop prompt there; no loop.
  if (owner == nullptr || !owner->SubCash(CheckLoopPlay::ManyLoopCost())) return;
  // The full count is stored here and StartLoopAdventurePlay takes one off at once, so the run
  // about to start is the first of the paid ones.
  MainSceneMgr::_LoopAdventure = CheckLoopPlay::kPaidLoops;
  StartLoopAdventurePlay();
}

// Shared end point of the button, the countdown and the paid loop. It changes nothing until the
// request is known to hold a stage, and a failed check leaves leaving_ false so that the screen
// stays usable.
void StageClearUI::StartLoopAdventurePlay() {
  if (leaving_) return;
  const std::shared_ptr<StageData>& request = MainSceneMgr::_StageData;
  if (request == nullptr || request->_StageCodeList.empty()) {
    engine::Log::Error("StageClearUI: no stage to play again");
    return;
  }
  leaving_ = true;
  // With no runs left (0 or -1) a new free loop begins at kFreeLoops; otherwise the run now
  // starting is taken off, so 3 becomes 2. When the count reaches 0, CheckLoopAdventurePlay ends
  // the automatic replay.
  MainSceneMgr::_LoopAdventure =
      MainSceneMgr::_LoopAdventure <= 0 ? CheckLoopPlay::kFreeLoops : MainSceneMgr::_LoopAdventure - 1;
  if (UserMgr* owner = UserMgr::Singleton.Get())
    MyUtil::AutoEquipPotion(owner->_QVUserData._CurrentCharIndex);
  ResetRun();
  // The same request, drops and gimmick included, from its first map.
  request->_CurrentIndex = 0;
  MyUtil::ReloadCharStat();
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

void StageClearUI::TouchLoopDungeonPlay() {
  if (engine::Input::TouchCount() > 1) return;
  StartLoopDungeonPlay();
}

// Starts the block after the one just climbed, paid with dungeon keys. All checks come before
// leaving_ is set and the keys are removed, so a refused start costs nothing. Each refusal past
// the first line also sets _LoopDungeonIndex to -1, which keeps CheckLoopDungeonPlay from counting
// down again.
void StageClearUI::StartLoopDungeonPlay() {
  if (leaving_) return;
  UserMgr* owner = UserMgr::Singleton.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (owner == nullptr || config == nullptr || MainSceneMgr::_StageData == nullptr) {
    engine::Log::Error("StageClearUI: the tower loop needs the record, the config row and the request");
    MainSceneMgr::_LoopDungeonIndex = -1;
    return;
  }
  std::vector<std::shared_ptr<MyDungeonData>>& blocks = owner->_QVUserData._ClearDungeonFloorIndex;
  const int floors = config->_BossDungeonFloor;
  // The block after the one just climbed; one the list does not hold is not playable either.
  const long long next = floors >= 1 ? MainSceneMgr::_StageData->_Floor / floors : -1;
  // The order matters: the range is checked before the list is indexed, and the entry is checked
  // for null before its _Floor is read.
  if (next < 0 || next >= static_cast<long long>(blocks.size()) ||
      blocks[static_cast<std::size_t>(next)] == nullptr || !blocks[static_cast<std::size_t>(next)]->_Floor) {
    if (floors < 1) engine::Log::Error("StageClearUI: Config _BossDungeonFloor is below 1");
    MainSceneMgr::_LoopDungeonIndex = -1;
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Dungeon_02");
    return;
  }
  const int block = static_cast<int>(next);
  MainSceneMgr::_LoopDungeonIndex = block;
  const int cost = config->_CostDungeonKey;
  // Holding exactly the cost is enough.
  if (MyUtil::GetItemCountFromInventory(kDungeonKeyCode) < cost) {
    MainSceneMgr::_LoopDungeonIndex = -1;
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoKey_01");
    return;
  }
  leaving_ = true;
  owner->RemoveItem(kDungeonKeyCode, cost);
  ResetRun();
  // Clear empties the object itself, so anyone else holding the old request sees it emptied too;
  // the pointer then moves on to a fresh request for the chosen block.
  MainSceneMgr::_StageData->Clear();
  MainSceneMgr::_StageData = MyUtil::GetNewDungeonStageData(block);
  const std::size_t heroes = owner->_QVUserData._CharList.size();
  // Goes through the whole character list, whereas the adventure loop equips the current character
  // alone.
  for (std::size_t i = 0; i < heroes; ++i) MyUtil::AutoEquipPotion(static_cast<int>(i));
  MyUtil::ReloadCharStat();
  // Saved after the keys are gone and the potions equipped, so the record on disk matches the run
  // that is about to load.
  owner->SaveUserData();
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

// The pool has 100 entries, so the counts are percentages: 50% for 1, 30% for 2 and 20% for 3, an
// average of 1.7. The index relies on Range leaving out its upper bound.
int StageClearUI::DrawCoinBonusMultiple() {
  std::vector<int> pool;
  pool.reserve(100);
  pool.insert(pool.end(), 50, 1);
  pool.insert(pool.end(), 30, 2);
  pool.insert(pool.end(), 20, 3);
  SimpleScript::ShuffleList(pool);
  return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void StageClearUI::TouchAdCoinBonus() {
  if (*coinBonusPaid_) return;
  // Read now: leaving the screen clears the run before a late reward arrives.
  const std::shared_ptr<StageData>& request = MainSceneMgr::_StageData;
  // Sums the coins picked up, the stage reward and the delivery reward. It is a long long so that
  // neither the sum nor the multiplication by up to 3 overflows before the clamp.
  long long base = MainSceneMgr::_GetCoin;
  if (request != nullptr) {
    base += request->_RewardCoin;
    if (request->_DeliveryData != nullptr) base += request->_DeliveryData->_RewardCoin;
  }
  engine::Ref<StageClearUI> self = this;
  // The callback owns a share of the flag, so it can still tell a repeated reward after the screen
  // has been destroyed.
  std::shared_ptr<bool> paid = coinBonusPaid_;
  ShowRewardedAd([self, paid, base] {
    // Tested again because two ads may have been requested before the first one paid; the flag is
    // set before any coins move.
    if (*paid) return;
    *paid = true;
    const int multiple = DrawCoinBonusMultiple();
    const std::int32_t coins = ClampToInt32(base * multiple);
    if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddCoin(coins);
    if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(GetItemUI::kPath, MyUtil::GetMainUI()))
      if (auto* popup = made->GetComponent<GetItemUI>()) popup->SetCashAndCoin("Coin", coins);
    // Coins, popup and save do not need the screen. Just the button and labels do, and they are
    // skipped when it is gone.
    if (StageClearUI* screen = self.Get()) {
      LockButton(Child(screen->_DeliveryRewardUI, kCoinBonusButton));
      screen->StartRoutine("IE_LockAdBtn", screen->IE_LockAdBtn());
      // The label shows one more than the drawn multiple: a draw of 2 on a base of 100 pays 200
      // coins and reads "x3".
      const std::string shown = "x" + std::to_string(multiple + 1);
      engine::Ref<engine::GameObject> root = &screen->GetGameObject();
      for (engine::GameObject* label :
           {Child(screen->_DeliveryRewardUI, kDeliveryBonusLabel), Child(root, kScreenBonusLabel)}) {
        SetText(label, shown);
        Show(label, true);
      }
    }
    if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  });
}

// Locks the button a second time one frame later, which overrides any state that other code gave
// it during the frame of the reward.
engine::Routine StageClearUI::IE_LockAdBtn() {
  co_await engine::NextFrame{};
  LockButton(Child(_DeliveryRewardUI, kCoinBonusButton));
}

// Follows the same pattern as the coin bonus: a shared flag tested at the press and again in the
// callback, then a lock now and another one frame later.
void StageClearUI::TouchGetFreeST() {
  if (*freeTicketPaid_) return;
  engine::Ref<StageClearUI> self = this;
  std::shared_ptr<bool> paid = freeTicketPaid_;
  ShowRewardedAd([self, paid] {
    if (*paid) return;
    *paid = true;
    UserMgr* owner = UserMgr::Singleton.Get();
    if (owner == nullptr) return;
    owner->AddItemToMessage(kSweepTicketCode, 1);
    // With its mail: a quit before the next save would lose the ticket.
    owner->SaveUserData();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "UnequipItem_01");
    if (StageClearUI* screen = self.Get()) {
      LockButton(Child(screen->_AdventureRewardUI, "Ad"));
      screen->StartRoutine("IE_LockAdBtn_B", screen->IE_LockAdBtn_B());
    }
  });
}

engine::Routine StageClearUI::IE_LockAdBtn_B() {
  co_await engine::NextFrame{};
  LockButton(Child(_AdventureRewardUI, "Ad"));
}

// Expects the three reward panels to exist already, since the new parts become their children. The
// names given here are the ones that the routines and reward callbacks search for.
void StageClearUI::AddLoopParts(StageClearUI& screen) {
  // Builds a hidden countdown panel. The dungeon version goes without "Late", as its loop has no
  // number of runs to show.
  auto countdown = [](engine::GameObject& panel, bool withLate) {
    engine::GameObject& wait = engine::GameObject::Create("WaitLoopPlay", &panel);
    wait.GetTransform().SetLocalPosition({0, -90, 0});
    TemplateParts::Picture(wait, "ProgressBG", "Gauge_BG", 5, {300, 20});
    engine::Sprite& fill = TemplateParts::Picture(wait, "Progress", "Gauge_Time", 6, {300, 20});
    // The bar component sits on the fill picture's own object, which is why CountDown finds it
    // under "Progress".
    fill.GetGameObject().AddComponent<engine::ProgressBar>().foreground = &fill;
    TemplateParts::Text(wait, "Time", "5.0", 7, {0, 28}, {120, 30});
    if (withLate) TemplateParts::Text(wait, "Late", "", 7, {0, -28}, {360, 30});
    wait.SetActive(false);
  };

  engine::GameObject& adventure = *screen._AdventureRewardUI.Get();
  TemplateParts::CaptionButton(adventure, "LoopPlay", "StageClear_Loop_01", 5, {-220, -90})
      .onClick.Add(&screen, &StageClearUI::TouchLoopAdventurePlay);
  TemplateParts::CaptionButton(adventure, "50LoopPlay", "StageClear_ManyLoop_01", 5, {0, -90})
      .onClick.Add(&screen, &StageClearUI::TouchManyLoopPlay);
  TemplateParts::CaptionButton(adventure, "Ad", "StageClear_FreeTicket_01", 5, {220, -90})
      .onClick.Add(&screen, &StageClearUI::TouchGetFreeST);
  countdown(adventure, true);

  engine::GameObject& delivery = *screen._DeliveryRewardUI.Get();
  TemplateParts::CaptionButton(delivery, std::string(kCoinBonusButton), "StageClear_AdCoin_01", 5,
                               {-250, -90})
      .onClick.Add(&screen, &StageClearUI::TouchAdCoinBonus);
  if (engine::Transform* coin = delivery.GetTransform().Find("GetCoin"))
    TemplateParts::Text(coin->GetGameObject(), "AddReward_B", "", 3, {0, 30}, {80, 30})
        .GetGameObject()
        .SetActive(false);
  // The multiple beside the screen's own coin label.
  engine::GameObject& ui = engine::GameObject::Create("UI", &screen.GetGameObject());
  // The two nested objects named GetCoin are needed to form the path in kScreenBonusLabel.
  engine::GameObject& total =
      engine::GameObject::Create("GetCoin", &engine::GameObject::Create("GetCoin", &ui));
  TemplateParts::Text(total, "AddReward_A", "", 3, {150, 160}, {80, 40}).GetGameObject().SetActive(false);

  engine::GameObject& dungeon = *screen._DungeonRewardUI.Get();
  TemplateParts::CaptionButton(dungeon, "LoopPlay", "StageClear_DungeonLoop_01", 5, {0, -210})
      .onClick.Add(&screen, &StageClearUI::TouchLoopDungeonPlay);
  countdown(dungeon, false);
  // Moves the countdown to the spot of the dungeon's loop button, which CheckLoopDungeonPlay hides
  // while the countdown is shown.
  if (engine::Transform* wait = dungeon.GetTransform().Find("WaitLoopPlay"))
    wait->SetLocalPosition({0, -210, 0});
}

}  // namespace qv
