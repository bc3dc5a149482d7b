/*
 * Runs the dialog that restores buff points: to one item for coins or a watched advertisement, or
 * to the used-up worn pieces together for coins. SetItemData has to come first, as it takes the
 * item and its inventory id, fills the before and after sheets and works out both prices. The
 * buttons then lead to StartBuff, TouchFreeBuff or TouchAllBuff, which look items up again by
 * unique id because an entry may go while the dialog is open. After the points are written, the
 * screens and stats that depend on them are refreshed and the user data is saved.
 */
#include "combat/BuffUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "combat/CheckEquipmentBuff.h"
#include "core/AlertType.h"
#include "core/AutoDestroy.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/platform/Ads.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/EquipItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/MyInventoryUI.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "shops/MyAdMgr.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kDialogDepth = 520;

// Full buff count from the config row, or 0 when there is no row.
int MaxBuffCount() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_MaxBuffCount : 0;
}

// One point left is enough for a piece to be passed over by the renew-all button and its price.
bool Used(const ItemData& item) { return item._BuffPoint <= 0; }

void Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

}  // namespace

void BuffUI::Awake() {
  _BeforeItemDetailInfo = MakeSheet(_BeforeObj.Get());
  _AfterItemDetailInfo = MakeSheet(_AfterObj.Get());
}

// Gives null when the panel, its DetailUIPos child or the sheet is missing; SetItemData then
// leaves that side blank.
ItemDetailInfo* BuffUI::MakeSheet(engine::GameObject* panel) {
  engine::Transform* pos = panel ? panel->GetTransform().Find("DetailUIPos") : nullptr;
  if (!pos) return nullptr;
  engine::GameObject* sheet =
      SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, &pos->GetGameObject());
  return sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr;
}

std::shared_ptr<ItemData> BuffUI::GetBuffItemData(const ItemData& itemdata) {
  // Points are filled on a clone, so the after sheet shows the result while the owned item stays
  // as it is until it is renewed.
  std::shared_ptr<ItemData> copy = itemdata.Clone();
  copy->_BuffPoint = MaxBuffCount();
  return copy;
}

// Collects the ids of pieces worn by the user's characters, in list order. A worn id without an
// inventory entry is left out, since it could be neither priced nor renewed.
std::vector<std::int32_t> BuffUI::WornUniqueIDs() {
  std::vector<std::int32_t> ids;
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return ids;
  for (const std::shared_ptr<CharData>& character : owner->_QVUserData._CharList) {
    for (const std::shared_ptr<EquipItemData>& equip : character->_Equip_Item) {
      // A piece two heroes wear is one piece: counted and renewed once.
      if (std::find(ids.begin(), ids.end(), equip->_UniqueId) != ids.end()) continue;
      if (!MyUtil::GetItemDataWithUniqueID(equip->_UniqueId)) continue;
      ids.push_back(equip->_UniqueId);
    }
  }
  return ids;
}

void BuffUI::SetItemData(std::shared_ptr<ItemData> ItemData, int UniqueID) {
  _UniqueID = UniqueID;
  _ItemData = std::move(ItemData);
  // Without an item nothing below can be priced, so the dialog closes itself.
  if (!_ItemData) {
    engine::Log::Error("BuffUI: no item to bless");
    TouchClose();
    return;
  }
  if (ItemDetailInfo* before = _BeforeItemDetailInfo.Get()) before->SetItemData(_ItemData);
  if (ItemDetailInfo* after = _AfterItemDetailInfo.Get()) {
    after->SetItemData(GetBuffItemData(*_ItemData), true);
    after->SetHighLightPassive();
  }
  _Cost = MyUtil::GetEquipItemBuffCost(*_ItemData);
  ShowBuffCost();
  ShowAutoItemBuffIcon();
  // Adds up in 64 bits, then caps at 2,147,483,647 so the cast back to 32 bits can't wrap into a
  // negative price.
  std::int64_t total = _AllBuffCost;
  for (std::int32_t id : WornUniqueIDs()) {
    // The parameter named ItemData hides the type here, hence the qv:: prefix.
    const std::shared_ptr<qv::ItemData> worn = MyUtil::GetItemDataWithUniqueID(id);
    // A used-up piece costing 100 beside one costing 300 with points left adds 100.
    if (worn && Used(*worn)) total += MyUtil::GetEquipItemBuffCost(*worn);
  }
  _AllBuffCost =
      static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
  ShowAllBuffCost();
}

void BuffUI::ShowBuffCost() {
  if (engine::Label* label = _CostLabel.Get()) label->SetText(engine::Format::N0(_Cost));
}

void BuffUI::ShowAllBuffCost() {
  if (engine::Label* label = _AllBuffCostLabel.Get()) label->SetText(engine::Format::N0(_AllBuffCost));
}

void BuffUI::ShowAutoItemBuffIcon() {
  // A missing preference reads as 0, so the tick is hidden until the player switches it on.
  if (engine::Transform* tick = GetTransform().Find(kTickPath))
    tick->GetGameObject().SetActive(engine::Prefs::GetInt(kAutoBuffKey, 0) == 1);
}

void BuffUI::SetAutoItemBuff() {
  // Turns 1 into 0 and any other value into 1.
  engine::Prefs::SetInt(kAutoBuffKey, engine::Prefs::GetInt(kAutoBuffKey, 0) == 1 ? 0 : 1);
  engine::Prefs::Save();
  ShowAutoItemBuffIcon();
}

void BuffUI::ShowRenewal() {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kSound);
  SimpleScript::MakeObjectWithParent(kEffectPath, MyUtil::GetMainUI());
}

// Call after the points are written: the inventory screen, the character stats and the equipment
// badge are brought up to date from here.
void BuffUI::RefreshAfterRenewal() {
  if (MyInventoryUI* screen = MyInventoryUI::Shown()) screen->ReloadItemInfo();
  MyUtil::ReloadCharStat();
  if (CheckEquipmentBuff* badge = CheckEquipmentBuff::Singleton.Get()) badge->CheckBuffDone();
}

// Renews one entry by id without touching the dialog, so it also works from the advertisement
// callback after the dialog has closed. Payment is the caller's affair. Returns false, with
// nothing written, when the entry is gone.
bool BuffUI::RenewBuff(std::int32_t UniqueID) {
  const std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(UniqueID);
  if (!item) {
    engine::Log::Warning("BuffUI: inventory entry " + std::to_string(UniqueID) +
                         " has gone; nothing is blessed");
    return false;
  }
  ShowRenewal();
  item->_BuffPoint = MaxBuffCount();
  RefreshAfterRenewal();
  MyUtil::CheckQuestCode(MyQuestCode::Use_Buff_01);
  // Coins were spent or an advertisement watched: neither may be lost to a crash.
  Save();
  return true;
}

void BuffUI::StartBuff() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  // Nothing is charged for an entry that has gone meanwhile.
  if (!MyUtil::GetItemDataWithUniqueID(_UniqueID)) {
    engine::Log::Warning("BuffUI: inventory entry " + std::to_string(_UniqueID) +
                         " has gone; nothing is charged");
    TouchClose();
    return;
  }
  // If SubCoin refuses, nothing is renewed and the dialog stays open.
  if (!owner->SubCoin(_Cost)) return;
  RenewBuff(_UniqueID);
  TouchClose();
}

void BuffUI::TouchFreeBuff() {
  MyAdMgr* ads = MyAdMgr::Instance.Get();
  if (!ads) {
    engine::Log::Warning("BuffUI: no advertisement manager in this run");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoAds_01");
    return;
  }
  // The reward holds the entry, not the dialog: a watched advertisement blesses even when the
  // dialog closed meanwhile.
  const std::int32_t id = _UniqueID;
  // A Ref turns null once the dialog is destroyed, where a captured this would dangle.
  engine::Ref<BuffUI> self = this;
  ads->ShowRewardedAd(engine::AdNetwork::Primary, [id, self] {
    RenewBuff(id);
    if (BuffUI* dialog = self.Get()) dialog->TouchClose();
  });
}

void BuffUI::TouchAllBuff() {
  if (_AllBuffCost <= 0) return;
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  // Collected before payment, so an empty list ends without a charge and the pieces found here are
  // the ones renewed after it.
  std::vector<std::shared_ptr<ItemData>> used;
  for (std::int32_t id : WornUniqueIDs())
    if (std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(id); item && Used(*item))
      used.push_back(std::move(item));
  // Renewed elsewhere since the dialog opened: nothing is left to pay for.
  if (used.empty()) {
    TouchClose();
    return;
  }
  if (!owner->SubCoin(_AllBuffCost)) return;
  const int max = MaxBuffCount();
  // Each piece counts towards the quest, but sound, effect, refresh and save come once for the
  // batch: three pieces mean three quest checks and one save.
  for (const std::shared_ptr<ItemData>& item : used) {
    item->_BuffPoint = max;
    MyUtil::CheckQuestCode(MyQuestCode::Use_Buff_01);
  }
  ShowRenewal();
  RefreshAfterRenewal();
  Save();
  TouchClose();
}

void BuffUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void BuffUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kEffectPath), [] {
    // Its depth of 900 lies above the dialog's 520, so the effect shows in front.
    engine::GameObject& root = TemplateParts::Screen("BuffEffect", 900);
    TemplateParts::Picture(root, "Effect", "Buff_Effect", 1, {260, 260});
    TemplateParts::Text(root, "Label", MyUtil::GetLocalizeTextWithKey("Buff_Done_01"), 2, {0, -160},
                        {400, 60});
    root.AddComponent<AutoDestroy>().DestroyTime = kEffectSeconds;
    return &root;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("BuffUI", kDialogDepth);
    auto& dialog = root.AddComponent<BuffUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {820, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Buff_Title_01"), 2, {0, 270}, {400, 40});
    // The first pass builds the before panel on the left at x -200, the second the after panel on
    // the right at 200.
    for (const bool before : {true, false}) {
      engine::GameObject& panel = engine::GameObject::Create(before ? "BeforeObj" : "AfterObj", &ui);
      panel.GetTransform().SetLocalPosition({before ? -200.0f : 200.0f, 60, 0});
      TemplateParts::Text(panel, "Caption",
                          MyUtil::GetLocalizeTextWithKey(before ? "Buff_Before_01" : "Buff_After_01"), 2,
                          {0, 170}, {300, 30});
      // MakeSheet looks this child up by name and hangs the item sheet under it.
      engine::GameObject::Create("DetailUIPos", &panel);
      (before ? dialog._BeforeObj : dialog._AfterObj) = &panel;
    }
    TemplateParts::Text(ui, "CostCaption", MyUtil::GetLocalizeTextWithKey("Buff_Cost_01"), 2, {-300, -150},
                        {180, 30});
    // Left empty here; ShowBuffCost writes the price once the item is known.
    dialog._CostLabel = &TemplateParts::Text(ui, "Cost", "", 2, {-160, -150}, {140, 30});
    TemplateParts::Text(ui, "AllCostCaption", MyUtil::GetLocalizeTextWithKey("Buff_AllCost_01"), 2,
                        {80, -150}, {220, 30});
    dialog._AllBuffCostLabel = &TemplateParts::Text(ui, "AllCost", "", 2, {250, -150}, {140, 30});
    TemplateParts::CaptionButton(ui, "BuffBtn", "Buff_Coin_01", 3, {-250, -210})
        .onClick.Add(&dialog, &BuffUI::StartBuff);
    TemplateParts::CaptionButton(ui, "FreeBuffBtn", "Buff_Ad_01", 3, {0, -210})
        .onClick.Add(&dialog, &BuffUI::TouchFreeBuff);
    TemplateParts::CaptionButton(ui, "AllBuffBtn", "Buff_All_01", 3, {250, -210})
        .onClick.Add(&dialog, &BuffUI::TouchAllBuff);
    // The switch: its tick "V" sits beside the button, so the button's caption stays its own.
    engine::GameObject& automatic = engine::GameObject::Create("AutoBuff", &ui);
    automatic.GetTransform().SetLocalPosition({-120, -270, 0});
    TemplateParts::CaptionButton(automatic, "AutoBuffBtn", "Buff_Auto_01", 3, {})
        .onClick.Add(&dialog, &BuffUI::SetAutoItemBuff);
    // Hidden at first; ShowAutoItemBuffIcon finds it through kTickPath, so that path must follow
    // the object names used here.
    TemplateParts::Text(automatic, "V", MyUtil::GetLocalizeTextWithKey("Buff_AutoOn_01"), 4, {180, 0},
                        {120, 30})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {360, 270})
        .onClick.Add(&dialog, &BuffUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
