/*
 * Runs the battle bar for equipped potions and skills. SetPlayer binds the player and builds one
 * slot object per equipped code, with only the first visible. Using an item shows the next slot,
 * spends the front entry of the character's equip list, refreshes the count and starts a cooldown
 * cover. The slot lists keep their length while the equip lists shrink, so the used counters tell
 * which slot is on show. An active cover is itself the lock: a use is refused while it is up.
 */
#include "stages/UseItemMgr.h"

#include <cstdio>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MyLogType.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "stages/UseItemSlot.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kDepth = 14;
// These two are indexes into the config's _Action_CoolTime, read in Lock.
constexpr std::size_t kSkillColumn = 0;
constexpr std::size_t kHpColumn = 1;

std::string Count(const std::vector<std::string>& list) {
  // An empty list gives a blank label, not "0".
  return list.empty() ? "" : std::to_string(list.size());
}

// Lock finds the children by the names "Fill" and "Time", so these must not change. The cover
// starts inactive, because an active one blocks the item.
engine::GameObject& Cover(engine::GameObject& parent, const char* name, engine::Vector2 at) {
  engine::GameObject& cover = engine::GameObject::Create(name, &parent);
  cover.GetTransform().SetLocalPosition(at);
  TemplateParts::Picture(cover, "Fill", "Cool_Cover_01", kDepth + 3, {84, 84}, engine::Color(0, 0, 0, 0.6f));
  TemplateParts::Text(cover, "Time", "0.0", kDepth + 4, {}, {80, 40});
  cover.SetActive(false);
  return cover;
}

}  // namespace

void UseItemMgr::OnDestroy() {
  // Cleared only if it still points to this bar, so destroying one bar cannot drop another that
  // has taken its place.
  if (Instance.Get() == this) Instance.Reset();
}

void UseItemMgr::SetPlayer() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  _MyPlayer = director ? director->GetMyCharPlayer() : nullptr;
  ShowAllItem();
}

void UseItemMgr::Rebuild(std::vector<engine::Ref<engine::GameObject>>& slots, engine::GameObject* parent,
                         UseItemSlotType type) {
  // The old slots go first, even when there is no player, so a bar that loses its player ends up
  // empty.
  for (const auto& slot : slots)
    if (engine::GameObject* s = slot.Get()) engine::Destroy(s);
  slots.clear();
  Player* player = _MyPlayer.Get();
  if (!player || !player->_CharData) return;
  const std::vector<std::string>& list =
      type == UseItemSlotType::Hp ? player->_CharData->_Equip_Potion : player->_CharData->_Equip_Skill;
  for (std::size_t k = 0; k < list.size(); ++k) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(UseItemSlot::kPath, parent);
    if (!made) return;
    if (auto* slot = made->GetComponent<UseItemSlot>())
      slot->SetEquipItemIndex(player->_CharData, type, static_cast<int>(k));
    // Only the front item shows; ShowNext reveals the others one by one.
    made->SetActive(k == 0);
    slots.emplace_back(made);
  }
}

void UseItemMgr::ShowAllItem() {
  Rebuild(_HpList, _TitleHpPos.Get(), UseItemSlotType::Hp);
  Rebuild(_SkilList, _TitleSkillPos.Get(), UseItemSlotType::Skill);
  // The counters index the slot lists just rebuilt, so they must return to 0 with them.
  hpUsed_ = 0;
  skillUsed_ = 0;
  ShowHpInfoLabel();
  ShowSkillInfoLabel();
}

void UseItemMgr::ShowNext(std::vector<engine::Ref<engine::GameObject>>& slots, int used) {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (engine::GameObject* slot = slots[i].Get()) slot->SetActive(static_cast<int>(i) == used);
}

void UseItemMgr::UsePotion(int Index) {
  Player* player = _MyPlayer.Get();
  if (!player || !player->_CharData || player->_CharData->_Equip_Potion.empty() || player->_IsDie) return;
  if (_HpPotionLockObj && _HpPotionLockObj->ActiveSelf()) return;
  // Index is only checked against the slot list; the potion spent is always the front one.
  if (Index < 0 || Index >= static_cast<int>(_HpList.size())) return;
  // With three potions, the first use sets the counter to 1 and shows slot 1; the erase below
  // leaves two codes, so the label reads "2".
  ShowNext(_HpList, ++hpUsed_);
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get())
    hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Log_05"));
  std::vector<std::string>& potions = player->_CharData->_Equip_Potion;
  // The code must be used before the erase, since front() refers to an element that the erase
  // removes.
  player->UseHpPotion(potions.front());
  potions.erase(potions.begin());
  ShowHpInfoLabel();
  MyUtil::AddAchievementValue("Achievement_11");
  MyUtil::CheckQuestCode(MyQuestCode::Use_Potion_01);
  SlotLock(UseItemSlotType::Hp);
}

void UseItemMgr::UseSkill(int Index) {
  Player* player = _MyPlayer.Get();
  if (!player || !player->_CharData || player->_CharData->_Equip_Skill.empty()) return;
  if (_SkillLockObj && _SkillLockObj->ActiveSelf()) return;
  // The player's own state can refuse a skill too; this stands before the counter moves, so a
  // refused press changes nothing.
  if (player->_SafeMode || player->_SkillOn || player->_AtkStop) return;
  if (Index < 0 || Index >= static_cast<int>(_SkilList.size())) return;
  ShowNext(_SkilList, ++skillUsed_);
  // Index 0 is the next unused skill, because used ones are erased from the front.
  player->UseSkill(0);
  std::vector<std::string>& skills = player->_CharData->_Equip_Skill;
  // Checked again because UseSkill has run since the first check, and erasing from an empty vector
  // is undefined behaviour.
  if (!skills.empty()) skills.erase(skills.begin());
  ShowSkillInfoLabel();
  SlotLock(UseItemSlotType::Skill);
}

void UseItemMgr::ShowHpInfoLabel() {
  const Player* player = _MyPlayer.Get();
  if (_HpCount) _HpCount->SetText(player && player->_CharData ? Count(player->_CharData->_Equip_Potion) : "");
}

void UseItemMgr::ShowSkillInfoLabel() {
  const Player* player = _MyPlayer.Get();
  if (_SkillCount)
    _SkillCount->SetText(player && player->_CharData ? Count(player->_CharData->_Equip_Skill) : "");
}

void UseItemMgr::SlotLock(UseItemSlotType Type) {
  if (Type == UseItemSlotType::Skill) {
    // A restart makes the cooldown count from its full length again.
    RestartRoutine("StartLockSKillSlot", StartLockSKillSlot());
  } else {
    RestartRoutine("StartLockHpSlot", StartLockHpSlot());
  }
}

void UseItemMgr::ResetLockObj() {
  // The countdowns are stopped before the covers are hidden, so none keeps running behind a hidden
  // cover. Both items are then usable at once.
  StopRoutine("StartLockSKillSlot");
  StopRoutine("StartLockHpSlot");
  if (_SkillLockObj) _SkillLockObj->SetActive(false);
  if (_HpPotionLockObj) _HpPotionLockObj->SetActive(false);
}

engine::Routine UseItemMgr::StartLockHpSlot() { return Lock(_HpPotionLockObj, kHpColumn); }
engine::Routine UseItemMgr::StartLockSKillSlot() { return Lock(_SkillLockObj, kSkillColumn); }

// The cover is taken by value, so the coroutine holds its own reference across frames. A missing
// config or a column beyond the list counts as no cooldown.
engine::Routine UseItemMgr::Lock(engine::Ref<engine::GameObject> cover, std::size_t column) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  const float most = config && column < config->_Action_CoolTime.size()
                         ? static_cast<float>(config->_Action_CoolTime[column])
                         : 0.0f;
  // No cooldown (or none set): the slot is free at once.
  if (most <= 0.0f) {
    if (cover) cover->SetActive(false);
    co_return;
  }
  if (cover) cover->SetActive(true);
  engine::Label* label = nullptr;
  engine::Sprite* fill = nullptr;
  if (engine::GameObject* c = cover.Get()) {
    if (engine::Transform* t = c->GetTransform().Find("Time"))
      label = t->GetGameObject().GetComponent<engine::Label>();
    if (engine::Transform* f = c->GetTransform().Find("Fill"))
      fill = f->GetGameObject().GetComponent<engine::Sprite>();
  }
  // With a cooldown of 5 and a frame of 0.5 s, the first pass leaves 4.5, writes "4.5" and sets
  // the fill to 0.9.
  float left = most;
  for (;;) {
    co_await engine::NextFrame();
    left -= engine::Time::deltaTime;
    // The cover may be destroyed during the wait. This check must come before label and fill are
    // touched, as they are plain pointers to components of its children.
    if (!cover) co_return;
    char text[32];
    // Clamped so that the last frame reads "0.0" and not a negative time.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(std::max(left, 0.0f)));
    if (label) label->SetText(text);
    if (fill) fill->SetFillAmount(left / most);
    if (left <= 0.0f) {
      cover->SetActive(false);
      co_return;
    }
  }
}

// Creates the two groups with their slot parents, count labels and covers, but no slots; those
// come with SetPlayer. The counts have a greater depth than the covers, so they stay readable
// during a cooldown.
UseItemMgr& UseItemMgr::Build(engine::GameObject& parent) {
  UseItemMgr& bar = parent.AddComponent<UseItemMgr>();
  engine::GameObject& hp = engine::GameObject::Create("Hp", &parent);
  bar._TitleHpPos = &engine::GameObject::Create("Slots", &hp);
  bar._HpCount = &TemplateParts::Text(hp, "Count", "", kDepth + 5, {34, -34}, {40, 30});
  bar._HpPotionLockObj = &Cover(hp, "Lock", {});
  engine::GameObject& skill = engine::GameObject::Create("Skill", &parent);
  skill.GetTransform().SetLocalPosition({-100, 0, 0});
  bar._TitleSkillPos = &engine::GameObject::Create("Slots", &skill);
  bar._SkillCount = &TemplateParts::Text(skill, "Count", "", kDepth + 5, {34, -34}, {40, 30});
  bar._SkillLockObj = &Cover(skill, "Lock", {});
  return bar;
}

}  // namespace qv
