/*
 * Carries out a stage sweep: one ticket is spent, and the stage's experience, coins and stones are
 * granted and shown. The window's opening tween calls ShowUI when it finishes, and ShowUI runs the
 * other steps in order. Several methods named for showing or getting also change the user's
 * record, so they can't be called again just to redraw. SetStageCode has to come before the tween
 * ends, because ShowUI looks the stage up by that code.
 */
#include "stages/AutoPlayUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "combat/ShakeCamera.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "items/CheckMakeItem.h"
#include "shops/CharData.h"
#include "stages/LevelUpUI.h"
#include "stages/StageData.h"
#include "stages/StageListUI.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 420;

void SetLabel(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* shown = label.Get()) shown->SetText(std::move(text));
}

void SetBar(const engine::Ref<engine::ProgressBar>& bar, float value) {
  if (engine::ProgressBar* shown = bar.Get()) shown->SetValue(value);
}

// A share that reads as full where there is nothing left to fill.
float Share(long long held, long long need) {
  // Guards the division and makes a need of 0 count as complete.
  if (need <= 0) return 1.0f;
  // Divided in double, so large counts keep their precision until the result is narrowed. 50 of
  // 200 gives 0.25, and 300 of 200 is held at 1.
  return std::clamp(static_cast<float>(static_cast<double>(held) / static_cast<double>(need)), 0.0f, 1.0f);
}

}  // namespace

void AutoPlayUI::SetStageCode(std::string_view StageCode) { _StageCode = std::string(StageCode); }

// Only the shake depends on finding the camera; without one the sweep still runs, as it is started
// by the tween.
void AutoPlayUI::Start() {
  engine::UiRoot* root = GetGameObject().GetComponentInParent<engine::UiRoot>(true);
  engine::UiCamera* camera = root != nullptr ? root->GetCamera() : nullptr;
  if (camera == nullptr) return;
  engine::GameObject& holder = camera->GetGameObject();
  // The widget camera gets its shaker the first time a screen shakes it.
  ShakeCamera* shaker = holder.GetComponent<ShakeCamera>();
  if (shaker == nullptr) shaker = &holder.AddComponent<ShakeCamera>();
  shaker->StartShakeWithTime(kShakePower, kShakeSeconds);
}

// Order matters here: the ticket goes first, the stage data is loaded before anything reads it,
// and each display step follows the change it shows.
void AutoPlayUI::ShowUI() {
  // The flag is set before any other work, so the tween finishing again can't spend a second
  // ticket or grant twice.
  if (swept_) return;
  swept_ = true;
  UserMgr* owner = UserMgr::Singleton.Get();
  // A second screen from a quick second tap finds the ticket already spent.
  if (owner == nullptr || MyUtil::GetItemCountFromInventory(kTicketCode) < 1) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "더 이상 소탕권이 없습니다.");
    DestroyUI();
    return;
  }
  // Taken before the rewards are given, once the count has been checked to be at least 1.
  owner->RemoveItem(kTicketCode);
  _StageData = MyUtil::GetNewStageData(_StageCode);
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  // Copied now because AddExp changes the level in place. A rise from 4 to 6 is then reported as
  // SetCharLv(4, 6).
  const std::int32_t before = hero != nullptr ? hero->_Level : 0;
  // Without an active character no experience is added, but the ticket is still spent and coins
  // and stones are still given.
  if (hero != nullptr && owner->AddExp(_StageData->_RewardExp)) {
    if (engine::GameObject* shown = _LevelUpObj.Get()) shown->SetActive(true);
    if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(LevelUpUI::kPath, MyUtil::GetMainUI()))
      if (auto* screen = made->GetComponent<LevelUpUI>()) screen->SetCharLv(before, hero->_Level);
  }
  // Runs after AddExp, so level and bar show the new state. In the same way, the blacksmith gauge
  // is drawn after ShowGetBP has added the stones.
  ShowCharInfo();
  GetCoin();
  ShowGetBP();
  ShowCurrentMakeItemInfo();
  // The ticket count has dropped by now, so the list behind this window is brought up to date.
  ReloadStageList();
  if (CheckMakeItem* badge = CheckMakeItem::Singleton.Get()) badge->CheckMakeItemAlert();
  // Comes last, so the save takes in the spent ticket and all the rewards.
  owner->SaveUserData();
}

void AutoPlayUI::ShowCharInfo() {
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  if (hero == nullptr) return;
  SetLabel(_LevelLabel, "LV." + std::to_string(hero->_Level));
  SetLabel(_RewardExpLabel, engine::Format::N0(_StageData != nullptr ? _StageData->_RewardExp : 0));
  // At the cap, or on a level that needs nothing, the bar is full rather than a division by zero.
  const int need = MyUtil::GetCurrentMaxExp();
  const float value = hero->_Level >= hero->_MaxLv ? 1.0f : Share(hero->_Exp, need);
  SetBar(_ExpProgressBar, value);
  // Cut to a whole percent before formatting: a share of 0.678 becomes 67 and reads "67.0%".
  // Cutting rather than rounding keeps 0.999 at 99 until the bar is really full.
  SetLabel(_ExpPercentLabel, engine::Format::Fixed(static_cast<int>(value * 100.0f), 1) + "%");
}

// Draws the reward and adds it to the record, a random share between half and all of the coins of
// the stage's monsters. A sum of 1,000 gives 500 to 1,000.
void AutoPlayUI::GetCoin() {
  const long long sum =
      _StageData != nullptr ? MyUtil::GetStageMonsterCoinSum(_StageData->_StageCodeList) : 0;
  const double share = static_cast<double>(engine::Random::Range(0.5f, 1.0f));
  // Clamped while still a double, because converting an out-of-range value to a 32-bit integer is
  // undefined. A sum of 5,000,000,000 at a share of 0.5 is cut to 2,147,483,647.
  const auto coins = static_cast<std::int32_t>(std::clamp(
      static_cast<double>(sum) * share, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
  // Label and record use the same drawn number; a second draw would make them differ.
  SetLabel(_GetCoinLabel, engine::Format::N0(coins));
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddCoin(coins);
}

// Adds the stones as well as showing them; a stage without any still shows 0.
void AutoPlayUI::ShowGetBP() {
  const std::int32_t stones = _StageData != nullptr ? _StageData->_Reward_BP : 0;
  // A stage without stones adds none (the inventory refuses a count of 0 with an error line).
  if (UserMgr* owner = UserMgr::Singleton.Get(); owner != nullptr && stones > 0)
    owner->AddItemToInventory(kBPStoneCode, stones);
  SetLabel(_GetBPLabel, engine::Format::N0(stones));
}

void AutoPlayUI::ShowCurrentMakeItemInfo() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  // Read back from the inventory, so it includes the stones just added.
  const int held = MyUtil::GetItemCountFromInventory(kBPStoneCode);
  const std::int32_t need = owner->_QVUserData._MyBlackSmith._MakeItemData._MaxBP;
  const float value = Share(held, need);
  SetBar(_BPProgressBar, value);
  // The percentage stops at 100 but the counts below don't: 150 held of 120 reads as 100% beside
  // "(150 / 120)".
  SetLabel(_BPProgressValue, engine::Format::N0(static_cast<int>(value * 100.0f)) + "%");
  SetLabel(_CurrentBP, "(" + engine::Format::N0(held) + " / " + engine::Format::N0(need) + ")");
  // Lit once the need is met, which includes a need of 0.
  if (engine::GameObject* effect = _MaxBPEffect.Get()) effect->SetActive(value >= 1.0f);
}

void AutoPlayUI::ReloadStageList() {
  engine::GameObject* root = MyUtil::GetMainUI();
  StageListUI* list = root != nullptr ? root->GetComponentInChildren<StageListUI>() : nullptr;
  // The sweep may run with no stage list on screen; then there is nothing to refresh.
  if (list == nullptr) return;
  list->ReloadStageLevel();
  list->ReloadAutoPlayKey();
}

void AutoPlayUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void AutoPlayUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("AutoPlayUI", kPanelDepth);
    TemplateParts::Backdrop(root, 0);
    auto& screen = root.AddComponent<AutoPlayUI>();
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {640, 560}).GetGameObject();
    auto& open = ui.AddComponent<engine::TweenScale>();
    // The window grows from 80% to full size over kOpenSeconds.
    open.from = {0.8f, 0.8f, 1.0f};
    open.to = engine::Vector3::One();
    open.duration = kOpenSeconds;
    open.playOnEnable = true;
    // This is what starts the sweep: rewards are granted only once the window has finished
    // opening.
    open.onFinished.Add(&screen, &AutoPlayUI::ShowUI);

    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("AutoPlay_Title_01"), 2, {0, 230},
                        {460, 50});
    engine::GameObject& hero = engine::GameObject::Create("CharInfo", &ui);
    hero.GetTransform().SetLocalPosition({0, 150, 0});
    screen._LevelLabel = &TemplateParts::Text(hero, "Level", "", 2, {-200, 0}, {120, 40});
    TemplateParts::Text(hero, "ExpCaption", MyUtil::GetLocalizeTextWithKey("AutoPlay_Exp_01"), 2, {-40, 0},
                        {160, 40});
    screen._RewardExpLabel = &TemplateParts::Text(hero, "RewardExp", "", 2, {120, 0}, {140, 40});
    engine::GameObject& expBar = engine::GameObject::Create("ExpBar", &hero);
    expBar.GetTransform().SetLocalPosition({0, -45, 0});
    TemplateParts::Picture(expBar, "BG", "Gauge_BG", 2, {400, 20});
    engine::Sprite& expFill = TemplateParts::Picture(expBar, "Fill", "Gauge_Exp", 3, {400, 20});
    auto& expProgress = expFill.GetGameObject().AddComponent<engine::ProgressBar>();
    // The bar component sits on the fill sprite itself and drives it; the background of equal size
    // stays as the empty track.
    expProgress.foreground = &expFill;
    screen._ExpProgressBar = &expProgress;
    screen._ExpPercentLabel = &TemplateParts::Text(expBar, "Percent", "", 4, {}, {120, 30});
    screen._LevelUpObj =
        &TemplateParts::Text(hero, "LevelUp", MyUtil::GetLocalizeTextWithKey("LevelUp_Title_01"), 4,
                             {240, -45}, {140, 30})
             .GetGameObject();
    // Hidden until ShowUI finds that the experience raised the level.
    screen._LevelUpObj->SetActive(false);

    screen._RewardUI = &engine::GameObject::Create("RewardUI", &ui);
    engine::GameObject& reward = *screen._RewardUI.Get();
    reward.GetTransform().SetLocalPosition({0, 20, 0});
    TemplateParts::Text(reward, "CoinCaption", MyUtil::GetLocalizeTextWithKey("AutoPlay_Coin_01"), 2,
                        {-120, 0}, {160, 40});
    screen._GetCoinLabel = &TemplateParts::Text(reward, "GetCoin", "", 2, {60, 0}, {160, 40});
    TemplateParts::Text(reward, "BPCaption", MyUtil::GetLocalizeTextWithKey("AutoPlay_BP_01"), 2, {-120, -45},
                        {160, 40});
    screen._GetBPLabel = &TemplateParts::Text(reward, "GetBP", "", 2, {60, -45}, {160, 40});

    screen._MakeItemInfo = &engine::GameObject::Create("MakeItemInfo", &ui);
    engine::GameObject& make = *screen._MakeItemInfo.Get();
    make.GetTransform().SetLocalPosition({0, -110, 0});
    TemplateParts::Picture(make, "BG", "Gauge_BG", 2, {400, 20});
    engine::Sprite& bpFill = TemplateParts::Picture(make, "Fill", "Gauge_BP", 3, {400, 20});
    auto& bpProgress = bpFill.GetGameObject().AddComponent<engine::ProgressBar>();
    bpProgress.foreground = &bpFill;
    screen._BPProgressBar = &bpProgress;
    screen._BPProgressValue = &TemplateParts::Text(make, "Percent", "", 4, {}, {120, 30});
    screen._CurrentBP = &TemplateParts::Text(make, "CurrentBP", "", 2, {0, -35}, {240, 30});
    screen._MaxBPEffect =
        &TemplateParts::Text(make, "MaxBPEffect", MyUtil::GetLocalizeTextWithKey("AutoPlay_MaxBP_01"), 4,
                             {0, 35}, {240, 30})
             .GetGameObject();
    // Starts hidden; ShowCurrentMakeItemInfo decides whether it appears.
    screen._MaxBPEffect->SetActive(false);

    TemplateParts::CaptionButton(ui, "CloseBtn", "AutoPlay_Close_01", 3, {0, -220})
        .onClick.Add(&screen, &AutoPlayUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
