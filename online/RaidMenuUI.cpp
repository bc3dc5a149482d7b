/*
 * Shows the raid menu and carries out its actions: starting the fight, replacing the boss,
 * resetting its level and reviving heroes. BuildMenu makes the widgets and ties the buttons to the
 * component, and Start fills them from the saved raid record. Paid actions change that record,
 * save it and then either refresh the slots or call Rebuild, which puts a fresh menu in place of
 * this one. Fallen heroes are "code,time" entries in _DieCharCode; CheckResetCharTime drops the
 * expired ones before the party is shown, and the slots then decide how TouchStartRaid behaves.
 * Boss and level resets wait for a dialog's answer through SystemAlertUI::DoneMethod.
 */
#include "online/RaidMenuUI.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "battle/Unit.h"
#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/TouchHide.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/MapSymbol.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "online/MyRaidData.h"
#include "shops/CharData.h"
#include "stages/NextMapMgr.h"
#include "tables/Config_DbRow.h"
#include "tables/Raid_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kDepth = 60;
constexpr const char* kWho = "RaidMenuUI";

// Points into the live user data, so writes through it change what the next save stores. A result
// other than null also proves that UserMgr::Singleton is there, which ConfirmResetLv and
// StartResetChar rely on.
MyRaidData* Raid() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData._RaidData : nullptr; }

// A base price plus a rise for each earlier use: steps {100, 50} with a count of 3 give 100 + 50 *
// 3 = 250. Fewer than two steps give 0, and a negative count is taken as 0. The sum is made in 64
// bits and clamped, so a large count stops at the 32-bit maximum and does not wrap to a negative
// price.
std::int32_t Price(const std::vector<int>& steps, std::int32_t count) {
  if (steps.size() < 2) return 0;
  const std::int64_t price = static_cast<std::int64_t>(steps[0]) +
                             static_cast<std::int64_t>(steps[1]) * std::max<std::int32_t>(count, 0);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(price, 0, std::numeric_limits<std::int32_t>::max()));
}

// Returns shared handles to the first heroes in party order, not copies of their data. Null
// entries keep their place, because slots, stands and revive buttons find a hero by this index;
// callers test for null.
std::vector<std::shared_ptr<CharData>> Party() {
  std::vector<std::shared_ptr<CharData>> party;
  if (!UserMgr::Singleton) return party;
  const auto& heroes = UserMgr::Singleton->_QVUserData._CharList;
  for (std::size_t i = 0;
       i < heroes.size() && party.size() < static_cast<std::size_t>(RaidMenuUI::kPartySize); ++i)
    party.push_back(heroes[i]);
  return party;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* shown = label.Get()) shown->SetText(text);
}

// Returns null when the dialog cannot be made. Callers add their action to DoneMethod only after a
// dialog came back, so no action is left waiting without a question on the screen.
SystemAlertUI* Confirm(std::string_view key) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  SystemAlertUI* dialog = made ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (dialog)
    dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                           MyUtil::GetLocalizeTextWithKey(key));
  return dialog;
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

void Flash() { SimpleScript::MakeObjectWithParent(RaidMenuUI::kWhiteEffectPath, MyUtil::GetMainUI()); }

}  // namespace

// Removes the entries whose lock has run out. It changes the record in memory and does not save
// it.
void RaidMenuUI::CheckResetCharTime() {
  MyRaidData* raid = Raid();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!raid || !config) return;
  const auto lock = std::chrono::hours(config->_Raid_Reset_Char_Time);
  // Runs from the back, so erasing an entry moves just those already looked at.
  for (std::size_t i = raid->_DieCharCode.size(); i-- > 0;) {
    const std::string& entry = raid->_DieCharCode[i];
    const std::optional<LocalDateTime> fell = DateText::Parse(MyRaidData::EntryTime(entry));
    if (!fell) {
      // Unreadable, it would lock the hero for good.
      engine::Log::Warning("RaidMenuUI: the fallen entry \"" + entry +
                           "\" has no readable time; it is lifted");
    } else if (std::chrono::floor<std::chrono::minutes>(MyServerTime::_CurrentTime - *fell - lock).count() <
               0) {
      continue;
    }
    raid->_DieCharCode.erase(raid->_DieCharCode.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::int32_t RaidMenuUI::GetResetBossCost() {
  const MyRaidData* raid = Raid();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return raid && config ? Price(config->_Reset_Raid_Boss_Cost, raid->_ResetBossCount) : 0;
}

std::int32_t RaidMenuUI::GetResetCharCost() {
  const MyRaidData* raid = Raid();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return raid && config ? Price(config->_Raid_Reset_Char_Cost, raid->_ResetCharCount) : 0;
}

// Returns -1 for a hero who is not locked, and also when the record or config is missing; 0 or
// more means locked. The two must not be mixed up, since ShowPlayerSlot puts a hero with 0 minutes
// among the fallen.
std::int64_t RaidMenuUI::GetLockMinutesLeft(std::string_view baseCode, LocalDateTime now) {
  const MyRaidData* raid = Raid();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!raid || !config) return -1;
  // Keeps the last matching entry, so with several for one hero the one added latest sets the
  // time.
  const std::string* last = nullptr;
  for (const std::string& entry : raid->_DieCharCode)
    if (MyRaidData::EntryOf(entry, baseCode)) last = &entry;
  if (!last) return -1;
  const std::optional<LocalDateTime> fell = DateText::Parse(MyRaidData::EntryTime(*last));
  if (!fell) return 0;
  // Lock length minus the time since the fall, rounded to the nearest minute: 4 hours with a fall
  // 90 minutes ago leave 150, 100 seconds show as 2 and 20 seconds as 0. A lock already over is
  // held at 0 and never reaches the -1 that means no entry.
  const double seconds =
      std::chrono::duration<double>(std::chrono::hours(config->_Raid_Reset_Char_Time) - (now - *fell))
          .count();
  return std::max<std::int64_t>(0, std::llround(seconds / 60.0));
}

// Static, so a dialog's action can call it without a menu. The stage data must be set before the
// load, because RaidMaker::SetRaid reads the boss code from it in the fight scene.
void RaidMenuUI::GoToRaid() {
  const MyRaidData* raid = Raid();
  if (!raid) return;
  MainSceneMgr::_StageData = MyUtil::GetNewRaidStageData(raid->_RaidCode);
  SimpleScript::LoadScene(NextMapMgr::kSceneName);
}

void RaidMenuUI::Start() {
  const MyRaidData* raid = Raid();
  if (!raid) return;
  _RaidCode = raid->_RaidCode;
  _RaidDB = TableRegistry::_Raid_DB->GetRow(_RaidCode);
  _RaidCharData = MyUtil::GetRaidCharData(_RaidCode, raid->_Lv);
  // Comes before ShowParty, so heroes whose lock has ended already stand among the living when the
  // slots are filled.
  CheckResetCharTime();
  ShowBoss();
  ShowRewards();
  ShowParty();
  // Kept in a member because ConfirmResetBoss charges this value: the player pays the price that
  // was on the screen.
  _ResetBossCost = GetResetBossCost();
  SetText(_ResetBossCostLabel, engine::Format::N0(_ResetBossCost));
  const Config_DbRow* config = MyUtil::GetConfigDB();
  SetText(_ResetLvCostLabel, engine::Format::N0(config ? config->_Reset_Raid_Boss_Lv_Cost : 0));
  SetText(_KeyLabel, "x" + engine::Format::N0(MyUtil::GetItemCountFromInventory(kKeyCode)));
  SetText(_ResetItemCountLabel, "x" + engine::Format::N0(MyUtil::GetItemCountFromInventory(kResetItemCode)));
}

// Without a table row the picture and name are left out, but level and hit points are still shown;
// without the boss's character data nothing is.
void RaidMenuUI::ShowBoss() {
  const MyRaidData* raid = Raid();
  if (!raid || !_RaidCharData) return;
  if (_RaidDB) {
    engine::GameObject* boss = SimpleScript::MakeObjectWithParent(
        std::string(kBossPrefix) + _RaidDB->_PrefabName, _RaidBossPos.Get());
    if (Unit* unit = boss ? boss->GetComponent<Unit>() : nullptr) unit->SetJustSprite();
    // A picture on the screen, not a unit on a battle map.
    if (auto* symbol = boss ? boss->GetComponent<engine::MapSymbol>() : nullptr) symbol->SetEnabled(false);
    SetText(_BossNameLabel, MyUtil::GetMonsterNameWithPrefabName(_RaidDB->_PrefabName));
  }
  const std::int32_t maxHp = _RaidCharData->_PassiveData._MaxHP;
  // The same rule as in RaidMaker::MakeBoss: a positive saved value is a boss already hurt,
  // anything else a fresh one at full hit points.
  _BossHP = raid->_SaveBossHP > 0 ? raid->_SaveBossHP : maxHp;
  SetText(_BossLvLabel, "Lv." + std::to_string(raid->_Lv));
  SetText(_BossHPLabel, engine::Format::N0(_BossHP));
  // The bar takes a share from 0 to 1: 2,500 of 10,000 hit points give 0.25. A maximum of 0 shows
  // a full bar and avoids dividing by zero.
  if (engine::ProgressBar* bar = _BossHPProgress.Get())
    bar->SetValue(maxHp > 0 ? static_cast<float>(_BossHP) / static_cast<float>(maxHp) : 1.0f);
}

void RaidMenuUI::ShowRewards() {
  if (!_RaidDB) return;
  SetText(_RewardALabel, engine::Format::N0(_RaidDB->_Reward_A));
  engine::Grid* grid = _RewardList.Get();
  if (!grid) return;
  // One slot for each item code in the reward's list. The icon holds the item data that
  // TouthRewardItem later reads, and the slot is passed as the sender so that the handler knows
  // which one was touched.
  for (const std::string& code : MyUtil::GetGachaItemCodeList(_RaidDB->_Reward_B)) {
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kRewardSlotPath, &grid->GetGameObject());
    if (!slot) continue;
    if (ItemIcon* icon = ItemIcon::MakeIn(slot)) {
      icon->GetGameObject().SetName(code);
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, MyUtil::MakeNewItemData(code));
    }
    if (auto* button = slot->GetComponent<engine::Button>())
      button->onClick.Add(this, &RaidMenuUI::TouthRewardItem, slot);
  }
  // Done once after the loop, when the slots to be laid out are in place.
  grid->Reposition();
}

void RaidMenuUI::ShowParty() {
  const std::vector<std::shared_ptr<CharData>> party = Party();
  engine::GameObject* stands = _PlayerPos.Get();
  for (std::size_t i = 0; i < party.size() && stands; ++i) {
    const std::shared_ptr<CharData>& hero = party[i];
    engine::Transform* stand = stands->GetTransform().Find(std::to_string(i));
    if (!hero || !stand) continue;
    engine::GameObject* figure = SimpleScript::MakeObjectWithParent("Character/MyChar/" + hero->GetCharCode(),
                                                                    &stand->GetGameObject());
    if (Player* player = figure ? figure->GetComponent<Player>() : nullptr) {
      player->SetJustSprite();
      player->SetCharDataWithCharType(hero, MyCharType::Player);
      player->_AtkStop = true;
    }
    if (auto* symbol = figure ? figure->GetComponent<engine::MapSymbol>() : nullptr)
      symbol->SetEnabled(false);
    // Counts heroes that have a stand, even if the figure could not be made; TouchStartRaid
    // compares the fallen with it. It is only added to here, so ShowParty must run once per menu.
    // Rebuild keeps to that by making a new menu.
    ++_PlayerCount;
  }
  ShowPlayerSlot();
}

// Safe to repeat: it first hides the slots of both lists, then turns on one slot per hero in the
// list that fits. StartResetChar uses this to move a revived hero across without building the menu
// again.
void RaidMenuUI::ShowPlayerSlot() {
  for (engine::GameObject* list : {_PlayerList.Get(), _DiePlayerList.Get()})
    if (list)
      for (engine::Transform* child : list->GetTransform().Children())
        child->GetGameObject().SetActive(false);
  const std::vector<std::shared_ptr<CharData>> party = Party();
  for (std::size_t i = 0; i < party.size(); ++i) {
    if (!party[i]) continue;
    const std::string index = std::to_string(i);
    const std::int64_t minutes = GetLockMinutesLeft(party[i]->_CharBaseCode, MyServerTime::_CurrentTime);
    // Both lists name their slots by party index and stand at the same place, so a hero changes
    // its slot but not its position.
    engine::GameObject* list = minutes >= 0 ? _DiePlayerList.Get() : _PlayerList.Get();
    engine::Transform* slot = list ? list->GetTransform().Find(index) : nullptr;
    if (!slot) continue;
    slot->GetGameObject().SetActive(true);
    if (engine::Transform* label = slot->Find(minutes >= 0 ? "LateTime" : "Name"))
      if (auto* text = label->GetGameObject().GetComponent<engine::Label>())
        text->SetText(minutes >= 0
                          ? MyUtil::GetLocalizeTextWithKey("ResetCharTime_01", std::to_string(minutes))
                          : MyUtil::GetCharName(*party[i]));
  }
}

// Counts the fallen by the slots on the screen, not by the record, so the answer matches what the
// player sees. With three heroes, none fallen costs a key, one or two ask for confirmation and
// take no key, and three are refused.
void RaidMenuUI::TouchStartRaid() {
  int dead = 0;
  if (engine::GameObject* list = _DiePlayerList.Get())
    for (engine::Transform* child : list->GetTransform().Children())
      if (child->GetGameObject().ActiveSelf()) ++dead;
  // An empty party is refused here too, since 0 >= 0.
  if (dead >= _PlayerCount) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Raid_01");
    return;
  }
  if (dead == 0) {
    if (MyUtil::GetItemCountFromInventory(kKeyCode) <= 0) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoKey_01");
      return;
    }
    // The key is taken before the scene changes; if it cannot be taken, the menu stays as it is.
    if (!UserMgr::Singleton || !UserMgr::Singleton->SubKey(1)) return;
    GoToRaid();
    return;
  }
  if (Confirm("No_Raid_02")) SystemAlertUI::DoneMethod.Add([] { GoToRaid(); });
}

void RaidMenuUI::TouchResetBoss() {
  if (!Confirm("Reset_Boss_01")) return;
  // The dialog can outlive the menu, so the action holds a Ref and looks again when it runs; a
  // captured raw pointer could dangle.
  SystemAlertUI::DoneMethod.Add([self = engine::Ref<RaidMenuUI>(this)] {
    if (RaidMenuUI* menu = self.Get()) menu->ConfirmResetBoss();
  });
}

void RaidMenuUI::ConfirmResetBoss() {
  // Payment comes first: when the coins cannot be taken, nothing below runs and the boss stays.
  if (!UserMgr::Singleton || !UserMgr::Singleton->SubCoin(_ResetBossCost)) return;
  MyUtil::ResetRaidBoss(true);
  UserMgr::Singleton->SaveUserData();
  Flash();
  PlaySound("Dragon_01");
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Change_Dragon_01");
  // Last of the steps, after the record has changed and been saved, because the new menu reads its
  // boss and prices from it.
  Rebuild();
}

void RaidMenuUI::TouchResetLv() {
  if (!Confirm("ResetRaidBoss_01")) return;
  // Held through a Ref for the same reason as in TouchResetBoss.
  SystemAlertUI::DoneMethod.Add([self = engine::Ref<RaidMenuUI>(this)] {
    if (RaidMenuUI* menu = self.Get()) menu->ConfirmResetLv();
  });
}

void RaidMenuUI::ConfirmResetLv() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  MyRaidData* raid = Raid();
  // The charge stands last in the condition, so no cash is taken when the record or the config is
  // missing.
  if (!raid || !config || !UserMgr::Singleton->SubCash(config->_Reset_Raid_Boss_Lv_Cost)) return;
  raid->_Lv = 1;
  // A value that is not positive means that no fight is under way, so the boss starts at the full
  // hit points of level 1.
  raid->_SaveBossHP = -1;
  Flash();
  UserMgr::Singleton->RemoveItem(kResetItemCode);
  UserMgr::Singleton->SaveUserData();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "ResetRaidLv_01");
  Rebuild();
  PlaySound("UseItem_01");
}

// Makes the new menu before it gives up this one. Callers should treat this menu as finished
// afterwards; ConfirmResetLv follows it with just PlaySound, which uses no member.
void RaidMenuUI::Rebuild() {
  SimpleScript::MakeObjectWithParent(kPath, MyUtil::GetMainUI());
  engine::Destroy(&_gameObject());
}

// Opens the revive dialog for the hero whose index is the button's name. Nothing is charged or
// changed yet; the choice is kept in _ResetCharIndex for StartResetChar.
void RaidMenuUI::TouchResetChar(engine::GameObject* sender) {
  if (!sender) return;
  const std::vector<std::shared_ptr<CharData>> party = Party();
  // from_chars leaves the value alone when the name does not begin with a number, so -1 stays and
  // the check below turns it away. A button named "2" gives index 2.
  int index = -1;
  const std::string& name = sender->Name();
  std::from_chars(name.data(), name.data() + name.size(), index);
  if (index < 0 || static_cast<std::size_t>(index) >= party.size() || !party[static_cast<std::size_t>(index)])
    return;
  _ResetCharIndex = index;
  engine::GameObject* dialog = _ResetCharUI.Get();
  if (!dialog) return;
  dialog->SetActive(true);
  // The paths "UI/Cost" and "UI/Text" match the names given in BuildMenu; after a rename there the
  // labels would stay empty.
  if (engine::Transform* cost = dialog->GetTransform().Find("UI/Cost"))
    if (auto* label = cost->GetGameObject().GetComponent<engine::Label>())
      label->SetText(engine::Format::N0(GetResetCharCost()));
  if (engine::Transform* text = dialog->GetTransform().Find("UI/Text"))
    if (auto* label = text->GetGameObject().GetComponent<engine::Label>())
      label->SetText(MyUtil::GetLocalizeTextWithKey(
          "Reset_Char_01", MyUtil::GetCharName(*party[static_cast<std::size_t>(index)])));
}

// Looks everything up afresh, since the record may have changed while the dialog was open. The
// order is find, charge, erase, count, save, so a failed payment leaves the lock and the count as
// they were.
void RaidMenuUI::StartResetChar() {
  MyRaidData* raid = Raid();
  const std::vector<std::shared_ptr<CharData>> party = Party();
  // A negative index becomes a huge value in the cast, so this one comparison turns away both
  // ends.
  if (!raid || static_cast<std::size_t>(_ResetCharIndex) >= party.size()) return;
  const std::shared_ptr<CharData> hero = party[static_cast<std::size_t>(_ResetCharIndex)];
  if (!hero) return;
  auto& fallen = raid->_DieCharCode;
  const auto first = std::find_if(fallen.begin(), fallen.end(), [&](const std::string& entry) {
    return MyRaidData::EntryOf(entry, hero->_CharBaseCode);
  });
  // Nothing to revive (the lock ran out while the dialog was open): nothing is charged.
  if (first == fallen.end()) {
    HideRaidCharUI();
    ShowPlayerSlot();
    return;
  }
  if (!UserMgr::Singleton->SubCoin(GetResetCharCost())) return;
  // The iterator found above is still valid, because nothing between touches the list.
  fallen.erase(first);
  ShowPlayerSlot();
  Flash();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "ResetChar_02", MyUtil::GetCharName(*hero));
  // Raised after the charge, so this revival is paid at the old count and the next one at the
  // higher price. The test stops the counter at its maximum, as signed overflow is undefined.
  if (raid->_ResetCharCount < std::numeric_limits<std::int32_t>::max()) ++raid->_ResetCharCount;
  UserMgr::Singleton->SaveUserData();
  HideRaidCharUI();
  PlaySound("UseItem_01");
}

void RaidMenuUI::HideRaidCharUI() {
  if (engine::GameObject* dialog = _ResetCharUI.Get()) dialog->SetActive(false);
}

void RaidMenuUI::TouthRewardItem(engine::GameObject* sender) {
  // The icon was added as a child by ShowRewards, so it is searched for among the slot's children.
  // A slot without an icon or item data ignores the touch.
  engine::Transform* found = nullptr;
  if (sender)
    for (engine::Transform* child : sender->GetTransform().Children())
      if (child->GetGameObject().GetComponent<ItemIcon>()) found = child;
  ItemIcon* icon = found ? found->GetGameObject().GetComponent<ItemIcon>() : nullptr;
  if (!icon || !icon->_ItemData) return;
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (auto* info = popup ? popup->GetComponent<ItemInfoUI>() : nullptr) info->SetItemData(icon->_ItemData);
}

void RaidMenuUI::ShowInfoUI() {
  if (engine::GameObject* info = _InfoUI.Get()) info->SetActive(true);
}

void RaidMenuUI::TouchClose() { engine::Destroy(&_gameObject()); }

namespace {

engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vector2 at) {
  engine::GameObject& node = engine::GameObject::Create(std::move(name), &parent);
  node.GetTransform().SetLocalPosition(at);
  return node;
}

// Builds the whole menu, hidden dialogs included, and hands the widgets to the component. Names
// matter here: the code above finds stands, slots and labels by them.
engine::GameObject* BuildMenu() {
  engine::GameObject& root = TemplateParts::Screen("RaidMenuUI", kDepth);
  TemplateParts::Backdrop(root, 0);
  RaidMenuUI& menu = root.AddComponent<RaidMenuUI>();
  engine::GameObject& ui = Node(root, "UI", {});
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("RaidMenu_Title_01"), 2, {0, 320},
                      {600, 50});
  menu._RaidBossPos = &Node(ui, "BossPos", {-300, 150});
  menu._BossNameLabel = &TemplateParts::Text(ui, "BossName", "", 2, {-300, 260}, {360, 40});
  menu._BossLvLabel = &TemplateParts::Text(ui, "BossLv", "", 2, {-300, 225}, {360, 30});
  engine::GameObject& hpBar = Node(ui, "BossHPBar", {-300, 40});
  auto& bar = hpBar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(hpBar, "Back", "Hp_Back", 2, {300, 20}, engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
  bar.foreground = &TemplateParts::Picture(hpBar, "Fill", "Hp_Red", 3, {300, 20});
  menu._BossHPProgress = &bar;
  menu._BossHPLabel = &TemplateParts::Text(ui, "BossHP", "", 4, {-300, 40}, {300, 24});

  TemplateParts::Text(ui, "RewardTitle", MyUtil::GetLocalizeTextWithKey("RaidMenu_Reward_01"), 2, {200, 260},
                      {400, 30});
  menu._RewardALabel = &TemplateParts::Text(ui, "RewardA", "", 2, {200, 225}, {400, 30});
  engine::GameObject& rewards = Node(ui, "RewardList", {60, 160});
  auto& grid = rewards.AddComponent<engine::Grid>();
  grid.cellWidth = 90;
  grid.cellHeight = 90;
  grid.maxPerLine = 4;
  menu._RewardList = &grid;

  engine::GameObject& players = Node(ui, "PlayerPos", {0, -60});
  engine::GameObject& alive = Node(ui, "PlayerList", {0, -160});
  engine::GameObject& dead = Node(ui, "DiePlayerList", {0, -160});
  // Makes a stand, a living slot and a fallen slot for each party index, at x = -260, 0 and 260.
  // Both slots start hidden, and ShowPlayerSlot turns on the right one.
  for (int i = 0; i < RaidMenuUI::kPartySize; ++i) {
    const std::string index = std::to_string(i);
    const engine::Vector2 at{static_cast<float>(-260 + 260 * i), 0};
    Node(players, index, at);
    engine::GameObject& slot = Node(alive, index, at);
    TemplateParts::Text(slot, "Name", "", 2, {}, {240, 30});
    slot.SetActive(false);
    engine::GameObject& fallen = Node(dead, index, at);
    TemplateParts::Text(fallen, "LateTime", "", 2, {0, 20}, {240, 30});
    // Named with the hero's index: the revival reads it back.
    engine::Button& revive = TemplateParts::CaptionButton(fallen, index, "RaidMenu_Revive_01", 3, {0, -25});
    revive.onClick.Add(&menu, &RaidMenuUI::TouchResetChar, &revive.GetGameObject());
    fallen.SetActive(false);
  }
  menu._PlayerPos = &players;
  menu._PlayerList = &alive;
  menu._DiePlayerList = &dead;

  menu._KeyLabel = &TemplateParts::Text(ui, "KeyCount", "", 2, {380, 320}, {160, 30});
  menu._ResetItemCountLabel = &TemplateParts::Text(ui, "ResetItemCount", "", 2, {380, 290}, {160, 30});
  TemplateParts::CaptionButton(ui, "ResetBossBtn", "RaidMenu_ResetBoss_01", 3, {-360, -260})
      .onClick.Add(&menu, &RaidMenuUI::TouchResetBoss);
  menu._ResetBossCostLabel = &TemplateParts::Text(ui, "ResetBossCost", "", 2, {-360, -300}, {200, 30});
  TemplateParts::CaptionButton(ui, "ResetLvBtn", "RaidMenu_ResetLv_01", 3, {-120, -260})
      .onClick.Add(&menu, &RaidMenuUI::TouchResetLv);
  menu._ResetLvCostLabel = &TemplateParts::Text(ui, "ResetLvCost", "", 2, {-120, -300}, {200, 30});
  TemplateParts::CaptionButton(ui, "StartBtn", "RaidMenu_Start_01", 3, {120, -260})
      .onClick.Add(&menu, &RaidMenuUI::TouchStartRaid);
  TemplateParts::CaptionButton(ui, "InfoBtn", "RaidMenu_Info_01", 3, {360, -260})
      .onClick.Add(&menu, &RaidMenuUI::ShowInfoUI);
  TemplateParts::CaptionButton(ui, "CloseBtn", "RaidMenu_Close_01", 3, {480, 320})
      .onClick.Add(&menu, &RaidMenuUI::TouchClose);

  // Its depths of 10 and 12 lie above the menu's own 0 to 4, and the help below uses 21 and 22 to
  // lie above both. New widgets should keep to these bands.
  engine::GameObject& revival = Node(root, "ResetCharUI", {});
  TemplateParts::Backdrop(revival, 10);
  engine::GameObject& box = Node(revival, "UI", {});
  TemplateParts::Text(box, "Text", "", 12, {0, 60}, {500, 60});
  TemplateParts::Text(box, "Cost", "", 12, {0, 0}, {300, 40});
  TemplateParts::CaptionButton(box, "OkBtn", "RaidMenu_ReviveOk_01", 12, {-120, -80})
      .onClick.Add(&menu, &RaidMenuUI::StartResetChar);
  TemplateParts::CaptionButton(box, "CancelBtn", "RaidMenu_ReviveCancel_01", 12, {120, -80})
      .onClick.Add(&menu, &RaidMenuUI::HideRaidCharUI);
  revival.SetActive(false);
  menu._ResetCharUI = &revival;

  engine::GameObject& info = Node(root, "Info_UI", {});
  TemplateParts::Text(info, "Text", MyUtil::GetLocalizeTextWithKey("RaidMenu_InfoText_01"), 22, {0, 40},
                      {640, 300});
  // A touch anywhere on the help closes it.
  TemplateParts::Backdrop(info, 21).AddComponent<TouchHide>()._Target = &info;
  info.SetActive(false);
  menu._InfoUI = &info;
  return &root;
}

// Just a touch area and a button; ShowRewards adds the icon and the handler. At 80 by 80 it leaves
// a gap of 10 in the grid's cells of 90.
engine::GameObject* BuildRewardSlot() {
  engine::GameObject& root = engine::GameObject::Create("RaidRewardSlot");
  root.AddComponent<engine::HitArea>().SetSize({80, 80});
  root.AddComponent<engine::Button>();
  return &root;
}

}  // namespace

void RaidMenuUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildMenu);
  engine::Resources::Register(std::string(kRewardSlotPath), BuildRewardSlot);
  engine::Resources::Register(std::string(kWhiteEffectPath), [] {
    // The depth is 60 + 40 = 100, so the flash lies over the menu.
    return &TemplateParts::WhiteFlash("WhiteEffect_01", kDepth + 40, 0.6f, 0.5f);
  });
}

}  // namespace qv
