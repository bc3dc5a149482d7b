/*
 * Runs the farm menu and holds the player's character still while it is open. Awake takes the
 * farm's table row, and Start relies on it when it places the character and draws the seed count
 * with its price. The step buttons change the count and redraw both texts. The character and the
 * farm are looked up through the scene director at each use, and a missing one is skipped.
 * DestroyUI closes the menu, and OnDestroy then lets the character move again.
 */
#include "meta/FarmMgrUI.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/AutoDestroy.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/MetaReaders.h"
#include "meta/MyFarmMgr.h"
#include "tables/Farm_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kDepth = 50;
constexpr int kSeedStepUp = 5;
// Bounds GetPercent's result on both sides, from -30 to 30.
constexpr float kPercentLimit = 30.0f;
constexpr const char* kSpawnEffect = "Effect/Spawn_Effect_02";
constexpr const char* kFlashPath = "Effect/LobbyScene/WhiteEffect_02";
// Leaves out the opening quote but includes the closing quote and the colon, so a match ends right
// where the value begins.
constexpr std::string_view kMarketKey = "cspa_change_24h_pct\":";

Player* MyChar() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  return director ? director->GetMyCharPlayer() : nullptr;
}

// The farm component sits on the scene's map object; null without a director, a map or that
// component.
MyFarmMgr* Farm() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* map = director ? director->_Map.Get() : nullptr;
  return map ? map->GetComponent<MyFarmMgr>() : nullptr;
}

}  // namespace

// The farm table must be loaded before this menu is made, as the row is read from it here.
void FarmMgrUI::Awake() {
  // The farm keeps no level yet: it is always at its first.
  _FarmDB = TableRegistry::_Farm_DB->GetRow(kFirstLevel);
  // Without a row the menu still opens, with a price of 0, a limit of one seed and a level-up that
  // does nothing.
  _SeedCost = _FarmDB ? _FarmDB->_Seed_Cost : 0;
  if (!_FarmDB) engine::Log::Error(std::string("FarmMgrUI: no farm row ") + kFirstLevel);
}

void FarmMgrUI::Start() {
  _MaxLv = GetMaxLv();
  SetPlayerPos();
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) hud->HideLine();
  ShowSeedCount();
  ShowPlantCost();
}

void FarmMgrUI::OnDestroy() {
  // Undoes the freeze from SetPlayerPos. It stands here and not in DestroyUI so that it also
  // happens when something else destroys the menu.
  if (Player* me = MyChar()) me->SetFreeze(false);
}

int FarmMgrUI::GetMaxLv() const { return MetaReaders::GetFarmMaxLv(); }

void FarmMgrUI::SetPlayerPos() {
  Player* me = MyChar();
  if (!me) return;
  // Comes before the spot is looked up, so the character is held even on a map without a
  // "TalkPos".
  me->SetFreeze(true);
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* map = director ? director->_Map.Get() : nullptr;
  if (engine::Transform* spot = map ? map->GetTransform().Find("TalkPos") : nullptr)
    me->GetTransform().SetPosition(spot->Position());
  me->ShowBodyEffectWithGameObject(kSpawnEffect, true);
}

engine::GameObject* FarmMgrUI::Panel1Label(const char* name) const {
  // Panel 1 is the seeds panel, second in the list the template fills. The names asked for,
  // "SeedCount" and "StartCost", must match its children.
  if (_InfoUI.size() < 2 || !_InfoUI[1]) return nullptr;
  engine::Transform* label = _InfoUI[1]->GetTransform().Find(name);
  return label ? &label->GetGameObject() : nullptr;
}

void FarmMgrUI::ChangeSeedCount(engine::GameObject* sender) {
  // A limit of 0 or less in the row still allows one seed, so the count can't drop below 1.
  const int most = _FarmDB ? std::max(_FarmDB->_Seed_Count, 1) : 1;
  const std::string name = sender ? sender->Name() : std::string();
  if (name == "Up") {
    // Up adds five while Down takes one, and both stop at the ends. With a limit of 12, Up goes 1,
    // 6, 11, 12, and Down then gives 11, so each count can be reached.
    _SeedCount = std::min(_SeedCount + kSeedStepUp, most);
  } else if (name == "Down") {
    _SeedCount = std::max(_SeedCount - 1, 1);
  } else if (name == "Max") {
    _SeedCount = most;
  } else if (name == "Min") {
    _SeedCount = 1;
  }
  // A missing or unknown sender leaves the count alone but still gets the redraw and the sound.
  ShowSeedCount();
  ShowPlantCost();
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Touch_01");
}

void FarmMgrUI::ShowSeedCount() {
  if (engine::GameObject* label = Panel1Label("SeedCount"))
    if (auto* text = label->GetComponent<engine::Label>()) text->SetText(std::to_string(_SeedCount));
}

void FarmMgrUI::ShowPlantCost() {
  engine::GameObject* label = Panel1Label("StartCost");
  auto* text = label ? label->GetComponent<engine::Label>() : nullptr;
  if (!text) return;
  // The count is widened first so that the product is worked out in 64 bits.
  const std::int64_t price = static_cast<std::int64_t>(_SeedCount) * _SeedCost;
  const QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  // Exactly enough is not short: 500 coins against a price of 500 get no prefix. Without a user
  // record the price is shown plain.
  const bool short_ = record && record->_Coin < price;
  text->SetText((short_ ? "[FF3333]" : "") + SimpleScript::GetNumberComma(price));
}

void FarmMgrUI::TouchShowInfoUI() {
  if (engine::GameObject* detail = _InfoDetailUI.Get()) detail->SetActive(true);
}

void FarmMgrUI::TouchWasteBtn() {
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "PlantWaste_01");
  if (MyFarmMgr* farm = Farm()) farm->ShowFarmObj();
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Gashi_01");
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  DestroyUI();
}

void FarmMgrUI::TouchBuyBtn() {
  if (_WaitTalkUI && _WaitTalkUI->ActiveSelf())
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Wait_Farm_01");
}

void FarmMgrUI::TouchLevelUpBtn() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  SystemAlertUI* dialog = made ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (!dialog) return;
  dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                         MyUtil::GetLocalizeTextWithKey("LevelUp_Farm_01"));
  // DoneMethod belongs to the class, not to this one dialog, so the handler is added only after
  // the dialog is known to exist.
  SystemAlertUI::DoneMethod.Add(this, &FarmMgrUI::StartLevelUp);
}

void FarmMgrUI::StartLevelUp() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner || !_FarmDB) return;
  // The row decides whether coins or cash are charged, and only that one is asked. A refused
  // payment returns before the sound, the farm's redraw and the flash.
  const bool paid = MetaReaders::FarmLevelUpInCoins(*_FarmDB) ? owner->SubCoin(_FarmDB->_LevelUp_Cost)
                                                              : owner->SubCash(_FarmDB->_LevelUp_Cost);
  if (!paid) return;
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Victory");
  if (MyFarmMgr* farm = Farm()) farm->ShowFarmObj();
  SimpleScript::MakeObjectWithParent(kFlashPath, MyUtil::GetMainUI());
}

float FarmMgrUI::GetPercent(const std::string& Text) const {
  const std::size_t key = Text.find(kMarketKey);
  // 0 means "no usable figure" as well as "no change", and a caller can't tell them apart. The
  // empty list is ruled out here because its size is the divisor below.
  if (key == std::string::npos || !_FarmDB || _FarmDB->_Coin_Value.empty()) return 0.0f;
  const std::size_t from = key + kMarketKey.size();
  // The value runs to the next comma or, without one, to the end of the text: of -1.25 followed by
  // a comma and more fields, only "-1.25" is kept.
  const std::size_t comma = Text.find(',', from);
  const std::string number = Text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
  char* end = nullptr;
  const float change = std::strtof(number.c_str(), &end);
  // Only blanks may follow the number.
  if (end == number.c_str()) return 0.0f;
  // Closing braces pass too, since the last field of an object has no comma to cut at. "1.5}"
  // gives 1.5, while "1.5x" gives 0.
  for (const char* c = end; *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '}') return 0.0f;
  const auto now = MyServerTime::_CurrentTime;
  const auto hour =
      std::chrono::duration_cast<std::chrono::hours>(now - std::chrono::floor<std::chrono::days>(now));
  // The whole hours since midnight, 0 to 23, wrap around the list, so its length is free. With 6
  // values, 14:00 takes index 14 % 6 = 2.
  const std::size_t slot = static_cast<std::size_t>(hour.count()) % _FarmDB->_Coin_Value.size();
  // A change of 2.5 with a factor of 4 gives 10; a change of 12 gives 48, cut to 30.
  return std::clamp(change * _FarmDB->_Coin_Value[slot], -kPercentLimit, kPercentLimit);
}

void FarmMgrUI::DestroyUI() { engine::Destroy(&_gameObject()); }

void FarmMgrUI::RegisterTemplates() {
  engine::Resources::Register(kSpawnEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("Spawn_Effect_02");
    root.AddComponent<engine::ParticleSystem>();
    // The effect removes itself after a second, so SetPlayerPos keeps no hold on it.
    root.AddComponent<AutoDestroy>().DestroyTime = 1.0f;
    return &root;
  });
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("FarmMgrUI", kDepth);
    FarmMgrUI& menu = root.AddComponent<FarmMgrUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {700, 520}).GetGameObject();
    engine::GameObject& info = engine::GameObject::Create("Info", &ui);
    TemplateParts::Text(info, "Title", MyUtil::GetLocalizeTextWithKey("MyFarm_01"), 2, {0, 220}, {400, 50});
    engine::GameObject& seeds = engine::GameObject::Create("Seeds", &ui);
    TemplateParts::Text(seeds, "SeedCaption", MyUtil::GetLocalizeTextWithKey("Farm_Seed_01"), 2, {-200, 120},
                        {160, 40});
    TemplateParts::Text(seeds, "SeedCount", "1", 2, {0, 120}, {120, 40});
    TemplateParts::Text(seeds, "CostCaption", MyUtil::GetLocalizeTextWithKey("Farm_Cost_01"), 2, {-200, 60},
                        {160, 40});
    TemplateParts::Text(seeds, "StartCost", "0", 2, {0, 60}, {200, 40});
    // Panel1Label relies on this order: the seeds panel must stay second.
    menu._InfoUI = {&info, &seeds};
    // The pressed button's name is the step.
    struct Step {
      const char* name;
      const char* caption;
      engine::Vector2 at;
    };
    // The names are the words ChangeSeedCount compares, so renaming one here alone would leave its
    // button without effect on the count.
    const Step steps[] = {{"Min", "Farm_SeedMin_01", {-270, 0}},
                          {"Down", "Farm_SeedDown_01", {-90, 0}},
                          {"Up", "Farm_SeedUp_01", {90, 0}},
                          {"Max", "Farm_SeedMax_01", {270, 0}}};
    for (const Step& step : steps) {
      engine::Button& button = TemplateParts::CaptionButton(seeds, step.name, step.caption, 3, step.at);
      button.GetGameObject().GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
      // Each button passes its own object, which is how one handler serves all four steps.
      button.onClick.Add(&menu, &FarmMgrUI::ChangeSeedCount, &button.GetGameObject());
    }
    TemplateParts::CaptionButton(ui, "PlantBtn", "Farm_Plant_01", 3, {-220, -120})
        .onClick.Add(&menu, &FarmMgrUI::TouchBuyBtn);
    TemplateParts::CaptionButton(ui, "WasteBtn", "Farm_Waste_01", 3, {0, -120})
        .onClick.Add(&menu, &FarmMgrUI::TouchWasteBtn);
    TemplateParts::CaptionButton(ui, "InfoBtn", "Farm_Info_01", 3, {220, -120})
        .onClick.Add(&menu, &FarmMgrUI::TouchShowInfoUI);
    // It took payment and stored no level: hidden until the farm keeps its level.
    engine::Button& levelUp =
        TemplateParts::CaptionButton(ui, "LevelUpBtn", "Farm_LevelUp_01", 3, {-220, -200});
    levelUp.onClick.Add(&menu, &FarmMgrUI::TouchLevelUpBtn);
    levelUp.GetGameObject().SetActive(false);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Farm_Close_01", 3, {220, -200})
        .onClick.Add(&menu, &FarmMgrUI::DestroyUI);
    engine::GameObject& wait = engine::GameObject::Create("WaitTalk", &ui);
    TemplateParts::Text(wait, "Label", MyUtil::GetLocalizeTextWithKey("Wait_Farm_01"), 4, {0, -40},
                        {600, 40});
    wait.SetActive(false);
    menu._WaitTalkUI = &wait;
    // Depth 10 lies above the menu's own parts, which go up to 4, so the panel covers them once
    // TouchShowInfoUI turns it on.
    engine::GameObject& detail =
        TemplateParts::Picture(root, "InfoDetail", "Popup_BG", 10, {600, 300}).GetGameObject();
    TemplateParts::Text(detail, "Label", MyUtil::GetLocalizeTextWithKey("Farm_Info_Detail_01"), 11, {},
                        {560, 200});
    detail.SetActive(false);
    menu._InfoDetailUI = &detail;
    return &root;
  });
}

}  // namespace qv
