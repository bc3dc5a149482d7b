/*
 * Turns selected inventory items into smith EXP and shows the smith's level and progress.
 * SetUniqueID edits the selection and previews its worth, while SendStart feeds the entries one by
 * one through StartGetExp, which adds EXP and lets CheckBlackSmithLevelUp raise the level. The
 * smith record in the user data is the shared state, changed in place and saved at the end of
 * SendStart. ShowBlackSmithInfo must have run before previews or feeding, since it loads the EXP
 * need of the current level into that record.
 */
#include "items/BlackSmithInfoUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/EquipmentListUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "meta/MyQuestCode.h"
#include "tables/BlackSmith_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// These codes take their EXP from the item row's _Etc_Value; any other item is valued by
// GetUniquePointWithItemData.
constexpr std::array<std::string_view, 6> kExpItems = {"Item_000042", "Item_000043", "Item_000044",
                                                       "Item_000045", "Item_000046", "Item_000047"};

// Points into the live user data, so writes through it change what the next save stores. Null
// while there is no user manager.
MyBlackSmith* Smith() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner ? &owner->_QVUserData._MyBlackSmith : nullptr;
}

std::string ExpText(std::int64_t current, std::int32_t need) {
  return "(" + engine::Format::N0(current) + "/" + engine::Format::N0(static_cast<std::int64_t>(need)) + ")";
}

// A real share for a bar; the bar itself brings a zero or negative need within 0..1.
float Share(std::int64_t value, std::int32_t need) {
  // Divided as doubles so large totals keep their precision until the final cast. A need of 0
  // gives infinity or NaN here rather than a crash.
  return static_cast<float>(static_cast<double>(value) / static_cast<double>(need));
}

// Switching off first makes an effect still active from the last feeding go through activation
// again.
void Replay(engine::GameObject* effect) {
  if (effect == nullptr) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

engine::ProgressBar& Bar(engine::GameObject& parent, std::string name, int depth, engine::Vector2 at,
                         engine::Color fill) {
  engine::GameObject& bar = engine::GameObject::Create(std::move(name), &parent);
  bar.GetTransform().SetLocalPosition(at);
  auto& progress = bar.AddComponent<engine::ProgressBar>();
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", depth, {360, 20}, fill);
  progress.SetValue(0.0f);
  return progress;
}

constexpr int kPanelDepth = 500;

}  // namespace

void BlackSmithInfoUI::Start() { ShowBlackSmithInfo(); }

// A level without a table row gives 0, which CheckBlackSmithLevelUp treats as a stop.
int BlackSmithInfoUI::GetMaxExp(int Lv) {
  const BlackSmith_DbRow* row = TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(Lv));
  return row ? row->_Max_Exp : 0;
}

void BlackSmithInfoUI::ShowBlackSmithInfo() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  if (_ConfigDB == nullptr) _ConfigDB = MyUtil::GetConfigDB();
  const std::string level = "Lv." + std::to_string(smith->_Level);
  if (smith->_Level < MyUtil::GetBlackSmithMaxLv()) {
    // Refreshes the need from the table and stores it in the record, where the preview and the
    // level-up loop read it. At the top level this is skipped and fixed Max texts are shown.
    smith->_MaxExp = GetMaxExp(smith->_Level);
    if (engine::Label* label = _LvLabel.Get()) label->SetText(level);
    if (engine::Label* label = _CurrentExpLabel.Get())
      label->SetText(ExpText(smith->_CurrentMaxExp, smith->_MaxExp));
    const float share = Share(smith->_CurrentMaxExp, smith->_MaxExp);
    // Kept within 0..1 as the bar keeps it; a need of 0 (a damaged row) reads as empty.
    float shown = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
    if (engine::ProgressBar* bar = _ExpProgressBar.Get()) {
      bar->SetValue(shown);
      // The value is read back from the bar so that the percentage agrees with the drawn length.
      shown = bar->Value();
    }
    // The cast cuts off the fraction, so 199 of 200 EXP reads 99% and not a rounded 100%.
    if (engine::Label* label = _ExpPercentLabel.Get())
      label->SetText(std::to_string(static_cast<int>(shown * 100.0f)) + "%");
  } else {
    if (engine::Label* label = _LvLabel.Get()) label->SetText(level + " (Max)");
    if (engine::Label* label = _CurrentExpLabel.Get()) label->SetText("(Max)");
    if (engine::ProgressBar* bar = _ExpProgressBar.Get()) bar->SetValue(1.0f);
    if (engine::Label* label = _ExpPercentLabel.Get()) label->SetText("100%");
  }
}

bool BlackSmithInfoUI::SetUniqueID(int UniqueID) {
  if (MyUtil::CheckEquipItem(UniqueID)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "장착 중인 장비는 건네줄 수 없습니다");
    return true;
  }
  // A second touch deselects. This comes before the limit check, so a full selection can still be
  // reduced.
  const auto selected = std::find(_UniqueIDList.begin(), _UniqueIDList.end(), UniqueID);
  if (selected != _UniqueIDList.end()) {
    _UniqueIDList.erase(selected);
    --_SelectCount;
    ShowPreGetExpLabel();
    return true;
  }
  // _SelectCount mirrors the size of _UniqueIDList and both must change together. With a limit of
  // 10 the eleventh entry is refused.
  if (_SelectCount >= _MaxCount) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Sel_01", std::to_string(_MaxCount));
    return true;
  }
  _UniqueIDList.push_back(UniqueID);
  ++_SelectCount;
  ShowPreGetExpLabel();
  return false;
}

// Only a preview: the smith's EXP is left alone. With 80 of 100 EXP and two items worth 30 each,
// the labels read Exp +60 and (140/100), and the bar gets a share of 1.4.
void BlackSmithInfoUI::ShowPreGetExpLabel() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  std::int64_t sum = 0;
  for (std::int32_t id : _UniqueIDList) sum += GetExpPoint(id);
  const std::int64_t after = smith->_CurrentMaxExp + sum;
  if (engine::Label* label = _PreGetExpLabel.Get()) label->SetText("Exp +" + engine::Format::N0(sum));
  if (engine::ProgressBar* bar = _PreExpProgressBar.Get()) bar->SetValue(Share(after, smith->_MaxExp));
  if (engine::Label* label = _CurrentExpLabel.Get()) label->SetText(ExpText(after, smith->_MaxExp));
}

// The value of one unit, whatever the stack size. An entry without an item is worth 0.
int BlackSmithInfoUI::GetExpPoint(int UniqueID) {
  const std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(UniqueID);
  if (!item) return 0;
  if (std::find(kExpItems.begin(), kExpItems.end(), item->_ItemCode) != kExpItems.end()) {
    const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(item->_ItemCode);
    return row ? SimpleScript::ConvertInt(row->_Etc_Value) : 0;
  }
  return SimpleScript::ConvertInt(MyUtil::GetUniquePointWithItemData(item.get()));
}

void BlackSmithInfoUI::StartGetExp(int UniqueID) {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  if (smith->_Level >= MyUtil::GetBlackSmithMaxLv()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "BlackSmithLevelUp_02");
    return;
  }
  if (engine::ProgressBar* bar = _PreExpProgressBar.Get()) bar->SetValue(0.0f);
  // Held within 32 bits: a damaged record must not wrap the EXP negative.
  const std::int64_t gained = static_cast<std::int64_t>(smith->_CurrentMaxExp) + GetExpPoint(UniqueID);
  smith->_CurrentMaxExp = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(gained, 0, std::numeric_limits<std::int32_t>::max()));
  // Run after each single item, so the level test at the top of this method sees a level gained by
  // the item before it.
  CheckBlackSmithLevelUp();
  MyUtil::CheckQuestCode(MyQuestCode::Get_BlackSmith_Exp_01);
}

void BlackSmithInfoUI::CheckBlackSmithLevelUp() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  const int top = MyUtil::GetBlackSmithMaxLv();
  // One large gift can raise several levels. With 250 EXP and needs of 100, 120 and 150, the
  // rounds leave 150 and then 30, which is below 150 and ends the loop two levels up.
  while (smith->_CurrentMaxExp >= smith->_MaxExp) {
    // Subtracting a need of 0 would leave the EXP unchanged and the loop would never end.
    if (smith->_MaxExp <= 0) {
      engine::Log::Error("BlackSmithInfoUI: the smith's level " + std::to_string(smith->_Level) + " needs " +
                         std::to_string(smith->_MaxExp) + " EXP; no level-up from there");
      return;
    }
    smith->_CurrentMaxExp = std::max(smith->_CurrentMaxExp - smith->_MaxExp, 0);
    const int next = std::min(smith->_Level + 1, top);
    // Remembered until SendStart has fed the whole selection, so several level-ups lead to one
    // alert and one effect.
    _CheckLevelUP = true;
    smith->_Level = next;
    smith->_MaxExp = GetMaxExp(next);
  }
}

void BlackSmithInfoUI::SendStart() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  MyBlackSmith& smith = owner->_QVUserData._MyBlackSmith;
  if (_UniqueIDList.empty()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoSendItem_02");
    return;
  }
  if (engine::Label* label = _PreGetExpLabel.Get()) label->SetText("EXP +0");
  const int top = MyUtil::GetBlackSmithMaxLv();
  std::int64_t total = 0;
  for (std::int32_t id : _UniqueIDList) {
    // Once the top level is reached, the remaining entries are passed over before any removal, so
    // the player keeps them.
    if (smith._Level >= top) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "BlackSmithLevelUp_02");
      continue;
    }
    // An entry sold or used since it was selected gives nothing and loses nothing.
    if (!MyUtil::GetInventoryDataWithUniqueID(id)) {
      engine::Log::Warning("BlackSmithInfoUI: the selected entry " + std::to_string(id) +
                           " is no longer in the inventory");
      continue;
    }
    // Both calls look the item up by its id, so they must come before RemoveItem. One unit is
    // taken, and a larger stack keeps the rest.
    total += GetExpPoint(id);
    StartGetExp(id);
    owner->RemoveItem(id, 1);
  }
  if (engine::GameObject* effect = _GetExpObj.Get()) {
    Replay(effect);
    if (auto* label = effect->GetComponentInChildren<engine::Label>())
      label->SetText("Exp +" + engine::Format::N0(total));
  }

  ShowBlackSmithInfo();
  // Other open lists and level panels under the main UI still show the state before the feeding.
  // This panel was refreshed just above and is left out.
  if (engine::GameObject* root = MyUtil::GetMainUI()) {
    for (EquipmentListUI* list : root->GetComponentsInChildren<EquipmentListUI>())
      list->ShowEquipmentItemList();
    for (BlackSmithInfoUI* panel : root->GetComponentsInChildren<BlackSmithInfoUI>())
      if (panel != this) panel->ShowBlackSmithInfo();
  }

  if (_CheckLevelUP) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "BlackSmithLevelUp_01");
    // A new level empties the list of finished equipment and resets the stamina. Both sit in the
    // user data and must be set before the save below.
    smith._MakeDoneEquipmentList.clear();
    smith._Stamina = MyUtil::GetBlackSmithStamina();
    Replay(_LevelUpEffectObj.Get());
    PlaySound("Tada_01");
  } else {
    PlaySound("BlackSmith_GetExp_01");
  }

  if (engine::Transform* view = GetTransform().Find(kScrollPath))
    if (auto* scroll = view->GetGameObject().GetComponent<engine::ScrollView>()) scroll->ResetPosition();
  // The flag and selection are cleared for the next feeding; a flag left set would announce a
  // level-up that did not happen.
  _CheckLevelUP = false;
  _UniqueIDList.clear();
  _SelectCount = 0;
  owner->SaveUserData();

  // Feeding ends at the top level, so the screen closes. It stays last, after the save and all use
  // of the members.
  if (smith._Level >= top) engine::Destroy(&GetGameObject());
}

void BlackSmithInfoUI::BuildPanel(engine::GameObject& parent, BlackSmithInfoUI& info, int depth) {
  engine::GameObject& panel = engine::GameObject::Create("BlackSmithInfo", &parent);
  info._LvLabel = &TemplateParts::Text(panel, "Lv", "", depth + 2, {-140, 40}, {160, 40});
  info._CurrentExpLabel = &TemplateParts::Text(panel, "Exp", "", depth + 2, {100, 40}, {240, 40});
  TemplateParts::Picture(panel, "ExpBack", "Progress_Back", depth, {360, 20},
                         engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  // The preview bar and the real bar share position and size, so equal shares have equal lengths
  // and the two can be compared directly.
  info._PreExpProgressBar =
      &Bar(panel, "PreExpBar", depth + 1, {0, 0}, engine::Color(1.0f, 0.85f, 0.3f, 1.0f));
  info._ExpProgressBar = &Bar(panel, "ExpBar", depth + 1, {0, 0}, engine::Color::White());
  info._ExpPercentLabel = &TemplateParts::Text(panel, "Percent", "", depth + 3, {0, 0}, {120, 30});
  info._PreGetExpLabel = &TemplateParts::Text(panel, "PreGetExp", "", depth + 2, {0, -36}, {240, 30});
  engine::GameObject& gained = engine::GameObject::Create("GetExpEffect", &panel);
  TemplateParts::Text(gained, "Value", "", depth + 4, {0, 70}, {240, 40});
  // Both effects start hidden and are switched on by Replay.
  gained.SetActive(false);
  info._GetExpObj = &gained;
  engine::GameObject& levelUp = engine::GameObject::Create("LevelUpEffect", &panel);
  TemplateParts::Text(levelUp, "Value", MyUtil::GetLocalizeTextWithKey("BlackSmith_LevelUp_Effect_01"),
                      depth + 4, {0, 100}, {240, 40});
  levelUp.SetActive(false);
  info._LevelUpEffectObj = &levelUp;
}

void BlackSmithInfoUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kFeedingPath), [] {
    engine::GameObject& root = EquipmentListUI::BuildPicker(
        "BlackSmithEquipmentListUI", EquipmentListUI::kBlackSmithEquipment, kPanelDepth);
    auto& info = root.AddComponent<BlackSmithInfoUI>();
    // BuildPicker has to give the root a child named UI, as the level panel and the send button
    // are placed under it.
    engine::GameObject& ui = root.GetTransform().Find("UI")->GetGameObject();
    engine::GameObject& panel = engine::GameObject::Create("Info", &ui);
    panel.GetTransform().SetLocalPosition(engine::Vector2{0, -200});
    BuildPanel(panel, info, kPanelDepth + 10);
    TemplateParts::CaptionButton(ui, "SendBtn", "BlackSmith_Send_01", kPanelDepth + 20, {120, -270})
        .onClick.Add(&info, &BlackSmithInfoUI::SendStart);
    return &root;
  });
}

}  // namespace qv
