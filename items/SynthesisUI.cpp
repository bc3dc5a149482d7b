/*
 * Turns two crystals of the same level into one drawn item for coins. Touching a list entry
 * selects it; placing it takes one unit out of the inventory and keeps its code in _EquipItemCode.
 * Two placed codes open the start panel, where StartSynthesis draws, charges, stores and saves
 * before StartSynthesisEvent plays the machine and shows the result. A crystal taken out, or still
 * placed when the screen goes, returns through GiveBack as long as there is a record owner.
 * _running blocks selecting, placing, removing, starting and closing during the run.
 */
#include "items/SynthesisUI.h"

#include <vector>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "items/EquipmentListUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemReaders.h"
#include "items/ItemSlotList.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kScreenDepth = 520;
// Both the number of pipe slots built and the number of placed crystals that opens the start
// panel.
constexpr int kSlots = 2;
constexpr float kOffAlpha = 0.2f;
constexpr std::string_view kWho = "SynthesisUI";

}  // namespace

int SynthesisUI::GetCrystalLv(std::string_view ItemCode) { return MyUtil::GetCrystalLevel(ItemCode); }

// Works from a code, because that is all the screen keeps of a placed crystal. If the inventory
// has no room, or the add fails, the crystal goes to the mailbox instead. Nothing is saved here;
// OnDestroy saves once after its last call.
void SynthesisUI::GiveBack(const std::string& code) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) {
    engine::Log::Error(std::string(kWho) + ": no record owner to give " + code + " back to");
    return;
  }
  if (MyUtil::GetInventoryRoom(code) >= 1 && owner->AddItemToInventory(code, 1)) return;
  engine::Log::Warning(std::string(kWho) + ": no room for " + code + "; it goes to the mailbox");
  owner->AddItemToMessage(code, 1);
}

void SynthesisUI::Awake() {
  if (engine::GameObject* detail = _DetailUI.Get()) {
    engine::GameObject* pos = engine::FindChild(detail, "Pos");
    _ItemDetailInfo = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos ? pos : detail);
    engine::SetShown(_ItemDetailInfo.Get(), false);
  }
  engine::SetShown(_InfoLabel.Get(), true);
  engine::SetShown(_ItemSelectBtn.Get(), true);
}

void SynthesisUI::Start() {
  ResetSelectItem();
  ShowCrystals();
  ShowEquipmentWithCrystalItemList();
  ShowPercent();
}

// Whatever way the screen goes (its close button, the menu clearing the screens, a scene
// change), crystals still placed go back and the record is saved with them.
void SynthesisUI::OnDestroy() {
  // A finished synthesis has emptied this list, so the crystals it used up do not come back here.
  if (_EquipItemCode.empty()) return;
  if (!UserMgr::Singleton) {
    // Only while the game quits: no record is left to take them back.
    engine::Log::Warning(std::string(kWho) +
                         ": the game closes with crystals placed; they are not given back");
    return;
  }
  // Copied and cleared before anything is given back, so the same crystals can't be returned
  // twice.
  const std::vector<std::string> placed = _EquipItemCode;
  _EquipItemCode.clear();
  for (const std::string& code : placed)
    if (!code.empty()) GiveBack(code);
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

// The first function picks out the crystals; the second hooks TouchItem to a slot and passes the
// slot along, so the handler can read the item from its icon.
void SynthesisUI::ShowEquipmentWithCrystalItemList() {
  const bool any = ItemSlotList::Fill(
      _ItemList.Get(), _ShadowList.Get(),
      [](const ItemData& item) { return item._ItemType == MyItemType::Crystal; },
      [this](engine::GameObject& slot, const ItemData&) {
        if (auto* button = slot.GetComponent<engine::Button>())
          button->onClick.Add(this, &SynthesisUI::TouchItem, &slot);
      });
  if (any) engine::SetShown(_NoItemInfo.Get(), false);
  ItemSortUniquePoint();
}

void SynthesisUI::ItemSortUniquePoint() { ItemSlotList::SortAndLayOut(_ItemList.Get(), _ShadowList.Get()); }

// The first placed crystal decides the odds, as TouchSelectItemBtn lets in only a second one of
// the same level. Levels count from 1 and the table from 0, so level 3 reads entry 2. A level of 0
// or one past the table's end is logged and shown as 0%.
void SynthesisUI::ShowPercent() {
  engine::Label* label = _PercentLabel.Get();
  if (label == nullptr) return;
  if (_EquipItemCode.empty()) {
    label->SetText("0%");
    return;
  }
  const std::shared_ptr<ItemData> first = MyUtil::MakeNewItemData(_EquipItemCode[0]);
  const Config_DbRow* config = MyUtil::GetConfigDB();
  const int index = first ? first->_Level - 1 : -1;
  if (config == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= config->_Crystal_Merge_Percent.size()) {
    engine::Log::Warning(std::string(kWho) + ": no odds listed for " + _EquipItemCode[0]);
    label->SetText("0%");
    return;
  }
  const float percent = config->_Crystal_Merge_Percent[static_cast<std::size_t>(index)];
  // An entry of -1 or below is shown as 100%; the others get one decimal, so 12.5 reads 12.5%.
  label->SetText(percent <= -1.0f ? std::string("100%") : engine::Format::Fixed(percent, 1) + "%");
}

void SynthesisUI::SetPlaceButton(bool on) {
  engine::GameObject* place = _SelectItemBtn.Get();
  if (place == nullptr) return;
  if (auto* button = place->GetComponent<engine::Button>()) button->SetIsEnabled(on);
  if (auto* face = place->GetComponent<engine::Sprite>()) face->SetAlpha(on ? 1.0f : kOffAlpha);
}

// Selecting changes nothing in the inventory; it only remembers which entry TouchSelectItemBtn
// would place.
void SynthesisUI::TouchItem(engine::GameObject* slot) {
  auto* icon = slot ? slot->GetComponentInChildren<ItemIcon>() : nullptr;
  if (icon == nullptr || _running) return;
  SetPlaceButton(true);
  ItemSlotList::Select(_SelectItemSprite.Get(), *slot);
  _SelectItemData = icon->_ItemData;
  _SelectUniqueID = icon->_UniqueID;
  if (engine::GameObject* sheet = _ItemDetailInfo.Get()) {
    if (auto* info = sheet->GetComponent<ItemDetailInfo>()) info->SetItemData(_SelectItemData);
    sheet->SetActive(true);
  }
  engine::SetShown(_InfoLabel.Get(), false);
}

// Places one unit of the selected entry. The refusals all come before the first change, so a full
// machine, a level mismatch or a vanished entry leaves crystals and inventory as they were.
void SynthesisUI::TouchSelectItemBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || _running || _SelectUniqueID == -1 || !_SelectItemData) return;
  // The start panel is open once every slot is filled; nothing more goes in then.
  if (static_cast<int>(_EquipItemCode.size()) >= kSlots) return;
  const std::string code = _SelectItemData->_ItemCode;
  // The level has to match, not the item: two different codes of level 2 go together, a level 2
  // and a level 3 do not.
  if (!_EquipItemCode.empty() && GetCrystalLv(code) != GetCrystalLv(_EquipItemCode[0])) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Synthesis_Err_01");
    return;
  }
  // The selection may be out of date: placing a code whose entry is gone would make a crystal out
  // of nothing.
  if (!MyUtil::GetInventoryDataWithUniqueID(_SelectUniqueID)) return;
  _EquipItemCode.push_back(code);
  if (engine::GameObject* effect = _EquipItemEffect.Get()) {
    // Off while it moves and then on, so it starts afresh at the slot just filled; after the first
    // crystal, filled is 0.
    effect->SetActive(false);
    const std::size_t filled = _EquipItemCode.size() - 1;
    if (filled < _EquipItemSlot.size())
      if (engine::GameObject* slot = _EquipItemSlot[filled].Get())
        effect->GetTransform().SetPosition(slot->GetTransform().Position());
    effect->SetActive(true);
  }
  // Has to run before ResetSelectItem, which sets _SelectUniqueID to -1.
  owner->RemoveItem(_SelectUniqueID, 1);
  ResetSelectItem();
  ShowCrystals();
  if (static_cast<int>(_EquipItemCode.size()) >= kSlots) {
    if (engine::GameObject* panel = _StartUI.Get()) {
      panel->SetActive(true);
      engine::GameObject* cost = engine::FindChild(panel, "UI/Cost");
      if (auto* label = cost ? cost->GetComponent<engine::Label>() : nullptr)
        label->SetText(engine::Format::N0(GetSynthesisCost()));
    }
  }
  ShowEquipmentWithCrystalItemList();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Equip_Item_01");
  ShowPercent();
}

void SynthesisUI::ResetSelectItem() {
  _SelectUniqueID = -1;
  engine::SetShown(_SelectItemSprite.Get(), false);
  _SelectItemData.reset();
  SetPlaceButton(false);
  engine::SetShown(_ItemDetailInfo.Get(), false);
  engine::SetShown(_InfoLabel.Get(), true);
}

// Redraws the slots from _EquipItemCode alone, so it must follow any change to that list. The
// markers are all shown first and then hidden for filled slots: one placed crystal hides marker 0
// and leaves marker 1.
void SynthesisUI::ShowCrystals() {
  for (const engine::Ref<engine::GameObject>& marker : _HereItemObj) engine::SetShown(marker.Get(), true);
  for (const engine::Ref<engine::GameObject>& slot : _EquipItemSlot)
    if (engine::GameObject* pos = engine::FindChild(slot.Get(), "Pos")) engine::DestroyChildren(pos);
  for (std::size_t i = 0; i < _EquipItemCode.size() && i < _EquipItemSlot.size(); ++i) {
    if (i < _HereItemObj.size()) engine::SetShown(_HereItemObj[i].Get(), false);
    ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(_EquipItemSlot[i].Get(), "Pos"));
    if (icon == nullptr) continue;
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, MyUtil::MakeNewItemData(_EquipItemCode[i]));
    icon->HideBuffSprite();
    icon->HideAdditivePassiveIcon();
    icon->HideUnique();
  }
}

// The first crystal sets the price; with none placed, or no row for it, the cost is 0. It
// therefore has to be read before StartSynthesis clears the list.
int SynthesisUI::GetSynthesisCost() const {
  if (_EquipItemCode.empty() || _EquipItemCode[0].empty()) return 0;
  const Item_DbRow* row = TableRegistry::_Item_DB->FindRow(_EquipItemCode[0]);
  return row ? row->_MergePrice : 0;
}

// Taking out the first of two crystals moves the other up to index 0, so its slot, the odds and
// the cost follow from it. An Index beyond the placed crystals is ignored, which covers touches on
// empty slots.
void SynthesisUI::UnEquipCrystal(int Index) {
  if (_running || Index < 0 || Index > static_cast<int>(_EquipItemCode.size()) - 1) return;
  const std::size_t at = static_cast<std::size_t>(Index);
  const std::string code = _EquipItemCode[at];
  _EquipItemCode.erase(_EquipItemCode.begin() + static_cast<std::ptrdiff_t>(at));
  GiveBack(code);
  engine::SetShown(_ItemSelectBtn.Get(), true);
  if (static_cast<int>(_EquipItemCode.size()) < kSlots) engine::SetShown(_StartUI.Get(), false);
  ShowEquipmentWithCrystalItemList();
  ShowCrystals();
  ResetSelectItem();
  ShowPercent();
}

// A slot's name is its index: "1" gives 1, while "12" would give 1 * 10 + 2 = 12, which
// UnEquipCrystal turns down as out of range. A name with any other character is ignored.
void SynthesisUI::TouchPipeSlot(engine::GameObject* slot) {
  if (slot == nullptr) return;
  int index = 0;
  for (char c : slot->Name()) {
    if (c < '0' || c > '9') return;
    index = index * 10 + (c - '0');
  }
  UnEquipCrystal(index);
}

void SynthesisUI::HideStartUI() {
  // The crystal placed last goes back; the first one stays.
  if (!_EquipItemCode.empty()) UnEquipCrystal(static_cast<int>(_EquipItemCode.size()) - 1);
  engine::SetShown(_StartUI.Get(), false);
}

// Coins are taken first and the crystals last: until the list is cleared, a failure leaves both
// crystals placed.
void SynthesisUI::StartSynthesis() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || _running || static_cast<int>(_EquipItemCode.size()) < kSlots) return;
  // Drawn, made and checked for room before the coins go: a refusal costs nothing.
  const std::vector<std::string> drawn =
      MyUtil::RunMyGacha(ItemReaders::CrystalMergePool(_EquipItemCode[0]), 1);
  std::shared_ptr<ItemData> result = drawn.empty() ? nullptr : MyUtil::MakeNewItemData(drawn[0]);
  if (!result) {
    engine::Log::Error(std::string(kWho) + ": nothing to synthesise " + _EquipItemCode[0] + " into");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Synthesis_Err_02");
    return;
  }
  if (MyUtil::GetInventoryRoom(result->_ItemCode) < 1) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "EmptyCount_Err_01");
    return;
  }
  if (!owner->SubCoin(GetSynthesisCost())) return;
  if (!owner->AddItemToInventory(result, 1)) {
    engine::Log::Error(std::string(kWho) + ": " + result->_ItemCode + " did not go in; the coins go back");
    // The same amount as was taken, since _EquipItemCode has not changed in between.
    owner->AddCoin(GetSynthesisCost());
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "EmptyCount_Err_01");
    return;
  }
  // The crystals are spent only now; OnDestroy would give back whatever is still in this list.
  _EquipItemCode.clear();
  owner->SaveUserData();
  _running = true;
  RestartRoutine("StartSynthesisEvent", StartSynthesisEvent(std::move(result)));
}

// The item is already stored and saved, so this only presents it. The result comes in by value,
// which keeps it alive over the wait.
engine::Routine SynthesisUI::StartSynthesisEvent(std::shared_ptr<ItemData> result) {
  engine::SetShown(_StartUI.Get(), false);
  if (engine::Button* lock = _LockObj.Get() ? _LockObj.Get()->GetComponent<engine::Button>() : nullptr)
    lock->SetIsEnabled(false);
  engine::SetShown(_UI.Get(), false);
  if (engine::Animator* pipe = _PipeAnimator.Get()) pipe->Play("Start");
  co_await engine::WaitSeconds(kMachineSeconds);
  // The list was cleared before the run, so this removes the old icons, which stayed in their
  // slots while the machine worked.
  ShowCrystals();
  if (engine::GameObject* good = _GoodObj.Get()) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemIcon::kPath, good);
    if (auto* icon = made ? made->GetComponent<ItemIcon>() : nullptr)
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, result);
    good->SetActive(true);
  }
  ShowResultUI(result->_ItemCode);
  if (engine::Button* lock = _LockObj.Get() ? _LockObj.Get()->GetComponent<engine::Button>() : nullptr)
    lock->SetIsEnabled(true);
  _running = false;
}

void SynthesisUI::ShowResultUI(const std::string& ResultItemCode) {
  engine::GameObject* panel = _ResultUI.Get();
  if (panel == nullptr) return;
  panel->SetActive(true);
  if (engine::GameObject* name = engine::FindChild(panel, "ItemName"))
    if (auto* label = name->GetComponent<engine::Label>())
      label->SetText(MyUtil::GetItemName(ResultItemCode));
}

// Starts over with a new screen instead of restoring this one, whose main panel stays hidden after
// a run. If the template is not ready, this screen still closes.
void SynthesisUI::ResetUI() {
  if (ScreenCheck::TemplateReady(kPath, kWho)) SimpleScript::MakeObjectWithParent(kPath, MyUtil::GetMainUI());
  engine::Destroy(&GetGameObject());
}

void SynthesisUI::DestroyUI() {
  if (_running) return;
  engine::Destroy(&GetGameObject());
}

// The object names given here are part of the logic: "Pos", "UI/Cost", "ItemName" and the slot
// numbers are looked up or parsed by the methods above, which skip a missing object without a
// word.
void SynthesisUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("SynthesisUI", kScreenDepth);
    auto& screen = root.AddComponent<SynthesisUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 660}).GetGameObject();
    screen._UI = &ui;
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Synthesis_Title_01"), 2, {0, 290},
                        {500, 50});

    const ItemSlotList::Parts list = ItemSlotList::Build(ui, {-260, 0}, kScreenDepth + 1, 4);
    screen._ShadowList = list.shadows;
    screen._ItemList = list.items;
    screen._SelectItemSprite = list.frame;
    screen._NoItemInfo =
        &TemplateParts::Text(ui, "NoItemInfo", MyUtil::GetLocalizeTextWithKey("Synthesis_NoItem_01"), 3,
                             {-260, 60}, {380, 60})
             .GetGameObject();

    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
    detail.GetTransform().SetLocalPosition(engine::Vector2{250, -20});
    engine::GameObject::Create("Pos", &detail);
    screen._DetailUI = &detail;
    screen._InfoLabel =
        &TemplateParts::Text(ui, "InfoLabel", MyUtil::GetLocalizeTextWithKey("Synthesis_Info_01"), 3,
                             {250, -20}, {360, 60})
             .GetGameObject();
    screen._ItemSelectBtn =
        &TemplateParts::Text(ui, "ItemSelectBtn", MyUtil::GetLocalizeTextWithKey("Synthesis_Hint_01"), 3,
                             {-260, -230}, {420, 40})
             .GetGameObject();
    engine::Button& place =
        TemplateParts::CaptionButton(ui, "SelectItemBtn", "Synthesis_Place_01", 4, {250, -200});
    place.onClick.Add(&screen, &SynthesisUI::TouchSelectItemBtn);
    screen._SelectItemBtn = &place.GetGameObject();

    // The machine: its two slots stay in view while the main panel hides for the run.
    engine::GameObject& pipe = engine::GameObject::Create("Pipe", &root);
    pipe.GetTransform().SetLocalPosition({250, 200, 0});
    // The parts get fixed depths from kScreenDepth: 521 for the list, 522 for the machine, 523 for
    // the close button, 525 for the start and result panels.
    pipe.AddComponent<engine::Panel>().SetDepth(kScreenDepth + 2);
    auto& animator = pipe.AddComponent<engine::Animator>();
    animator.AddState("Idle", 1.0f, true);
    // As long as the wait in StartSynthesisEvent, so the animation ends as the result appears.
    animator.AddState("Start", kMachineSeconds);
    animator.SetDefaultState("Idle");
    screen._PipeAnimator = &animator;
    for (int i = 0; i < kSlots; ++i) {
      const float x = i == 0 ? -90.0f : 90.0f;
      engine::GameObject& slot =
          TemplateParts::Picture(pipe, std::to_string(i), "Slot_BG", 2, {100, 100}).GetGameObject();
      slot.GetTransform().SetLocalPosition({x, 0, 0});
      slot.AddComponent<engine::Button>().onClick.Add(&screen, &SynthesisUI::TouchPipeSlot, &slot);
      engine::GameObject::Create("Pos", &slot);
      // Slots and markers are added in step, so one index means the same place in both lists and
      // in _EquipItemCode.
      screen._EquipItemSlot.emplace_back(&slot);
      engine::GameObject& here =
          TemplateParts::Picture(pipe, "Here_" + std::to_string(i), "Slot_Here", 3, {60, 60}).GetGameObject();
      here.GetTransform().SetLocalPosition({x, 0, 0});
      screen._HereItemObj.emplace_back(&here);
    }
    engine::GameObject& effect =
        TemplateParts::Picture(pipe, "EquipEffect", "Glow_Gold", 6, {120, 120}).GetGameObject();
    effect.SetActive(false);
    screen._EquipItemEffect = &effect;
    screen._PercentLabel = &TemplateParts::Text(pipe, "Percent", "0%", 3, {0, -75}, {200, 36});
    engine::GameObject& good = engine::GameObject::Create("GoodObj", &pipe);
    good.GetTransform().SetLocalPosition({0, -160, 0});
    good.SetActive(false);
    screen._GoodObj = &good;

    engine::GameObject& start =
        TemplateParts::Picture(root, "StartUI", "Popup_BG", 8, {420, 260}).GetGameObject();
    start.GetTransform().SetLocalPosition({0, -60, 0});
    start.AddComponent<engine::Panel>().SetDepth(kScreenDepth + 5);
    engine::GameObject& startInner = engine::GameObject::Create("UI", &start);
    TemplateParts::Text(startInner, "Caption", MyUtil::GetLocalizeTextWithKey("Synthesis_Cost_01"), 9,
                        {0, 70}, {360, 40});
    TemplateParts::Text(startInner, "Cost", "", 9, {0, 20}, {200, 40});
    TemplateParts::CaptionButton(start, "StartBtn", "Synthesis_Start_01", 10, {-100, -70})
        .onClick.Add(&screen, &SynthesisUI::StartSynthesis);
    TemplateParts::CaptionButton(start, "CancelBtn", "Synthesis_Cancel_01", 10, {100, -70})
        .onClick.Add(&screen, &SynthesisUI::HideStartUI);
    start.SetActive(false);
    screen._StartUI = &start;

    engine::GameObject& result =
        TemplateParts::Picture(root, "ResultUI", "Popup_BG", 8, {420, 220}).GetGameObject();
    result.GetTransform().SetLocalPosition({0, -160, 0});
    result.AddComponent<engine::Panel>().SetDepth(kScreenDepth + 5);
    TemplateParts::Text(result, "ItemName", "", 9, {0, 50}, {380, 40});
    TemplateParts::CaptionButton(result, "AgainBtn", "Synthesis_Again_01", 10, {0, -50})
        .onClick.Add(&screen, &SynthesisUI::ResetUI);
    result.SetActive(false);
    screen._ResultUI = &result;

    // A child of the root and not of the main panel, so the close button remains when that panel
    // is hidden.
    engine::GameObject& closer = engine::GameObject::Create("Lock", &root);
    closer.AddComponent<engine::Panel>().SetDepth(kScreenDepth + 3);
    engine::Button& close = TemplateParts::CaptionButton(closer, "CloseBtn", "Item_Close_01", 4, {-380, 270});
    close.onClick.Add(&screen, &SynthesisUI::DestroyUI);
    screen._LockObj = &close.GetGameObject();
    return &root;
  });
}

}  // namespace qv
