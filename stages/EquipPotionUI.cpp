/*
 * Shows one hero's loadout before a battle, with the potions and skills carried, and leads on to
 * the next step of the chosen mode. Mode and hero index are set right after creation and read in
 * Start; paging to another hero opens a new page and destroys this one. Equipped items live in the
 * hero's record, so a change goes there first and the row is then redrawn from it. Story and tower
 * entry may stop at a pet dialog and then at a no-potion dialog, while the destination waits in a
 * field until the player confirms.
 */
#include "stages/EquipPotionUI.h"

#include <algorithm>
#include <string>

#include "battle/FreePetStamina.h"
#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/platform/Ads.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MyItemIconType.h"
#include "shops/CharData.h"
#include "shops/MyAdMgr.h"
#include "stages/ItemListUI.h"
#include "stages/NextMapMgr.h"
#include "stages/StageListUI.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr std::string_view kWho = "EquipPotionUI";
constexpr int kPanelDepth = 250;
constexpr std::string_view kFigurePrefix = "Character/MyChar/";

QVUserData* Record() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData : nullptr;
}

// Shares ownership with the record, so the hero stays alive while in use even if the list changes.
// An index outside the list gives null, which the row drawing treats as an empty loadout.
std::shared_ptr<CharData> Hero(int index) {
  QVUserData* record = Record();
  if (record == nullptr || index < 0 || index >= static_cast<int>(record->_CharList.size())) return nullptr;
  return record->_CharList[static_cast<std::size_t>(index)];
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Without a config row, or with a negative count in it, the health row is built with no slots.
int MaxHpPotions() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config != nullptr ? std::max(config->_MaxEquipHpPotionCount, 0) : 0;
}

// The lookup can come back empty or hold a null root; both cases fall back to the general main UI.
engine::GameObject* LobbyScreens() {
  if (auto lobby = MyUtil::GetMainUI(MyUtil::MainUIOwner::LobbyMainUI); lobby && *lobby != nullptr)
    return *lobby;
  return MyUtil::GetMainUI();
}

// Null means that no dialog could be opened. Callers add their action to the static DoneMethod
// only after a dialog has come back.
SystemAlertUI* OpenDialog(std::string_view textKey) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  SystemAlertUI* dialog = made != nullptr ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (dialog != nullptr)
    dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                           MyUtil::GetLocalizeTextWithKey(textKey));
  return dialog;
}

}  // namespace

// The order is that of the siblings, so entry i of a slot row, its mark row and its shadow row
// belong together.
std::vector<engine::GameObject*> EquipPotionUI::Slots(const engine::Ref<engine::GameObject>& row) {
  std::vector<engine::GameObject*> slots;
  if (const engine::GameObject* parent = row.Get())
    for (engine::Transform* child : parent->GetTransform().Children())
      slots.push_back(&child->GetGameObject());
  return slots;
}

// The skill row is built once for the hero with the most slots, and ShowEquipSkillPotion then
// opens as many as the shown hero has. With heroes of 2, 3 and 4 slots the row gets 4.
int EquipPotionUI::MaxSkillSlots() {
  int most = 0;
  for (const Char_DbRow& row : TableRegistry::_Char_DB->Rows) most = std::max(most, row._Skill_Slot);
  return most;
}

void EquipPotionUI::Start() {
  const QVUserData* record = Record();
  // An index of -1 means that nobody chose a hero, so the current one is taken. A page opened by
  // the arrows already carries its index.
  if (_CharIndex == -1) _CharIndex = record != nullptr ? record->_CurrentCharIndex : 0;
  // The enter buttons all start hidden, so exactly one becomes visible; delivery is the fallback
  // for any mode not named here.
  switch (_StageMode) {
    case StageMode::Adventure: SetActive(_AdventureEnter, true); break;
    case StageMode::Dungeon: SetActive(_DungeonEnter, true); break;
    case StageMode::League: SetActive(_LeagueEnter, true); break;
    case StageMode::Raid: SetActive(_RaidEnter, true); break;
    default: SetActive(_DeliveryEnter, true); break;
  }
  if (_StageMode == StageMode::Dungeon || _StageMode == StageMode::Raid) ShowHero();
  if (engine::Label* name = _CharNameLabel.Get()) {
    const std::shared_ptr<CharData> hero = Hero(_CharIndex);
    name->SetText(hero ? MyUtil::GetLocalizeTextWithKey(hero->_Name) : std::string());
  }
  ShowEquipHpPotion();
  ShowOwnSkill();
  // Both rows at once, so skill potions carried from before show and can be taken back.
  ShowEquipSkillPotion();
}

// The guide picture is hidden before the checks, so it is gone even when no hero can be shown in
// its place.
void EquipPotionUI::ShowHero() {
  if (engine::Transform* npc = _transform().Find("UI/Npc")) npc->GetGameObject().SetActive(false);
  engine::GameObject* panel = _ChangeCharUI.Get();
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  if (panel == nullptr || !hero) return;
  panel->SetActive(true);
  engine::Transform* place = panel->GetTransform().Find("Player/Target");
  if (place == nullptr) return;
  // Cleared before the template is checked, so a figure that cannot be made leaves an empty place
  // and not an earlier hero.
  engine::DestroyChildren(&place->GetGameObject());
  const std::string figure = std::string(kFigurePrefix) + hero->GetCharCode();
  if (!ScreenCheck::TemplateReady(figure, kWho)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(figure, &place->GetGameObject());
  if (made == nullptr) return;
  if (Player* player = made->GetComponent<Player>()) {
    player->SetCharDataWithCharType(hero, MyCharType::Player);
    player->SetJustSprite();
  }
  made->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  made->GetTransform().SetLocalPosition({0, 0, 0});
}

// Empties the row and fills it again from the front. With three slots and two potions, slots 0 and
// 1 get an icon and a mark, while slot 2 stays empty and opens the picker when tapped. Potions
// beyond the slots built are not drawn.
void EquipPotionUI::ShowEquipHpPotion() {
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  const std::vector<engine::GameObject*> slots = Slots(_HpPotionGrid);
  const std::vector<engine::GameObject*> marks = Slots(_HpPotionEffect);
  for (engine::GameObject* slot : slots) engine::DestroyChildren(slot);
  for (engine::GameObject* mark : marks) mark->SetActive(false);
  if (hero) {
    for (std::size_t i = 0; i < hero->_Equip_Potion.size() && i < slots.size(); ++i) {
      if (ItemIcon* icon = ItemIcon::MakeIn(slots[i]))
        icon->SetItemIconWithItemCode(MyItemIconType::Sprite, hero->_Equip_Potion[i]);
      if (i < marks.size()) marks[i]->SetActive(true);
    }
  }
  PlaySound(kRowSound);
}

// The icon is the skill from the character table, while the number counts the skills carried. The
// icon is added without clearing the place first, so this is meant to run once per page, as Start
// does.
void EquipPotionUI::ShowOwnSkill() {
  engine::GameObject* place = _SkillPos.Get();
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  // Written before the early returns, so the number is right even when no icon can be drawn.
  if (engine::Label* count = _SkillCountLabel.Get())
    count->SetText(engine::Format::N0(hero ? static_cast<int>(hero->_Equip_Skill.size()) : 0));
  if (place == nullptr || !hero) return;
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(hero->GetCharDBCode());
  if (row == nullptr || row->_Skill_Code.empty()) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(place))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, row->_Skill_Code);
}

// Unlike the health row, the slots themselves are switched on and off here, because their number
// differs from hero to hero.
void EquipPotionUI::ShowEquipSkillPotion() {
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  const std::vector<engine::GameObject*> slots = Slots(_SkillPotionGrid);
  const std::vector<engine::GameObject*> shadows = Slots(_SkillPotionShadow);
  const std::vector<engine::GameObject*> marks = Slots(_SkillPotionEffect);
  for (engine::GameObject* slot : slots) {
    engine::DestroyChildren(slot);
    slot->SetActive(false);
  }
  for (engine::GameObject* shadow : shadows) shadow->SetActive(false);
  for (engine::GameObject* mark : marks) mark->SetActive(false);
  if (hero) {
    // A negative count would turn into a huge one in the cast, hence the floor of 0. With four
    // slots built and a count of 2, slots 0 and 1 open and the other two stay hidden.
    const std::size_t open = static_cast<std::size_t>(std::max(hero->_SkillSlot, 0));
    for (std::size_t i = 0; i < open && i < slots.size(); ++i) slots[i]->SetActive(true);
    for (std::size_t i = 0; i < open && i < shadows.size(); ++i) shadows[i]->SetActive(true);
    for (std::size_t i = 0; i < hero->_Equip_Skill.size() && i < slots.size(); ++i) {
      if (ItemIcon* icon = ItemIcon::MakeIn(slots[i]))
        icon->SetItemIconWithItemCode(MyItemIconType::Sprite, hero->_Equip_Skill[i]);
      if (i < marks.size()) marks[i]->SetActive(true);
    }
  }
  if (engine::Label* count = _SkillCountLabel.Get())
    count->SetText(engine::Format::N0(hero ? static_cast<int>(hero->_Equip_Skill.size()) : 0));
  PlaySound(kRowSound);
}

void EquipPotionUI::AutoEquipHpPotion() {
  MyUtil::AutoEquipPotion(_CharIndex);
  ShowEquipHpPotion();
  // The alert depends on what the hero carries after the attempt, so it stays away when nothing
  // was added but potions were there before.
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  if (!hero || hero->_Equip_Potion.empty())
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "NoItem_01");
}

void EquipPotionUI::AutoEquipSkill() {
  MyUtil::AutoEquipSkill(_CharIndex);
  ShowEquipSkillPotion();
  // Judged after the redraw in the same way as the health row: only a hero still without any skill
  // brings the alert.
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  if (!hero || hero->_Equip_Skill.empty()) MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "NoItem_01");
}

// Serves the slots of both rows. The slot's content decides what a tap does: without an icon it
// opens the picker, with one it takes the item off.
void EquipPotionUI::TouchPotionSlot(engine::GameObject* sender) {
  if (sender == nullptr) return;
  ItemIcon* shown = sender->GetComponentInChildren<ItemIcon>();
  if (shown == nullptr) {
    if (ItemListUI* picker = _ItemListUI.Get()) {
      picker->GetGameObject().SetActive(true);
      // A slot is named after the item kind it takes, and that name tells the picker what to list.
      picker->ShowItemList(MyUtil::StringConvertItemType(sender->Name()));
    }
    return;
  }
  UserMgr* owner = UserMgr::Singleton.Get();
  const std::string code = shown->GetItemCode();
  // The item enters the inventory before it leaves the hero, so a refused add ends the tap with
  // the loadout intact and the item is not lost.
  if (owner == nullptr || !owner->AddItemToInventory(code, 1)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "NoInven_01");
    return;
  }
  // The rows are filled from the front without gaps, so the slot's sibling index is also the
  // item's index in the hero's list.
  const int index = sender->GetTransform().GetSiblingIndex();
  if (sender->Name() == kHpSlotName) {
    MyUtil::UnEquipHpPotion(_CharIndex, index);
    ShowEquipHpPotion();
  } else {
    MyUtil::UnEquipSkill(_CharIndex, index);
    ShowEquipSkillPotion();
  }
}

void EquipPotionUI::TouchChangeCharBtn(engine::GameObject* sender) {
  const QVUserData* record = Record();
  const int heroes = record != nullptr ? static_cast<int>(record->_CharList.size()) : 0;
  // Any sender not named "L" counts as forward, and so does null.
  const bool back = sender != nullptr && sender->Name() == "L";
  const int wanted = _CharIndex + (back ? -1 : 1);
  // With three heroes the pages run from 0 to 2: going back from 0 asks for -1 and going forward
  // from 2 asks for 3, and both stay on the page with an alert.
  if (wanted < 0) {
    _CharIndex = 0;
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "EquipPotion_01");
    return;
  }
  if (wanted >= heroes) {
    // With no heroes the last index would be -1, which Start reads as not chosen; the floor of 0
    // avoids that.
    _CharIndex = std::max(heroes - 1, 0);
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "EquipPotion_02");
    return;
  }
  engine::Transform* parent = _transform().Parent();
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(
      kPath, parent != nullptr ? &parent->GetGameObject() : MyUtil::GetMainUI());
  EquipPotionUI* next = made != nullptr ? made->GetComponent<EquipPotionUI>() : nullptr;
  // This page is destroyed only after the new one exists, so a failed creation leaves the player
  // where he was.
  if (next == nullptr) return;
  // The new page replaces this one without its opening fade.
  if (engine::Transform* fade = made->GetTransform().Find("Black")) fade->GetGameObject().SetActive(false);
  // Both values have to be in place before the new page's Start, which picks the enter button and
  // the hero from them.
  next->SetStageMode(_StageMode);
  next->SetCharIndex(wanted);
  engine::Destroy(&_gameObject());
}

// Describes the table skill that ShowOwnSkill draws, not one of the carried skills. A missing
// hero, row or item ends it without a popup.
void EquipPotionUI::ShowSkillInfo() {
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  const Char_DbRow* row = hero ? TableRegistry::_Char_DB->GetRow(hero->GetCharDBCode()) : nullptr;
  if (row == nullptr) return;
  std::shared_ptr<ItemData> skill = MyUtil::GetItemDataWithItemCode(row->_Skill_Code);
  if (!skill) return;
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (ItemInfoUI* info = popup != nullptr ? popup->GetComponent<ItemInfoUI>() : nullptr)
    info->SetItemData(skill);
}

void EquipPotionUI::ShowShop() {
  // Checked before anything is closed, so a shop that cannot be made does not take the loadout
  // away as well.
  if (!ScreenCheck::TemplateReady(kPotionShopPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kPotionShopPath, MyUtil::GetMainUI());
  engine::Destroy(&_gameObject());
}

void EquipPotionUI::TouchClose() { engine::Destroy(&_gameObject()); }

// The ad may report back after the page has closed, so this works through singletons and touches
// no member of a page.
void EquipPotionUI::RefillFreePet() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (owner == nullptr || config == nullptr) return;
  owner->_QVUserData.freePetValue = config->_Free_Pet_MaxValue;
  // Earned by watching: kept even when the player leaves without another save.
  owner->SaveUserData();
  // The gauge need not exist; the record is already filled and saved by then.
  if (FreePetStamina* gauge = FreePetStamina::Instance.Get()) gauge->ReloadInfo();
}

// True lets the entry go on, and the caller drops the press on false. A dialog that cannot be
// opened also counts as true, so it does not block the way.
bool EquipPotionUI::CheckFreePet() {
  const QVUserData* record = Record();
  if (checkFreePet || record == nullptr || record->freePetValue > 0) return true;
  // Set before the dialog opens, so the reminder comes once and the next press passes even with
  // the value still at 0.
  checkFreePet = true;
  if (OpenDialog("Empty_Pet_01") == nullptr) return true;
  // Captures nothing, so it still works if the page closes while the dialog is open. The reward
  // does not resume the entry; the player presses the button again.
  SystemAlertUI::DoneMethod.Add([] {
    if (MyAdMgr* ads = MyAdMgr::Instance.Get())
      ads->ShowRewardedAd(engine::AdNetwork::Primary, &RefillFreePet);
  });
  return false;
}

void EquipPotionUI::CheckPotion(Next next) {
  // Stored before the check, because OpenNext takes no argument and may be called by the dialog
  // much later.
  next_ = next;
  const std::shared_ptr<CharData> hero = Hero(_CharIndex);
  // Only health potions count here; a hero who carries nothing but skills still gets the question.
  if (hero && !hero->_Equip_Potion.empty()) {
    OpenNext();
    return;
  }
  // Without potions the way on leads through the dialog, and leaving it unconfirmed keeps the
  // player on this page.
  if (OpenDialog("NoPotion_Alert_01") != nullptr)
    SystemAlertUI::DoneMethod.Add(this, &EquipPotionUI::OpenNext);
}

void EquipPotionUI::OpenNext() {
  switch (next_) {
    case Next::StageList:
      // The page closes only if the list was really made, so a failure leaves the loadout on the
      // screen.
      if (SimpleScript::MakeObjectWithParent(StageListUI::kPath, LobbyScreens()) != nullptr)
        engine::Destroy(&_gameObject());
      break;
    case Next::DungeonFloor:
      if (!ScreenCheck::TemplateReady(kDungeonFloorPath, kWho)) return;
      SimpleScript::MakeObjectWithParent(kDungeonFloorPath, MyUtil::GetMainUI());
      engine::Destroy(&_gameObject());
      break;
    case Next::Transit:
      // No stage is chosen in this branch, so it has to be set before the button is pressed. The
      // scene change ends the page, which is why it is not destroyed here.
      MyUtil::ReloadCharStat();
      engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
      break;
  }
}

void EquipPotionUI::StartStory() {
  // The pet question comes first and the potion question second, so the two dialogs are not opened
  // by the same press.
  if (CheckFreePet()) CheckPotion(Next::StageList);
}

void EquipPotionUI::ShowDungeonFloorUI() {
  if (CheckFreePet()) CheckPotion(Next::DungeonFloor);
}

// Delivery skips the pet question and asks about potions alone.
void EquipPotionUI::DeliveryStart() { CheckPotion(Next::Transit); }

// Neither question is asked on the way to the league or raid menu; only the menu's template is
// checked before this page closes.
void EquipPotionUI::ShowLeagueBattleMenuUI() {
  if (!ScreenCheck::TemplateReady(kLeagueMenuPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kLeagueMenuPath, MyUtil::GetMainUI());
  engine::Destroy(&_gameObject());
}

void EquipPotionUI::TouchRaidBtn() {
  if (!ScreenCheck::TemplateReady(kRaidMenuPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kRaidMenuPath, MyUtil::GetMainUI());
  engine::Destroy(&_gameObject());
}

void EquipPotionUI::RegisterTemplates() {
  // The slot counts come from the config and the character table while the page is built, so both
  // have to be loaded by then.
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("EquipPotionUI", kPanelDepth);
    auto& screen = root.AddComponent<EquipPotionUI>();
    TemplateParts::Backdrop(root, 0);
    // TouchChangeCharBtn finds this picture by its name to leave out the fade when paging.
    TemplateParts::Picture(root, "Black", "Black_Fade", 1, {1280, 720}, engine::Color(0, 0, 0, 0.3f));
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 2, {1100, 640}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("EquipPotion_Title_01"), 3, {0, 290},
                        {400, 40});
    // ShowHero looks for this under the path "UI/Npc", so neither name can change alone.
    TemplateParts::Picture(ui, "Npc", "Npc_Guide", 3, {160, 220})
        .GetTransform()
        .SetLocalPosition({-430, 60, 0});

    // The hero shown, with the arrows that page through the heroes.
    screen._CharNameLabel = &TemplateParts::Text(ui, "CharName", "", 3, {0, 230}, {300, 36});
    // The letter serves three times: as the name TouchChangeCharBtn reads the direction from, as
    // part of the caption key, and to put the arrow left or right of the hero's name.
    for (const char* side : {"L", "R"}) {
      engine::Button& arrow = TemplateParts::CaptionButton(
          ui, side, std::string("EquipPotion_") + side + "_01", 4, {side[0] == 'L' ? -240.0f : 240.0f, 230});
      arrow.onClick.Add(&screen, &EquipPotionUI::TouchChangeCharBtn, &arrow.GetGameObject());
    }
    // Stands exactly where the guide picture does, because ShowHero shows one in place of the
    // other. The figure goes under "Player/Target", the path that ShowHero looks up.
    engine::GameObject& change = engine::GameObject::Create("ChangeCharUI", &ui);
    change.GetTransform().SetLocalPosition({-430, 60, 0});
    engine::GameObject& player = engine::GameObject::Create("Player", &change);
    engine::GameObject::Create("Target", &player);
    change.SetActive(false);
    screen._ChangeCharUI = &change;

    // A row of slots named after the item kind they take, each with a mark (and for skills a
    // shadow) of its own.
    const auto row = [&](std::string name, std::string_view kind, int count, float y,
                         engine::Ref<engine::GameObject>& slots, engine::Ref<engine::GameObject>& marks,
                         engine::Ref<engine::GameObject>* shadows) {
      engine::GameObject& grid = engine::GameObject::Create(name + "Grid", &ui);
      engine::GameObject& effect = engine::GameObject::Create(name + "Effect", &ui);
      engine::GameObject* shadow =
          shadows != nullptr ? &engine::GameObject::Create(name + "Shadow", &ui) : nullptr;
      for (int i = 0; i < count; ++i) {
        // Slots stand 110 apart from -150 on: three of them sit at -150, -40 and 70.
        const engine::Vector2 at{-150.0f + 110.0f * static_cast<float>(i), y};
        // All slots of a row share the kind as their name, so a tap tells them apart by sibling
        // index; nothing else may be added to this holder.
        engine::Sprite& face = TemplateParts::Picture(grid, std::string(kind), "Slot_BG", 5, {90, 90});
        face.GetTransform().SetLocalPosition(at);
        face.GetGameObject().AddComponent<engine::Button>().onClick.Add(
            &screen, &EquipPotionUI::TouchPotionSlot, &face.GetGameObject());
        // Marks have a holder of their own because a slot's children are destroyed at each redraw.
        engine::GameObject& mark =
            TemplateParts::Picture(effect, "Mark", "Slot_Effect", 7, {96, 96}).GetGameObject();
        mark.GetTransform().SetLocalPosition(at);
        mark.SetActive(false);
        if (shadow != nullptr) {
          engine::GameObject& s =
              TemplateParts::Picture(*shadow, "Shadow", "Slot_Shadow", 4, {94, 94}).GetGameObject();
          s.GetTransform().SetLocalPosition(at);
        }
      }
      slots = &grid;
      marks = &effect;
      if (shadows != nullptr) *shadows = shadow;
    };
    TemplateParts::Text(ui, "HpPotionTitle", MyUtil::GetLocalizeTextWithKey("HpPotionTitle"), 3, {-300, 130},
                        {160, 30});
    // The health row gets no shadows; its slots are all open from the start, so there are no
    // closed ones to tell apart.
    row("HpPotion", kHpSlotName, MaxHpPotions(), 130, screen._HpPotionGrid, screen._HpPotionEffect, nullptr);
    TemplateParts::CaptionButton(ui, "AutoHpPotionBtn", "EquipPotion_Auto_01", 4, {400, 130})
        .onClick.Add(&screen, &EquipPotionUI::AutoEquipHpPotion);
    TemplateParts::Text(ui, "SkillPotionTitle", MyUtil::GetLocalizeTextWithKey("SkillPotionTitle"), 3,
                        {-300, 10}, {160, 30});
    row("SkillPotion", kSkillSlotName, MaxSkillSlots(), 10, screen._SkillPotionGrid,
        screen._SkillPotionEffect, &screen._SkillPotionShadow);
    TemplateParts::CaptionButton(ui, "AutoSkillBtn", "EquipPotion_Auto_01", 4, {400, 10})
        .onClick.Add(&screen, &EquipPotionUI::AutoEquipSkill);

    // The hero's own skill and the count of skill potions carried.
    engine::Sprite& own = TemplateParts::Picture(ui, "SkillPos", "Slot_BG", 5, {90, 90});
    own.GetTransform().SetLocalPosition({-150, -110, 0});
    own.GetGameObject().AddComponent<engine::Button>().onClick.Add(&screen, &EquipPotionUI::ShowSkillInfo);
    screen._SkillPos = &own.GetGameObject();
    screen._SkillCountLabel = &TemplateParts::Text(ui, "SkillCount", "0", 4, {-60, -110}, {80, 30});

    // One enter button per mode; the opening shows the one of its mode.
    const auto enter = [&](std::string name, std::string_view caption, void (EquipPotionUI::*press)()) {
      // The enter buttons share one spot, so two active at once would cover each other.
      engine::Button& button = TemplateParts::CaptionButton(ui, std::move(name), caption, 4, {300, -250});
      button.onClick.Add(&screen, press);
      button.GetGameObject().SetActive(false);
      return &button.GetGameObject();
    };
    screen._AdventureEnter = enter("AdventureEnter", "EquipPotion_Enter_01", &EquipPotionUI::StartStory);
    screen._DeliveryEnter = enter("DeliveryEnter", "EquipPotion_Enter_01", &EquipPotionUI::DeliveryStart);
    screen._DungeonEnter = enter("DungeonEnter", "EquipPotion_Enter_01", &EquipPotionUI::ShowDungeonFloorUI);
    screen._LeagueEnter =
        enter("LeagueEnter", "EquipPotion_Enter_01", &EquipPotionUI::ShowLeagueBattleMenuUI);
    screen._RaidEnter = enter("RaidEnter", "EquipPotion_Enter_01", &EquipPotionUI::TouchRaidBtn);
    TemplateParts::CaptionButton(ui, "ShopBtn", "EquipPotion_Shop_01", 4, {60, -250})
        .onClick.Add(&screen, &EquipPotionUI::ShowShop);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {-180, -250})
        .onClick.Add(&screen, &EquipPotionUI::TouchClose);

    // Built as part of the page and kept for its whole life; its depth of 50 above the page's
    // panel puts it in front when an empty slot is tapped.
    ItemListUI& picker = ItemListUI::Build(root, ItemListUIType::EquipPotionSkill, kPanelDepth + 50);
    screen._ItemListUI = &picker;
    return &root;
  });
}

}  // namespace qv
