/*
 * Carries the tower and raid clears of the result screen, with their rewards, progress records,
 * panels and ways back. ClearDungeon and ClearRaid each show their panel, start a reward routine,
 * update the player's record and save. The two routines differ in their order: the tower's pays
 * first and then waits to reveal the item, while the raid's waits first, then pays and saves by
 * itself. The panels are built by BuildDungeonPanels, and the rest of the code finds their parts
 * by child path, so names and paths must change together.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/GameServices.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "shops/CharData.h"
#include "stages/DungeonUI.h"
#include "stages/MyDungeonData.h"
#include "stages/StageClearUI.h"
#include "stages/StageData.h"
#include "stages/StageReaders.h"
#include "tables/Config_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/Raid_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr std::string_view kRaidLobbyScene = "RaidLobbyScene";
// Serves as the lookup key and also holds the {0} that ClearDungeon supplies the floor number for,
// so editing the text here changes which entry is looked up.
constexpr std::string_view kTitleKey = "마왕의 탑 {0}F층 돌파!";
constexpr int kPanelDepth = 52;

// Gives null for an empty Ref as well as for an unknown path. The helpers below then skip quietly,
// so a wrong path hides a part without any error.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& parent, std::string_view path) {
  engine::GameObject* p = parent.Get();
  engine::Transform* child = p ? p->GetTransform().Find(path) : nullptr;
  return child ? &child->GetGameObject() : nullptr;
}

void ShowChild(const engine::Ref<engine::GameObject>& parent, std::string_view path, bool shown) {
  if (engine::GameObject* child = Child(parent, path)) child->SetActive(shown);
}

void SetChildText(const engine::Ref<engine::GameObject>& parent, std::string_view path, std::string text) {
  engine::GameObject* child = Child(parent, path);
  if (auto* label = child ? child->GetComponent<engine::Label>() : nullptr) label->SetText(std::move(text));
}

// May return null when the slot or the icon cannot be had. Callers treat the icon as display only
// and do not make the payment depend on it.
ItemIcon* MakeIcon(engine::GameObject* slot) {
  engine::GameObject* made = slot ? SimpleScript::MakeObjectWithParent(ItemIcon::kPath, slot) : nullptr;
  return made ? made->GetComponent<ItemIcon>() : nullptr;
}

// Points into the live user data, so changes made through it take effect at once but still need a
// SaveUserData call to last.
QVUserData* Record() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr; }

// Gives 0 without a request, a floor that DungeonClear refuses because it completes no block.
int ClearedFloor() { return MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_Floor : 0; }

// A reward text "code(n)", n a number or a range "a~b": the code and the drawn count; false
// (logged) for any other shape or a count below 1.
bool ReadReward(const std::string& text, std::string& code, int& count) {
  const std::size_t open = text.find('(');
  // At least one character must stand between the brackets, so "x()" is refused. For
  // "Item_000060(2~4)" the bracket is at 11 and the size is 16, which leaves the 3 characters
  // "2~4" for the draw.
  if (open != std::string::npos && open > 0 && text.size() > open + 2 && text.back() == ')') {
    code = text.substr(0, open);
    count = SimpleScript::RangeConvertToInt(std::string_view(text).substr(open + 1, text.size() - open - 2));
    if (count >= 1) return true;
  }
  engine::Log::Error("StageClearUI: the tower reward \"" + text + "\" is not code(n); nothing paid");
  return false;
}

}  // namespace

void StageClearUI::ClearDungeon() {
  MyUtil::EquipItemBuffDown(true);
  const int floor = ClearedFloor();
  if (engine::GameObject* header = _DungeonUI.Get()) header->SetActive(true);
  SetChildText(
      _DungeonUI, "Title/Text",
      MyUtil::GetLocalizeTextWithKey(kTitleKey, engine::Format::N0(static_cast<std::int64_t>(floor))));
  if (engine::GameObject* panel = _DungeonRewardUI.Get()) panel->SetActive(true);
  // The tower panel has its own button, which leads to the tower's lobby instead of the general
  // one, so the shared button goes away.
  if (engine::Transform* lobby = GetTransform().Find("LobbyBtn")) lobby->GetGameObject().SetActive(false);
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner) {
    std::int32_t& deepest = owner->_QVUserData._MyRankData.lastFloor;
    // The record only ever rises, and only a new record is reported: with 30 stored, floor 20
    // changes nothing, while floor 40 is stored and sent.
    if (floor > deepest) {
      deepest = floor;
      if (engine::GameServices::IsInitialized())
        engine::GameServices::ReportScore(kDungeonLeaderboard, floor);
    }
  }
  MyUtil::AddAchievementValue("Achievement_04");
  GetDungeonSpecialReward();
  // Its item is in the inventory before the saves below.
  StartRoutine("GetDungeonReward", GetDungeonReward());
  DungeonClear();
  StartRoutine("CheckLoopDungeonPlay", CheckLoopDungeonPlay());
  // DungeonClear saves only when it reaches its end. This save also covers its early returns, so
  // the rewards and the floor record are written in those cases too.
  if (owner) owner->SaveUserData();
}

// Pays one of two materials, each with an even chance, in the count the floor's row gives.
void StageClearUI::GetDungeonSpecialReward() {
  const int floor = ClearedFloor();
  const Dungeon_DBRow* row = TableRegistry::_Dungeon_DB->GetRow(MyUtil::GetDungeonDBCode(floor));
  UserMgr* owner = UserMgr::Singleton.Get();
  // A floor that pays no material shows none (the inventory refuses a count of 0).
  if (!row || !owner || row->_Special_Reward <= 0) return;
  const std::string code = engine::Random::RangeInclusive(0, 1) == 0 ? "Item_000060" : "Item_000061";
  // The payment comes first: if the inventory refuses the item, the method ends and the panel
  // shows no material that was not received.
  if (!owner->AddItemToInventory(code, row->_Special_Reward)) return;
  if (ItemIcon* icon = MakeIcon(Child(_DungeonRewardUI, "RewardSand/Slot")))
    icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, code, row->_Special_Reward);
  SetChildText(_DungeonRewardUI, "RewardSand/Name", MyUtil::GetItemName(code));
}

engine::Routine StageClearUI::GetDungeonReward() {
  const int floor = ClearedFloor();
  // Turns on the one picture named after this floor's box. BuildDungeonPanels made one hidden
  // picture for each name in the table, so the path matches.
  if (const Dungeon_DBRow* boxRow = TableRegistry::_Dungeon_DB->GetRow(MyUtil::GetDungeonDBCode(floor)))
    ShowChild(_DungeonRewardUI, "Box/" + boxRow->_Reward_Box, true);
  const std::string pool = StageReaders::DungeonRewardPool(floor);
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(pool, 1);
  std::string code;
  int count = 0;
  // Without a readable draw the routine ends here, so the box stays on show but no item is
  // revealed or paid.
  if (drawn.empty() || !ReadReward(drawn[0], code, count)) co_return;
  if (ItemIcon* icon = MakeIcon(Child(_DungeonRewardUI, "Box/RewardItem/Slot"))) {
    icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, code, count);
    ShowChild(_DungeonRewardUI, "Box/ItemName", true);
    SetChildText(_DungeonRewardUI, "Box/ItemName", MyUtil::GetItemName(code));
  }
  // The item needs an empty slot; with none left, the alert appears and nothing is added. This
  // must stay ahead of the wait below, or the saves in ClearDungeon would run before the item is
  // in the inventory.
  if (MyUtil::GetInventoryEmptySlot() < 1) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoInven_01");
  } else if (UserMgr* owner = UserMgr::Singleton.Get()) {
    owner->AddItemToInventory(code, count);
  }
  co_await engine::WaitSeconds(kRewardShowDelay);
  ShowChild(_DungeonRewardUI, "Box/RewardItem", true);
}

// Records the finished block of floors and opens the one after it when the player stood at the
// highest block reached so far. Without user data or a config row nothing changes.
void StageClearUI::DungeonClear() {
  QVUserData* record = Record();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!record || !config) return;
  const int floor = ClearedFloor();
  auto& blocks = record->_ClearDungeonFloorIndex;
  const int perBlock = config->_BossDungeonFloor;
  // Counts whole blocks up to this floor: with 10 floors to a block, floor 20 gives 2 and floor 7
  // gives 0, which is refused below. The test on perBlock keeps a configured 0 from dividing.
  const int k = perBlock >= 1 ? floor / perBlock : 0;
  if (k < 1 || k > static_cast<int>(blocks.size())) {
    engine::Log::Error("StageClearUI: floor " + std::to_string(floor) + " ends no block of the " +
                       std::to_string(blocks.size()) + " reached; the tower record is unchanged");
    return;
  }
  // Block k sits at index k - 1. This is a reference into the vector, and the push_back further
  // down may move the elements, so everything written through it has to come before that.
  std::shared_ptr<MyDungeonData>& climbed = blocks[static_cast<std::size_t>(k - 1)];
  if (!climbed) climbed = std::make_shared<MyDungeonData>();
  climbed->_Floor = false;
  climbed->_EvilFloor = false;
  // The highest block cleared opens the next one.
  if (k == static_cast<int>(blocks.size())) blocks.push_back(std::make_shared<MyDungeonData>());
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

// Moves the raid on to its next level and saves twice, before and after ResetRaidBoss. The reward
// routine is still waiting at that point, so neither save contains its item.
void StageClearUI::ClearRaid() {
  MyUtil::AddAchievementValue("Achievement_14");
  if (MainSceneMgr* director = MainSceneMgr::Singleton())
    for (std::size_t i = 0; i < director->_PlayerList.size(); ++i)
      MyUtil::EquipItemBuffDown(static_cast<int>(i));
  if (engine::GameObject* header = _RaidUI.Get()) header->SetActive(true);
  if (engine::GameObject* panel = _RaidRewardUI.Get()) panel->SetActive(true);
  if (engine::Transform* lobby = GetTransform().Find("LobbyBtn")) lobby->GetGameObject().SetActive(false);
  StartRoutine("GetRaidReward", GetRaidReward());
  SetCharStateForRaid();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  MyRaidData& raid = owner->_QVUserData._RaidData;
  raid._SaveBossHP = -1;
  ++raid._Lv;
  std::int32_t& clears = owner->_QVUserData._MyRankData.raidClearCount;
  // Raised before the report, so the leaderboard gets the number of clears including this one.
  ++clears;
  if (engine::GameServices::IsInitialized()) engine::GameServices::ReportScore(kRaidLeaderboard, clears);
  owner->SaveUserData();
  MyUtil::ResetRaidBoss(false);
  // The next boss is kept even when the game is killed on this screen.
  owner->SaveUserData();
}

// Takes the raid's survivors off the list of fallen characters; units that died, or that have no
// character data, leave their entries alone. The inner loop runs from the back because erasing
// shifts the later entries down, and a forward loop would skip one.
void StageClearUI::SetCharStateForRaid() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  QVUserData* record = Record();
  if (!director || !record) return;
  std::vector<std::string>& fallen = record->_RaidData._DieCharCode;
  for (const engine::Ref<Player>& entry : director->_PlayerList) {
    const Player* unit = entry.Get();
    if (!unit || unit->_IsDie || !unit->_CharData) continue;
    const std::string& base = unit->_CharData->_CharBaseCode;
    // An entry is "base code,date": the code before the comma must match, so "Char_1" never
    // revives "Char_10".
    for (std::size_t i = fallen.size(); i-- > 0;)
      if (fallen[i].substr(0, fallen[i].find(',')) == base)
        fallen.erase(fallen.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

engine::Routine StageClearUI::GetRaidReward() {
  const auto& request = MainSceneMgr::_StageData;
  const std::string raidCode =
      request && !request->_StageCodeList.empty() ? request->_StageCodeList[0] : std::string();
  // The request is read and the row looked up before the wait, and later steps need only the drawn
  // item. The shared pointer keeps that item alive while the routine is suspended.
  const Raid_DbRow* row = TableRegistry::_Raid_DB->GetRow(raidCode);
  if (!row) co_return;
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(row->_Reward_B, 1);
  if (drawn.empty()) co_return;
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(drawn[0]);
  if (!item) {
    engine::Log::Error("StageClearUI: the raid reward \"" + drawn[0] + "\" makes no item; nothing paid");
    co_return;
  }
  co_await engine::WaitSeconds(kRewardShowDelay);
  if (ItemIcon* icon = MakeIcon(Child(_RaidRewardUI, "Box/RewardItem/Slot")))
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, item);
  ShowChild(_RaidRewardUI, "Box/RewardItem", true);
  SetChildText(_RaidRewardUI, "Box/ItemName", MyUtil::GetItemName(*item));
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) co_return;
  // The item is revealed before it is added, so a refusal by the inventory is answered with an
  // alert and ends the routine without a save.
  if (!owner->AddItemToInventory(item, 1)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_07");
    co_return;
  }
  // Saved at once: a kill on this screen would lose the item otherwise.
  owner->SaveUserData();
}

void StageClearUI::GoToDungenLobbyScene() {
  if (engine::Input::TouchCount() > 1) return;
  // Set only after the touch check, so an ignored press leaves the screen fully working.
  leaving_ = true;
  // The run's time, coins and found items belong to the run just shown.
  MyUtil::ResetMainSceneData();
  engine::SceneManager::LoadScene(std::string(DungeonUI::kSceneName));
}

void StageClearUI::GotoRaidLobby() {
  if (engine::Input::TouchCount() > 1) return;
  // The raid lobby may not be in this build: the press only warns.
  if (!ScreenCheck::SceneReady(kRaidLobbyScene, "StageClearUI")) return;
  // Comes after the scene check for the same reason: when the lobby cannot be opened, the player
  // stays here with the run's data still in place.
  leaving_ = true;
  MyUtil::ResetMainSceneData();
  engine::SceneManager::LoadScene(std::string(kRaidLobbyScene));
}

// Called while the template is being built, once both panel Refs are set. It reads the tower table
// for the box names, so that table has to be filled by then.
void StageClearUI::BuildDungeonPanels(StageClearUI& screen) {
  engine::GameObject& tower = *screen._DungeonRewardUI.Get();
  tower.GetTransform().SetLocalPosition({0, -120, 0});
  engine::GameObject& sand = engine::GameObject::Create("RewardSand", &tower);
  sand.GetTransform().SetLocalPosition({-200, 0, 0});
  engine::GameObject::Create("Slot", &sand);
  TemplateParts::Text(sand, "Name", "", kPanelDepth, {0, -60}, {240, 32});
  engine::GameObject& box = engine::GameObject::Create("Box", &tower);
  box.GetTransform().SetLocalPosition({200, 0, 0});
  // One look per box the tower pays.
  std::set<std::string> boxes;
  // Several floors can name the same box; the set keeps each name once, so the path "Box/" plus
  // name leads to a single picture. Rows without a box are left out.
  for (const Dungeon_DBRow& row : TableRegistry::_Dungeon_DB->Rows)
    if (!row._Reward_Box.empty()) boxes.insert(row._Reward_Box);
  for (const std::string& name : boxes)
    TemplateParts::Picture(box, name, "Reward_" + name, kPanelDepth, {80, 80})
        .GetGameObject()
        .SetActive(false);
  engine::GameObject& boxItem = engine::GameObject::Create("RewardItem", &box);
  engine::GameObject::Create("Slot", &boxItem);
  // Hidden until GetDungeonReward has waited out kRewardShowDelay. The slot inside can still be
  // given its icon before that.
  boxItem.SetActive(false);
  TemplateParts::Text(box, "ItemName", "", kPanelDepth, {0, -60}, {240, 32}).GetGameObject().SetActive(false);
  TemplateParts::CaptionButton(tower, "LobbyBtn", "StageClear_DungeonLobby_01", kPanelDepth + 1, {260, -210})
      .onClick.Add(&screen, &StageClearUI::GoToDungenLobbyScene);

  engine::GameObject& raid = *screen._RaidRewardUI.Get();
  raid.GetTransform().SetLocalPosition({0, -120, 0});
  engine::GameObject& raidBox = engine::GameObject::Create("Box", &raid);
  engine::GameObject& raidItem = engine::GameObject::Create("RewardItem", &raidBox);
  engine::GameObject::Create("Slot", &raidItem);
  raidItem.SetActive(false);
  // Unlike the tower's, this name label starts active. It is blank until GetRaidReward writes the
  // item's name, so there is nothing to hide.
  TemplateParts::Text(raidBox, "ItemName", "", kPanelDepth, {0, -60}, {240, 32});
  TemplateParts::CaptionButton(raid, "LobbyBtn", "StageClear_RaidLobby_01", kPanelDepth + 1, {0, -170})
      .onClick.Add(&screen, &StageClearUI::GotoRaidLobby);
}

}  // namespace qv
