/*
 * Fills one mailbox row from its entry and carries out the claim on it. SetMessageData shows the
 * item or, when the item has no table row, erases the entry from the mailbox and puts up the error
 * mark. A claim runs through Claimable, ClaimIntoInventory, RemoveEntry and the screen's
 * AfterChange, then saves. The row shares its MessageData with the user's message list, so a count
 * lowered here is lowered in the mailbox too.
 */
#include "meta/MessageSlot.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "meta/MessageIcon.h"
#include "meta/MessageUI.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {
constexpr int kRowDepth = 30;

void Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

// Decides how ClaimIntoInventory adds an item: these three types piece by piece, the others in one
// call with the full count.
bool IsEquipment(std::string_view code) {
  const MyItemType type = MyUtil::GetItemTypeWithItemCode(code);
  return type == MyItemType::Weapon || type == MyItemType::Shield || type == MyItemType::Accessori;
}
}  // namespace

// The item table must be loaded before this is called.
bool MessageSlot::CheckItemInDB(std::string_view ItemCode) {
  return TableRegistry::_Item_DB->FindRow(ItemCode) != nullptr;
}

MessageUI* MessageSlot::Screen() const { return GetComponentInParent<MessageUI>(true); }

bool MessageSlot::HasError() const {
  const engine::GameObject* err = _Err.Get();
  return err != nullptr && err->ActiveSelf();
}

// Coin and Cash entries are not claimable, nor is a row with the error mark, whose entry has
// already left the mailbox.
bool MessageSlot::Claimable() const {
  return _MyMessageData && _MyMessageData->_Type == MessageDataType::Item && !HasError();
}

void MessageSlot::SetMessageData(std::shared_ptr<MessageData> MessageData) {
  if (engine::GameObject* button = _GetBtn.Get()) button->SetActive(true);
  _MyMessageData = std::move(MessageData);
  if (!_MyMessageData) return;
  const std::shared_ptr<ItemData>& item = _MyMessageData->_ItemData;
  if (item && CheckItemInDB(item->_ItemCode)) {
    if (_MyMessageData->_Type != MessageDataType::Item) return;
    if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
      icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, item, _MyMessageData->_Count);
      icon->HideBuffSprite();
    }
    if (engine::Label* label = _Text.Get()) label->SetText(MyUtil::GetItemName(*item));
    return;
  }
  // Never receivable: out of the mailbox at once, the row marked.
  engine::Log::Warning("MessageSlot: mail of " + (item ? item->_ItemCode : std::string("no item")) +
                       " has no item row; removed");
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    auto& list = owner->_QVUserData._MessageList;
    // Matches by pointer, so another entry with an equal item stays. BuildList loops over its own
    // copy of the list, which this erase does not disturb.
    std::erase(list, _MyMessageData);
  }
  if (MessageIcon* badge = MessageIcon::Singleton.Get()) badge->ReloadMessageCount();
  if (engine::GameObject* err = _Err.Get()) err->SetActive(true);
}

// The count falls with each piece that goes in, so after a false result the entry holds just what
// is still owed and can be claimed again.
bool MessageSlot::ClaimIntoInventory(MessageData& entry) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || !entry._ItemData) return false;
  if (!IsEquipment(entry._ItemData->_ItemCode)) {
    if (!owner->AddItemToInventory(entry._ItemData, entry._Count)) return false;
    entry._Count = 0;
    return true;
  }
  // With a count of 3 and room for two, the original item and the first clone go in; the third add
  // is refused, _Count stays at 1 and the result is false.
  while (entry._Count > 0) {
    std::shared_ptr<ItemData> piece = entry._ItemData;
    // The rest stay with a copy of their own, never with the object the inventory now holds.
    if (entry._Count > 1) entry._ItemData = piece->Clone();
    if (!owner->AddItemToInventory(piece, 1)) {
      // Gives the refused piece back to the entry; a clone made in this pass is dropped.
      entry._ItemData = piece;
      return false;
    }
    --entry._Count;
  }
  return true;
}

// The row is hidden, not destroyed, and keeps _MyMessageData, so callers may go on using the slot;
// AllGetMessage skips inactive rows.
void MessageSlot::RemoveEntry() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) std::erase(owner->_QVUserData._MessageList, _MyMessageData);
  GetGameObject().SetActive(false);
}

void MessageSlot::TouchGetBtn() {
  if (!Claimable()) return;
  MessageUI* screen = Screen();
  if (_MyMessageData->_Count <= 0) {
    // The add path refuses empty entries; they are dropped, not reported as a full inventory.
    RemoveEntry();
    if (screen != nullptr) screen->AfterChange();
    Save();
    return;
  }
  const std::int32_t before = _MyMessageData->_Count;
  if (!ClaimIntoInventory(*_MyMessageData)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "MessageErr_01");
    // Equipment pieces that did go in are kept with the smaller entry.
    if (_MyMessageData->_Count != before) Save();
    return;
  }
  MessageUI::MakeEffect(MessageUI::kClaimOneEffectPath);
  RemoveEntry();
  // Has to follow RemoveEntry: the grid layout, the empty marker and the badge are all worked out
  // from what is left.
  if (screen != nullptr) screen->AfterChange();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(MessageUI::kClaimSound);
  // Comes last, when the item is in the inventory and the entry is out of the list, so one save
  // covers both changes.
  Save();
}

void MessageSlot::TouchItemInfo() {
  if (!_MyMessageData || !_MyMessageData->_ItemData || HasError()) return;
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (ItemInfoUI* info = popup ? popup->GetComponent<ItemInfoUI>() : nullptr)
    info->SetItemData(_MyMessageData->_ItemData);
}

void MessageSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("MessageSlot");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("MessageSlot_BG");
    face.SetDepth(kRowDepth);
    face.SetSize({560, 100});
    auto& slot = root.AddComponent<MessageSlot>();
    engine::Button& info =
        TemplateParts::CaptionButton(root, "ItemBtn", "Message_Info_01", kRowDepth + 1, {-220, 0});
    info.onClick.Add(&slot, &MessageSlot::TouchItemInfo);
    // A child of the item button, so the icon that SetMessageData makes sits on the button that
    // opens the item's info.
    engine::GameObject& pos = engine::GameObject::Create("ItemPos", &info.GetGameObject());
    slot._ItemPos = &pos;
    slot._Text = &TemplateParts::Text(root, "Text", "", kRowDepth + 1, {-20, 0}, {260, 40});
    engine::Button& get =
        TemplateParts::CaptionButton(root, "GetBtn", "Message_Get_01", kRowDepth + 1, {200, 0});
    get.onClick.Add(&slot, &MessageSlot::TouchGetBtn);
    slot._GetBtn = &get.GetGameObject();
    engine::GameObject& err =
        TemplateParts::Text(root, "Err", MyUtil::GetLocalizeTextWithKey("Message_Err_01"), kRowDepth + 2,
                            {200, 0}, {160, 40})
            .GetGameObject();
    // Must start hidden, because HasError reads this active state as its flag and a row showing it
    // cannot be claimed. It shares the claim button's position, one depth higher.
    err.SetActive(false);
    slot._Err = &err;
    return &root;
  });
}

}  // namespace qv
