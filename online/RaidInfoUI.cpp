/*
 * Shows the raid party: a slot per hero with hit points, a jump button and queues of potions and
 * skills. The builders at the end create the objects whose names the methods look up as paths.
 * SetPlayer adds the units, ShowSlot then fills a slot and hooks its buttons, and ReloadHP runs
 * the refresh loop. A touch reads the party index from the touched object's name and takes the
 * unit from MainSceneMgr's _PlayerList, so that list must have the same order as the SetPlayer
 * calls.
 */
#include "online/RaidInfoUI.h"

#include <charconv>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "shops/CharData.h"
#include "tables/Config_DbRow.h"

namespace qv {

namespace {

// Base depth of the panel; the parts below add small offsets to it to set their order.
constexpr int kDepth = 20;
// _Action_CoolTime: skills, potions, the jump.
constexpr std::size_t kSkillCool = 0;
constexpr std::size_t kPotionCool = 1;
constexpr std::size_t kJumpCool = 2;

// A missing config or a short list gives 0, which StartLock treats as a lock that ends at once.
int CoolTime(std::size_t which) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config && which < config->_Action_CoolTime.size() ? config->_Action_CoolTime[which] : 0;
}

// Reads the number at the start of a name. Without one, from_chars leaves -1 in place, which
// PartyUnit rejects.
int ReadIndex(const std::string& name) {
  int index = -1;
  std::from_chars(name.data(), name.data() + name.size(), index);
  return index;
}

// Looks in the battle's own party list, not in this panel's. Null without a battle, for an index
// out of range or for an empty reference.
Player* PartyUnit(int index) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || index < 0 || static_cast<std::size_t>(index) >= director->_PlayerList.size())
    return nullptr;
  return director->_PlayerList[static_cast<std::size_t>(index)].Get();
}

// Null when the path or the component is missing, so callers test the result and skip that part.
template <class T>
T* Part(engine::Transform& slot, std::string_view path) {
  engine::Transform* found = slot.Find(path);
  return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

void SetShown(engine::Transform* t, bool on) {
  if (t) t->GetGameObject().SetActive(on);
}

// A "Lock" with its filled sprite and its count, off until a cool-down runs.
void AddLock(engine::GameObject& parent, engine::Vector2 size, int depth) {
  // Named "Lock" because StartLock searches for that name, and for "Sprite" and "Count" below it.
  engine::GameObject& lock = engine::GameObject::Create("Lock", &parent);
  engine::Sprite& fill =
      TemplateParts::Picture(lock, "Sprite", "Lock_Fill", depth, size, engine::Color(0, 0, 0, 0.6f));
  fill.SetFillAmount(1.0f);
  TemplateParts::Text(lock, "Count", "", depth + 1, {}, size);
  lock.SetActive(false);
}

}  // namespace

// Slots stay hidden until ShowSlot fills them, so a small party shows no empty ones. The panel
// starts transparent and its tween fades it in.
void RaidInfoUI::Awake() {
  for (const auto& slot : _SlotList) SetShown(slot.Get(), false);
  if (auto* panel = GetComponent<engine::Panel>()) panel->SetAlpha(0.0f);
}

// The order of these calls gives each unit its slot index.
void RaidInfoUI::SetPlayer(Player& sender) { _PlayerList.emplace_back(&sender); }

// Call once per index, counting up from 0: the label, bar and death-mark lists grow by appending,
// while IE_ReloadHP reads them by slot index. A second call for a slot would also fill its queues
// twice.
void RaidInfoUI::ShowSlot(int Index) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= _SlotList.size() ||
      static_cast<std::size_t>(Index) >= _PlayerList.size())
    return;
  engine::Transform* slot = _SlotList[static_cast<std::size_t>(Index)].Get();
  Player* unit = _PlayerList[static_cast<std::size_t>(Index)].Get();
  if (!slot || !unit || !unit->_CharData) return;
  const CharData& hero = *unit->_CharData;
  slot->GetGameObject().SetActive(true);
  if (auto* face = Part<engine::Sprite>(*slot, "Char/Char/Sprite")) face->SetSpriteName(unit->GetCharCode());
  if (auto* name = Part<engine::Label>(*slot, "Char/Info/Name")) name->SetText(MyUtil::GetCharName(hero));
  if (auto* lv = Part<engine::Label>(*slot, "Char/Info/Lv")) lv->SetText("Lv." + std::to_string(hero._Level));
  // Appended even when the part is missing: a null entry keeps the later slots at their index.
  _HpLabel.emplace_back(Part<engine::Label>(*slot, "Char/HP"));
  _HpProgress.emplace_back(Part<engine::ProgressBar>(*slot, "Progress"));
  engine::Transform* die = slot->Find("Char/Die");
  _DieObj.emplace_back(die ? &die->GetGameObject() : nullptr);
  if (engine::Transform* jump = slot->Find("Btn")) {
    // The name carries the party index to TouchJump. The button is no longer found as "Btn"
    // afterwards.
    jump->GetGameObject().SetName(std::to_string(Index));
    if (auto* button = jump->GetGameObject().GetComponent<engine::Button>())
      button->onClick.Add(this, &RaidInfoUI::TouchJump, &jump->GetGameObject());
  }
  FillQueue(*slot, hero._Equip_Potion, "Potion", Index, &RaidInfoUI::TouchPotionItem);
  FillQueue(*slot, hero._Equip_Skill, "Skill", Index, &RaidInfoUI::TouchSkillItem);
}

// Makes one entry per code and shows only the first; UseQueueItem reveals the others one by one.
// Entries must stand in the order of the codes, because an entry's position in the queue is used
// as its index in the code list.
void RaidInfoUI::FillQueue(engine::Transform& slot, const std::vector<std::string>& codes,
                           std::string_view queue, int index,
                           void (RaidInfoUI::*touch)(engine::GameObject*)) {
  engine::Transform* parent = slot.Find(queue);
  if (!parent) return;
  engine::GameObject* first = nullptr;
  for (const std::string& code : codes) {
    engine::GameObject* entry = SimpleScript::MakeObjectWithParent(kQueueSlotPath, &parent->GetGameObject());
    if (!entry) continue;
    if (engine::Transform* icon = entry->GetTransform().Find("ItemIcon"))
      if (auto* item = icon->GetGameObject().GetComponent<ItemIcon>())
        item->SetItemIconWithItemCode(MyItemIconType::Sprite, code);
    if (engine::Transform* name = entry->GetTransform().Find("Btn/Name"))
      if (auto* label = name->GetGameObject().GetComponent<engine::Label>())
        label->SetText(MyUtil::GetItemName(code));
    // This is the hero's party index, the same for the whole queue, not the position in it.
    entry->SetName(std::to_string(index));
    // The handler receives the entry rather than its "Btn" child, so the sender's parent is the
    // queue.
    if (engine::Transform* btn = entry->GetTransform().Find("Btn"))
      if (auto* button = btn->GetGameObject().GetComponent<engine::Button>())
        button->onClick.Add(this, touch, entry);
    entry->SetActive(false);
    if (!first) first = entry;
  }
  if (first) first->SetActive(true);
}

// Call after all SetPlayer calls: the loop sizes its list of remembered hit points once, at its
// start, and indexes it by unit.
void RaidInfoUI::ReloadHP() { RestartRoutine("IE_ReloadHP", IE_ReloadHP()); }

engine::Routine RaidInfoUI::IE_ReloadHP() {
  std::vector<std::int32_t> remembered;
  for (const auto& unit : _PlayerList)
    remembered.push_back(unit && unit->_CharData ? unit->_CharData->_HP : 0);
  for (;;) {
    MainSceneMgr* director = MainSceneMgr::Singleton();
    // The loop ends by itself once the battle is gone or the boss is beaten.
    if (!director || director->_BossClear) co_return;
    for (std::size_t i = 0; i < _PlayerList.size(); ++i) {
      Player* unit = _PlayerList[i].Get();
      engine::Label* label = i < _HpLabel.size() ? _HpLabel[i].Get() : nullptr;
      engine::ProgressBar* bar = i < _HpProgress.size() ? _HpProgress[i].Get() : nullptr;
      engine::GameObject* die = i < _DieObj.size() ? _DieObj[i].Get() : nullptr;
      // A missing unit is shown like a fallen one. The continue also skips the hit effect for the
      // fatal blow.
      if (!unit || unit->_IsDie || !unit->_CharData) {
        if (label) label->SetText("0");
        if (bar) bar->SetValue(0.0f);
        if (die) die->SetActive(true);
        continue;
      }
      const std::int32_t hp = unit->_CharData->_HP;
      const std::int32_t maxHp = MyUtil::GetMaxHP(*unit->_CharData);
      if (label) label->SetText(engine::Format::N0(hp));
      // The check keeps a maximum of 0 from dividing by zero; 300 of 400 fills the bar to 0.75.
      if (bar) bar->SetValue(maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f);
      // A drop from 100 to 60 shows the hit and stores 60, so the next pass with 60 shows nothing.
      if (hp < remembered[i]) {
        remembered[i] = hp;
        ShowHitEffect(static_cast<int>(i));
      }
    }
    co_await engine::WaitSeconds(kRefreshSeconds);
  }
}

void RaidInfoUI::ShowHitEffect(int Index) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= _SlotList.size()) return;
  engine::Transform* slot = _SlotList[static_cast<std::size_t>(Index)].Get();
  if (!slot) return;
  if (auto* animator = slot->GetGameObject().GetComponent<engine::Animator>()) animator->SetEnabled(true);
  // Switching off and on again lets the effect start over even while an earlier one is still
  // showing; setting an active object active would change nothing.
  slot->GetGameObject().SetActive(false);
  slot->GetGameObject().SetActive(true);
  if (engine::Transform* hit = slot->Find("Char/Hit")) {
    hit->GetGameObject().SetActive(false);
    hit->GetGameObject().SetActive(true);
  }
}

// The sender is the slot's renamed "Btn", so its parent is the slot, and the jump's lock covers
// the whole slot.
void RaidInfoUI::TouchJump(engine::GameObject* sender) {
  if (!sender) return;
  Player* unit = PartyUnit(ReadIndex(sender->Name()));
  if (!unit || unit->_IsDie) return;
  unit->Jump();
  if (engine::Transform* slot = sender->GetTransform().Parent())
    StartRoutine(StartLock({slot, CoolTime(kJumpCool)}));
}

void RaidInfoUI::TouchPotionItem(engine::GameObject* sender) { UseQueueItem(sender, false); }

void RaidInfoUI::TouchSkillItem(engine::GameObject* sender) { UseQueueItem(sender, true); }

// Shared by potions and skills. The sender's position k among the queue's children is also the
// index of its code, so entry and code must be removed together.
void RaidInfoUI::UseQueueItem(engine::GameObject* sender, bool skill) {
  if (!sender) return;
  Player* unit = PartyUnit(ReadIndex(sender->Name()));
  engine::Transform* queue = sender->GetTransform().Parent();
  if (!unit || unit->_IsDie || !unit->_CharData || !queue) return;
  // A reference, so the erase below takes the item out of the hero's own equipment.
  std::vector<std::string>& codes = skill ? unit->_CharData->_Equip_Skill : unit->_CharData->_Equip_Potion;
  const std::vector<engine::Transform*> entries = queue->Children();
  std::size_t k = 0;
  while (k < entries.size() && entries[k] != &sender->GetTransform()) ++k;
  if (k >= entries.size() || k >= codes.size()) return;
  if (skill) {
    // A refused cast (a skill running, attacks stopped, safe mode) must not spend the skill.
    if (unit->_SkillOn || unit->_SafeMode || unit->_AtkStop) {
      // The cast is still passed on unless a skill is running, but the entry and its code stay in
      // the queue.
      if (!unit->_SkillOn) unit->UseSkill(static_cast<int>(k));
      return;
    }
    unit->UseSkill(static_cast<int>(k));
  } else {
    unit->UseHpPotion(static_cast<int>(k));
  }
  // Erased only after the use call, because k is a position in this list and would mean the next
  // code afterwards.
  codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(k));
  // Unhooked first: the queue's next entry moves into the used one's place.
  sender->GetTransform().SetParent(nullptr);
  engine::Destroy(sender);
  // `entries` was copied before the unhooking, so k + 1 is still the next entry: using the first
  // of three reveals entries[1]. The last one has no successor to show or lock.
  if (k < entries.size() - 1) {
    engine::Transform* next = entries[k + 1];
    next->GetGameObject().SetActive(true);
    StartRoutine(StartLock({next, CoolTime(skill ? kSkillCool : kPotionCool)}));
  }
}

// Runs one cool-down on the "Lock" below the slot. The data comes by value, because the routine
// lives on over many frames after the caller's temporary is gone.
engine::Routine RaidInfoUI::StartLock(MyRaidSlotData data) {
  engine::Transform* slot = data._Slot.Get();
  engine::Transform* lock = slot ? slot->Find("Lock") : nullptr;
  if (!lock) co_return;
  lock->GetGameObject().SetActive(true);
  const float duration = static_cast<float>(data._CoolTime);
  float t = 0.0f;
  for (;;) {
    t += engine::Time::deltaTime;
    // Looked up anew on each pass, since the slot may be destroyed while the routine waits, as
    // happens to a used queue entry.
    lock = data._Slot ? data._Slot->Find("Lock") : nullptr;
    if (!lock) co_return;
    // Tested before the division below, so a cool time of 0 ends here and never divides by zero.
    if (t >= duration) {
      lock->GetGameObject().SetActive(false);
      co_return;
    }
    // With 4 seconds, one second in shows a fill of 0.75 and a count of 3.0.
    if (auto* fill = Part<engine::Sprite>(*lock, "Sprite")) fill->SetFillAmount(1.0f - t / duration);
    if (auto* count = Part<engine::Label>(*lock, "Count"))
      count->SetText(engine::Format::Fixed(duration - t, 1));
    co_await engine::NextFrame();
  }
}

namespace {

// Builds the panel in code. The object names form the paths used by ShowSlot, FillQueue and
// ShowHitEffect ("Char/Info/Name", "Char/Hit" and so on), so a rename must be made on both sides.
engine::GameObject* BuildPanel() {
  engine::GameObject& root = TemplateParts::Screen("RaidInfoUI", kDepth);
  root.GetTransform().SetLocalPosition(engine::Vector2{0, -250});
  // Shown by its own fade-in.
  auto& show = root.AddComponent<engine::TweenAlpha>();
  show.from = 0.0f;
  show.to = 1.0f;
  show.duration = 0.5f;
  show.playOnEnable = true;
  RaidInfoUI& panel = root.AddComponent<RaidInfoUI>();
  for (int i = 0; i < RaidInfoUI::kSlots; ++i) {
    engine::GameObject& slot = engine::GameObject::Create("Slot_" + std::to_string(i), &root);
    // Slots 0, 1 and 2 stand at x -380, 0 and 380.
    slot.GetTransform().SetLocalPosition(engine::Vector2{static_cast<float>(-380 + 380 * i), 0});
    slot.AddComponent<engine::Animator>();
    engine::GameObject& ch = engine::GameObject::Create("Char", &slot);
    engine::GameObject& face = engine::GameObject::Create("Char", &ch);
    TemplateParts::Picture(face, "Sprite", "", kDepth + 1, {60, 60});
    engine::GameObject& info = engine::GameObject::Create("Info", &ch);
    TemplateParts::Text(info, "Name", "", kDepth + 2, {-40, 40}, {160, 24});
    TemplateParts::Text(info, "Lv", "", kDepth + 2, {80, 40}, {80, 24});
    TemplateParts::Text(ch, "HP", "", kDepth + 4, {40, 10}, {160, 22});
    engine::GameObject& die =
        TemplateParts::Picture(ch, "Die", "Raid_Die", kDepth + 5, {60, 60}).GetGameObject();
    TemplateParts::Text(die, "Label", MyUtil::GetLocalizeTextWithKey("RaidInfo_Die_01"), kDepth + 6, {},
                        {80, 24});
    // Off until IE_ReloadHP finds the unit fallen.
    die.SetActive(false);
    engine::GameObject& hit =
        TemplateParts::Picture(ch, "Hit", "Raid_Hit", kDepth + 5, {60, 60}, engine::Color(1, 0, 0, 0.4f))
            .GetGameObject();
    hit.SetActive(false);
    engine::GameObject& progress = engine::GameObject::Create("Progress", &slot);
    progress.GetTransform().SetLocalPosition(engine::Vector2{40, 10});
    auto& bar = progress.AddComponent<engine::ProgressBar>();
    TemplateParts::Picture(progress, "Back", "Hp_Back", kDepth + 2, {160, 18},
                           engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    // ReloadHP's values move this picture; "Back" stays as it is.
    bar.foreground = &TemplateParts::Picture(progress, "Fill", "Hp_Red", kDepth + 3, {160, 18});
    TemplateParts::CaptionButton(slot, "Btn", "RaidInfo_Jump_01", kDepth + 2, {-120, -40});
    for (const auto& [queue, x] : {std::pair{"Potion", 20.0f}, std::pair{"Skill", 120.0f}}) {
      // Left empty here; ShowSlot has FillQueue add the entries under these two names.
      engine::GameObject& list = engine::GameObject::Create(queue, &slot);
      list.GetTransform().SetLocalPosition(engine::Vector2{x, -40});
    }
    // The highest depth in the slot, so the lock lies over its other parts.
    AddLock(slot, {360, 120}, kDepth + 8);
    // The order of adding makes the list position equal to the slot number.
    panel._SlotList.emplace_back(&slot.GetTransform());
  }
  return &root;
}

// Template of one queue entry. FillQueue gives each copy the party index as its name, so nothing
// may look it up as "RaidInfoSlot" afterwards.
engine::GameObject* BuildQueueSlot() {
  engine::GameObject& root = engine::GameObject::Create("RaidInfoSlot");
  if (ItemIcon* icon = ItemIcon::MakeIn(&root)) icon->GetGameObject().SetName("ItemIcon");
  engine::GameObject& btn = engine::GameObject::Create("Btn", &root);
  btn.AddComponent<engine::HitArea>().SetSize({70, 70});
  btn.AddComponent<engine::Button>();
  // The item's name is the button's caption.
  TemplateParts::Text(btn, "Name", "", kDepth + 3, {0, -40}, {90, 22});
  // This lock covers a single entry, unlike the slot's own, which the jump uses.
  AddLock(root, {70, 70}, kDepth + 8);
  return &root;
}

}  // namespace

// Must run before the panel or a queue entry is made from its path. The builders are handed over
// as functions, not as finished objects.
void RaidInfoUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildPanel);
  engine::Resources::Register(std::string(kQueueSlotPath), BuildQueueSlot);
}

}  // namespace qv
