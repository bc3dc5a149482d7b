/*
 * Carries the result screen's shared opening and its adventure and delivery clears, and builds the
 * template the whole screen is made from. Start freezes the units, pays the stage's coins and
 * experience through ShowInfo, then picks one Clear method by the mode in
 * MainSceneMgr::_StageData, which also supplies the reward amounts. The adventure and delivery
 * clears pay first and call SaveUserData last, so a payment placed after that call would be left
 * out of that save. Widgets are reached through Ref fields or by child paths; both are set up in
 * RegisterTemplates, so a name changed there must also change in the lookups.
 */
#include "stages/StageClearUI.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "core/AlertType.h"
#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/platform/GameServices.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "items/GetItemSlot.h"
#include "items/ItemData.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "stages/DeliveryData.h"
#include "stages/LevelUpUI.h"
#include "stages/NextMapMgr.h"
#include "stages/StageClearRewardUI.h"
#include "stages/StageData.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 50;
// Each talk prefix needs texts numbered from 1 up to this count, because TalkKey may draw any of
// them.
constexpr int kTalkLines = 5;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetLabel(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

// A null parent, an unknown path or a child without a label changes nothing and logs nothing, so a
// mistyped path shows only as a text that stays blank.
void SetChildLabel(engine::GameObject* parent, std::string_view path, std::string text) {
  engine::Transform* child = parent ? parent->GetTransform().Find(path) : nullptr;
  if (auto* label = child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr)
    label->SetText(std::move(text));
}

// A talk bubble's text sits on a label among its children.
void SetBubble(const engine::Ref<engine::GameObject>& bubble, const std::string& key) {
  engine::GameObject* shown = bubble.Get();
  if (!shown) return;
  shown->SetActive(true);
  if (auto* label = shown->GetComponentInChildren<engine::Label>(true))
    label->SetText(MyUtil::GetLocalizeTextWithKey(key));
}

// Both ends of the range can be drawn. A draw of 3 for "StageClear_Hero_Talk_" gives
// "TalkDB/StageClear_Hero_Talk_3".
std::string TalkKey(std::string_view line) {
  return "TalkDB/" + std::string(line) + std::to_string(engine::Random::RangeInclusive(1, kTalkLines));
}

// The first code in the request's list counts as the stage just cleared. The result is empty when
// there is no request or no code, and AddClearStageCode stops on that.
std::string ClearedStageCode() {
  const auto& request = MainSceneMgr::_StageData;
  return request && !request->_StageCodeList.empty() ? request->_StageCodeList[0] : std::string();
}

bool Contains(const std::vector<std::string>& list, const std::string& code) {
  for (const std::string& entry : list)
    if (entry == code) return true;
  return false;
}

}  // namespace

void StageClearUI::Start() {
  NextMapMgr::_LoadingOn = true;
  engine::Time::timeScale = 1.0f;
  HoldAllMonster();
  MyUtil::HoldAllHero();
  HoldAllPlayer(true);
  MyUtil::MinusFreePetValue();
  MyUtil::SetAutoEquipItemBuff();
  // The stage's coins and experience are paid in here for every mode, ahead of the mode's own
  // step, so the save at the end of that step covers them too. MakePlayer comes after it and so
  // works with the hero as the experience left it.
  ShowInfo();
  MakePlayer();
  // Without a request the mode falls back to Infinity, which has no case below, so the screen
  // stops at the shared opening steps.
  const StageMode mode =
      MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_StageMode : StageMode::Infinity;
  switch (mode) {
    case StageMode::Adventure: ClearAdventure(); break;
    case StageMode::Delivery: ClearDelivery(); break;
    case StageMode::Dungeon: ClearDungeon(); break;
    case StageMode::Raid: ClearRaid(); break;
    default: break;
  }
}

// The stones, the newly opened stages and the first-clear reward all come before the save in the
// last line. Without a UserMgr the method returns early, and the clear is neither counted nor
// saved.
void StageClearUI::ClearAdventure() {
  MyUtil::EquipItemBuffDown(false);
  SetShown(_NormalUI, true);
  GetBP();
  SetShown(_AdventureRewardUI, true);
  AddClearStageCode();
  ShowGetItemList(_AdventureRewardUI.Get());
  ShowPlayerTalk(StageMode::Adventure);
  MyUtil::AddAchievementValue("Achievement_12");
  MyUtil::CheckQuestCode(MyQuestCode::Clear_Stage_01);
  StartRoutine("CheckLoopAdventurePlay", CheckLoopAdventurePlay());
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  std::int32_t& count = owner->_QVUserData._MyRankData.stageClearCount;
  // Raised before the report, so the leaderboard gets the total with this clear in it: 41 becomes
  // 42 and 42 is sent. The reference points into the user data, so the save below stores the same
  // number.
  ++count;
  if (engine::GameServices::IsInitialized()) engine::GameServices::ReportScore(kLeaderboard, count);
  owner->SaveUserData();
}

// GetDeliveryReward both pays the mission and marks it finished, so it has to stay ahead of the
// save. Unlike an adventure clear, this one opens no stage and leaves stageClearCount alone.
void StageClearUI::ClearDelivery() {
  MyUtil::EquipItemBuffDown(false);
  SetShown(_NormalUI, true);
  GetBP();
  SetShown(_DeliveryRewardUI, true);
  // Delivery clears list their items on the adventure panel's grid.
  ShowGetItemList(_AdventureRewardUI.Get());
  MakeHero();
  GetDeliveryReward();
  ShowPlayerTalk(StageMode::Delivery);
  MyUtil::AddAchievementValue("Achievement_06");
  MyUtil::CheckQuestCode(MyQuestCode::Clear_Stage_01);
  // Saved here as adventure is: without it a kill lost the rewards and the finished mission.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void StageClearUI::HoldAllMonster() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return;
  // The list holds transforms, so each Monster has to be looked up on its object; entries that are
  // gone or carry no Monster are passed over.
  for (const engine::Ref<engine::Transform>& entry : director->_MonsterList)
    if (engine::Transform* unit = entry.Get())
      if (auto* monster = unit->GetGameObject().GetComponent<Monster>()) monster->Hold();
}

void StageClearUI::HoldAllPlayer(bool SafeMode) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return;
  for (const engine::Ref<Player>& entry : director->_PlayerList)
    if (Player* unit = entry.Get()) {
      unit->Hold();
      unit->SetSafeMode(SafeMode);
    }
}

// Pays and displays in one pass, so a second call would pay the coins and the experience again. A
// missing request counts as a reward of 0 for both.
void StageClearUI::ShowInfo() {
  const auto& request = MainSceneMgr::_StageData;
  const std::int32_t rewardCoin = request ? request->_RewardCoin : 0;
  const std::int32_t rewardExp = request ? request->_RewardExp : 0;
  SetLabel(_PlayTimeLabel, SimpleScript::ConvertToTime(MainSceneMgr::_PlayTime));
  // Coins picked up in the run were paid at pickup; they are only shown here.
  SetLabel(_GetCoinLabel, engine::Format::N0(static_cast<std::int64_t>(rewardCoin) + MainSceneMgr::_GetCoin));
  UserMgr* owner = UserMgr::Singleton.Get();
  // Only the stage's own reward is added. With a reward of 300 and 120 coins picked up, the label
  // above reads 420 while AddCoin gets 300. That sum is formed in 64 bits, so two large 32-bit
  // amounts cannot overflow it.
  if (owner) owner->AddCoin(rewardCoin);
  SetLabel(_GetExpLabel, engine::Format::N0(rewardExp));
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  // Taken before AddExp, because the level is read from the same hero object again afterwards and
  // LevelUpUI needs both the old and the new one.
  const std::int32_t before = hero ? hero->_Level : 0;
  if (owner && hero && owner->AddExp(rewardExp)) {
    if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(LevelUpUI::kPath, MyUtil::GetMainUI()))
      if (auto* screen = made->GetComponent<LevelUpUI>()) screen->SetCharLv(before, hero->_Level);
    SetShown(_LevelUpEffect, true);
    // After a level-up the bar simply reads full. The return below keeps the ratio further down
    // from replacing it with the progress inside the new level.
    if (engine::ProgressBar* bar = _CurrentExpProgressBar.Get()) bar->SetValue(1.0f);
    SetLabel(_CurrentExpPercentLabel, "100%");
    return;
  }
  // The cap first, and a level that needs nothing reads as full rather than dividing by zero.
  const int need = MyUtil::GetCurrentMaxExp();
  // Full is the starting value and stays for a missing hero, a hero at the cap or a need of 0.
  // Otherwise 30 of 40 points gives 0.75.
  float value = 1.0f;
  if (hero && hero->_Level < hero->_MaxLv && need > 0)
    value = static_cast<float>(hero->_Exp) / static_cast<float>(need);
  if (engine::ProgressBar* bar = _CurrentExpProgressBar.Get()) bar->SetValue(value);
  // The cast drops the fraction, so 2 of 3 points reads 66%, not 67%.
  SetLabel(_CurrentExpPercentLabel, std::to_string(static_cast<int>(value * 100.0f)) + "%");
}

// Builds a separate figure from the hero's character code. It is made after HoldAllPlayer has run,
// so that pass did not reach it and its attack is stopped here on its own.
void StageClearUI::MakePlayer() {
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  engine::GameObject* slot = _PlayerSlot.Get();
  if (!hero || !slot) return;
  engine::GameObject* made =
      SimpleScript::MakeObjectWithParent("Character/MyChar/" + hero->GetCharCode(), slot);
  if (!made) return;
  if (Player* player = made->GetComponent<Player>()) {
    player->SetCharDataWithCharType(hero, MyCharType::Player);
    player->SetJustSprite();
    player->_AtkStop = true;
  }
  // A figure on the screen, not a unit on the battle map.
  if (auto* symbol = made->GetComponent<engine::MapSymbol>()) symbol->SetEnabled(false);
  made->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  made->GetTransform().SetLocalPosition({0, 0, 0});
}

void StageClearUI::MakeHero() {
  // The companion's model belongs to the delivery heroes; without it only the talk shows.
  engine::GameObject* slot = _HeroSlot.Get();
  if (slot && engine::Resources::Exists(kHeroModelPath))
    if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(kHeroModelPath, slot))
      made->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  ShowHeroTalk();
}

void StageClearUI::GetBP() {
  const std::int32_t stones = MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_Reward_BP : 0;
  // A stage without stones adds none (the inventory refuses a count of 0 with an error line).
  if (UserMgr* owner = UserMgr::Singleton.Get(); owner && stones > 0)
    owner->AddItemToInventory(kBPStoneCode, stones);
  // Set whether or not stones were paid, so a stage without them reads 0 instead of staying blank.
  SetLabel(_BPLabel, engine::Format::N0(stones));
}

void StageClearUI::AddClearStageCode() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const std::string code = ClearedStageCode();
  if (!owner || code.empty()) return;
  QVUserData& record = owner->_QVUserData;
  const std::vector<std::string> next = MyUtil::GetNextStageCode(code);
  // Comes before the early returns, so the cleared stage leaves the list of new ones even when
  // nothing follows it.
  std::erase(record._NewStageCodeList, code);
  if (next.empty()) return;
  // A first entry containing "none" marks the end of the stages. The same text then serves as the
  // Prefs key that remembers whether the note was shown.
  if (SimpleScript::FindString(next[0], "none")) {
    // The last stage of the game: the note once per device.
    if (engine::Prefs::GetInt(next[0]) == 0) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "NoStage_01");
      engine::Prefs::SetInt(next[0], 1);
      engine::Prefs::Save();
    }
    return;
  }
  // Take follow-ups A and B with only A open: B is added to both lists, but nothing is paid
  // because its index is 1. With neither open, A pays and B is just added.
  for (std::size_t i = 0; i < next.size(); ++i) {
    // Keeps both lists free of duplicates. It is also what stops a replay from paying again, since
    // the reward call is reached only by a stage that was not open yet.
    if (Contains(record._OpenStageList, next[i])) continue;
    record._OpenStageList.push_back(next[i]);
    record._NewStageCodeList.push_back(next[i]);
    // Only the clear that opens the first follow-up stage pays the first-clear reward.
    if (i == 0) GetStageClearReward();
  }
}

void StageClearUI::GetStageClearReward() {
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(ClearedStageCode());
  if (!row || row->_Clear_Reward.empty()) return;
  // "code(n)": one entry with a whole number, nothing else.
  const std::string& text = row->_Clear_Reward;
  const std::size_t open = text.find('(');
  int count = 0;
  // For "Cash(50)" the bracket is at 4 and the size is 8, so 2 characters from position 5 are
  // read: "50". The test for the closing bracket comes first, which guarantees a size of at least
  // open + 2, so the subtraction cannot wrap below zero.
  if (open == std::string::npos || open == 0 || text.back() != ')' ||
      !CodeParts::ReadNumber(std::string_view(text).substr(open + 1, text.size() - open - 2), count)) {
    engine::Log::Error(ClearedStageCode() + ": the first-clear reward \"" + text +
                       "\" is not code(n); nothing paid");
    return;
  }
  engine::GameObject* made =
      SimpleScript::MakeObjectWithParent(StageClearRewardUI::kPath, MyUtil::GetMainUI());
  // The payment happens inside the popup's SetItemCodeWithCount, so if the popup cannot be made
  // nothing is paid. The clear's save must come after this call.
  if (auto* popup = made ? made->GetComponent<StageClearRewardUI>() : nullptr)
    popup->SetItemCodeWithCount(text.substr(0, open), count);
}

// Fills the grid with hidden slots and leaves the revealing to ItemListOn. That routine is not
// told which panel was used and looks only at the adventure panel, so slots made on another
// panel's grid would stay hidden.
void StageClearUI::ShowGetItemList(engine::GameObject* RewardUI) {
  if (!RewardUI) return;
  engine::Transform* grid = RewardUI->GetTransform().Find("FindItemList/Grid");
  if (grid) {
    for (const std::shared_ptr<ItemData>& item : MainSceneMgr::_GetItemList) {
      engine::GameObject* made =
          SimpleScript::MakeObjectWithParent(GetItemSlot::kPath, &grid->GetGameObject());
      if (!made) continue;
      if (auto* slot = made->GetComponent<GetItemSlot>()) slot->SetItemData(item);
      // Shown one by one by ItemListOn.
      made->SetActive(false);
    }
    if (auto* layout = grid->GetGameObject().GetComponent<engine::Grid>()) layout->Reposition();
  }
  // The notice follows the list both ways: on when no item was found, off when there is at least
  // one.
  if (engine::Transform* none = RewardUI->GetTransform().Find("NoGetItemInfo"))
    none->GetGameObject().SetActive(MainSceneMgr::_GetItemList.empty());
  StartRoutine("ItemListOn", ItemListOn());
}

// The first slot appears after kItemListDelay and the others kItemListStep apart, so three items
// come up at about 0.5, 0.7 and 0.9 seconds.
engine::Routine StageClearUI::ItemListOn() {
  co_await engine::WaitSeconds(kItemListDelay);
  engine::GameObject* panel = _AdventureRewardUI.Get();
  engine::Transform* grid = panel ? panel->GetTransform().Find("FindItemList/Grid") : nullptr;
  if (!grid) co_return;
  // Held as a Ref and tested before each step, because the grid can be destroyed while the routine
  // waits. The child count is also read anew each time.
  engine::Ref<engine::Transform> list = grid;
  for (std::size_t i = 0; list && i < list->Children().size(); ++i) {
    list->Children()[i]->GetGameObject().SetActive(true);
    co_await engine::WaitSeconds(kItemListStep);
  }
}

void StageClearUI::ShowPlayerTalk(StageMode Mode) {
  engine::GameObject* bubble = _PlayerTalk.Get();
  if (!bubble) return;
  bubble->SetActive(true);
  if (Mode == StageMode::Adventure) SetBubble(_PlayerTalk, TalkKey("StageClear_Player_Adventure_Talk_"));
  else if (Mode == StageMode::Delivery) SetBubble(_PlayerTalk, TalkKey("StageClear_Player_Delivery_Talk_"));
}

void StageClearUI::ShowHeroTalk() { SetBubble(_HeroTalk, TalkKey("StageClear_Hero_Talk_")); }

// These coins come on top of the stage's coins that ShowInfo has already paid. Without a request
// or a mission the method does nothing.
void StageClearUI::GetDeliveryReward() {
  const auto& request = MainSceneMgr::_StageData;
  DeliveryData* mission = request ? request->_DeliveryData.get() : nullptr;
  if (!mission) return;
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    owner->AddCoin(mission->_RewardCoin);
    owner->AddKey(mission->_RewardKey);
  }
  // Written through the pointer to the request's own mission object, not to a copy, and set even
  // when there is no UserMgr to pay.
  mission->_Clear = true;
  mission->_Accept = false;
  engine::GameObject* panel = _DeliveryRewardUI.Get();
  // The path starts at the delivery panel. The screen's root has a "GetCoin" child as well,
  // holding the stage's coins, so the panel must be the parent here.
  SetChildLabel(panel, "GetCoin", engine::Format::N0(mission->_RewardCoin));
  SetChildLabel(panel, "GetKey", engine::Format::N0(mission->_RewardKey));
}

// Puts the code at the front of the open list and adds it only once; further calls leave the list
// as it is.
void StageClearUI::OpenHardStageCode() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  std::vector<std::string>& open = owner->_QVUserData._OpenStageList;
  if (!Contains(open, std::string(kHardStageCode))) open.insert(open.begin(), std::string(kHardStageCode));
}

void StageClearUI::GotoLobby() {
  if (engine::Input::TouchCount() > 1) return;
  leaving_ = true;
  // The run's data is cleared only on leaving, because the screen takes its time, coins and found
  // items from MainSceneMgr while it is up.
  MyUtil::ResetMainSceneData();
  engine::SceneManager::LoadScene("LobbyScene");
}

void StageClearUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("StageClearUI", kPanelDepth);
    TemplateParts::Backdrop(root, 0);
    StageClearUI& screen = root.AddComponent<StageClearUI>();
    // Deactivates a part and returns its address, so a part can be built, hidden and stored in a
    // Ref in one expression. The mode panels start hidden this way, and each Clear method turns on
    // its own.
    auto hidden = [](engine::GameObject& object) -> engine::GameObject* {
      object.SetActive(false);
      return &object;
    };
    auto panel = [&root, &hidden](const char* name) {
      return hidden(engine::GameObject::Create(name, &root));
    };

    screen._NormalUI =
        hidden(TemplateParts::Text(root, "NormalUI", MyUtil::GetLocalizeTextWithKey("StageClear_Title_01"), 2,
                                   {0, 260}, {460, 60})
                   .GetGameObject());
    screen._DungeonUI = panel("DungeonUI");
    // ClearDungeon writes the floor title through the path "Title/Text", so this object needs
    // exactly these names and this nesting.
    engine::GameObject& dungeonTitle = engine::GameObject::Create("Title", screen._DungeonUI.Get());
    TemplateParts::Text(dungeonTitle, "Text", "", 2, {0, 260}, {460, 60});
    screen._InfinityUI = panel("InfinityUI");
    screen._RaidUI = panel("RaidUI");

    TemplateParts::Text(root, "PlayTimeCaption", MyUtil::GetLocalizeTextWithKey("StageClear_PlayTime_01"), 2,
                        {-160, 200}, {200, 40});
    screen._PlayTimeLabel = &TemplateParts::Text(root, "PlayTime", "", 2, {60, 200}, {200, 40});
    TemplateParts::Text(root, "CoinCaption", MyUtil::GetLocalizeTextWithKey("StageClear_Coin_01"), 2,
                        {-160, 160}, {200, 40});
    screen._GetCoinLabel = &TemplateParts::Text(root, "GetCoin", "", 2, {60, 160}, {200, 40});
    TemplateParts::Text(root, "ExpCaption", MyUtil::GetLocalizeTextWithKey("StageClear_Exp_01"), 2,
                        {-160, 120}, {200, 40});
    screen._GetExpLabel = &TemplateParts::Text(root, "GetExp", "", 2, {60, 120}, {200, 40});
    TemplateParts::Text(root, "BPCaption", MyUtil::GetLocalizeTextWithKey("StageClear_BP_01"), 2, {-160, 80},
                        {200, 40});
    screen._BPLabel = &TemplateParts::Text(root, "BP", "", 2, {60, 80}, {200, 40});
    engine::GameObject& bar = engine::GameObject::Create("ExpBar", &root);
    bar.GetTransform().SetLocalPosition({0, 40, 0});
    screen._CurrentExpProgressBar = &bar.AddComponent<engine::ProgressBar>();
    screen._CurrentExpPercentLabel = &TemplateParts::Text(bar, "Percent", "", 3, {}, {120, 32});
    screen._LevelUpEffect =
        hidden(TemplateParts::Text(root, "LevelUpEffect", MyUtil::GetLocalizeTextWithKey("LevelUp_Title_01"),
                                   3, {180, 40}, {160, 32})
                   .GetGameObject());

    screen._PlayerSlot = &engine::GameObject::Create("PlayerSlot", &root);
    screen._PlayerSlot->GetTransform().SetLocalPosition({-200, -40, 0});
    screen._HeroSlot = &engine::GameObject::Create("HeroSlot", &root);
    screen._HeroSlot->GetTransform().SetLocalPosition({200, -40, 0});
    // Each tuple carries the address of a Ref field, so the loop body can store the finished
    // bubble in the right member.
    for (auto [field, name, at] : {std::tuple{&screen._PlayerTalk, "PlayerTalk", engine::Vector2{-200, 30}},
                                   std::tuple{&screen._HeroTalk, "HeroTalk", engine::Vector2{200, 30}}}) {
      engine::GameObject& bubble =
          TemplateParts::Picture(root, name, "Talk_Bubble", 3, {260, 60}).GetGameObject();
      bubble.GetTransform().SetLocalPosition({at.x, at.y, 0});
      TemplateParts::Text(bubble, "Label", "", 4, {}, {240, 50});
      *field = hidden(bubble);
    }

    screen._AdventureRewardUI = panel("AdventureRewardUI");
    engine::GameObject& adventure = *screen._AdventureRewardUI.Get();
    adventure.GetTransform().SetLocalPosition({0, -120, 0});
    // "FindItemList/Grid" and "NoGetItemInfo" are the paths ShowGetItemList searches under this
    // panel; ItemListOn uses the first as well.
    engine::GameObject& list = engine::GameObject::Create("FindItemList", &adventure);
    auto& grid = engine::GameObject::Create("Grid", &list).AddComponent<engine::Grid>();
    grid.cellWidth = 90.0f;
    grid.maxPerLine = 6;
    TemplateParts::Text(adventure, "NoGetItemInfo", MyUtil::GetLocalizeTextWithKey("StageClear_NoItem_01"), 2,
                        {}, {460, 40});

    screen._DeliveryRewardUI = panel("DeliveryRewardUI");
    engine::GameObject& delivery = *screen._DeliveryRewardUI.Get();
    delivery.GetTransform().SetLocalPosition({0, -200, 0});
    TemplateParts::Text(delivery, "CoinCaption", MyUtil::GetLocalizeTextWithKey("StageClear_DeliveryCoin_01"),
                        2, {-160, 0}, {200, 40});
    TemplateParts::Text(delivery, "GetCoin", "", 2, {-40, 0}, {120, 40});
    TemplateParts::Text(delivery, "KeyCaption", MyUtil::GetLocalizeTextWithKey("StageClear_DeliveryKey_01"),
                        2, {80, 0}, {120, 40});
    TemplateParts::Text(delivery, "GetKey", "", 2, {180, 0}, {80, 40});

    screen._DungeonRewardUI = panel("DungeonRewardUI");
    screen._InfinityRewardUI = panel("InfinityRewardUI");
    screen._RaidRewardUI = panel("RaidRewardUI");
    // Has to follow the creation of the tower and raid panels, because it dereferences both Refs
    // without a check.
    BuildDungeonPanels(screen);
    AddLoopParts(screen);

    // Sits directly under the root, where ClearDungeon and ClearRaid find it by name to hide it;
    // their panels bring their own way back.
    TemplateParts::CaptionButton(root, "LobbyBtn", "StageClear_Lobby_01", 5, {0, -290})
        .onClick.Add(&screen, &StageClearUI::GotoLobby);
    return &root;
  });
}

}  // namespace qv
