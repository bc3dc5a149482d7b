/*
 * Pays out a stage reward and shows it in a popup. SetItemCodeWithCount is the way in: it stores
 * the code and count, then picks the cash, coin or item path, which credits the user and switches
 * on the matching parts that the template built hidden. Each call pays again, so it must be made
 * once per reward.
 */
#include "stages/StageClearRewardUI.h"

#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 650;

// An unset part is skipped, so the payment and the other parts do not depend on it.
void Show(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* shown = object.Get()) shown->SetActive(true);
}

void ShowAmount(const engine::Ref<engine::Label>& label, std::int32_t count) {
  if (engine::Label* shown = label.Get()) {
    shown->GetGameObject().SetActive(true);
    shown->SetText(engine::Format::N0(count));
  }
}

}  // namespace

void StageClearRewardUI::Awake() { Show(_Effect); }

void StageClearRewardUI::SetItemCodeWithCount(std::string_view ItemCode, std::int32_t Count) {
  _ItemCode = std::string(ItemCode);
  _Count = Count;
  // The match is exact: "Cash" and "Coin" are currencies, and other text, even "cash", is taken as
  // an item code.
  if (_ItemCode == "Cash") GetCash();
  else if (_ItemCode == "Coin") GetCoin();
  else GetItem();
}

// Credits first and shows afterwards, so a missing icon or label cannot hold the payment back.
// GetCoin keeps the same order.
void StageClearRewardUI::GetCash() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddCash(_Count);
  Show(_CashIcon);
  Show(_InfoLabel);
  ShowAmount(_CashCountLabel, _Count);
}

void StageClearRewardUI::GetCoin() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddCoin(_Count);
  Show(_CoinIcon);
  Show(_InfoLabel);
  ShowAmount(_CoinCountLabel, _Count);
}

void StageClearRewardUI::GetItem() {
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(_ItemCode, MyUtil::GetMakeItemNormalRange());
  // A mailbox entry without an item would be a reward nobody can take.
  if (!item) {
    engine::Log::Error("StageClearRewardUI: the first-clear reward \"" + _ItemCode +
                       "\" is no item; nothing paid");
    // Leaves before the icon and its text are set, so the popup names no item that was not paid.
    return;
  }
  // The count travels with a single item object: a reward of 5 is one mailbox call with 5, not
  // five calls.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddItemToMessage(item, _Count);
  // The icon shows a piece of its own, never the one in the mailbox.
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemIconTarget.Get()))
    icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, MyUtil::MakeNewItemData(_ItemCode),
                                  _Count);
  if (engine::GameObject* info = _ItemInfoLabel.Get()) {
    info->SetActive(true);
    // The reference holds the object rather than its label, so the label is looked up before the
    // item's name is filled in.
    if (auto* label = info->GetComponent<engine::Label>())
      label->SetText(MyUtil::GetLocalizeTextWithKey("Get_Item_01", MyUtil::GetItemName(_ItemCode)));
  }
}

// Closing has no effect on the reward, which was credited when the code was set. The popup is
// hidden, not destroyed.
void StageClearRewardUI::TouchHide() { _gameObject().SetActive(false); }

void StageClearRewardUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("StageClearRewardUI", kPanelDepth);
    TemplateParts::Backdrop(root, 0);
    StageClearRewardUI& popup = root.AddComponent<StageClearRewardUI>();
    TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("StageClearReward_Title_01"), 2,
                        {0, 150}, {460, 60});
    engine::GameObject& effect =
        TemplateParts::Picture(root, "Effect", "Reward_Effect", 1, {360, 360}).GetGameObject();
    effect.SetActive(false);
    popup._Effect = &effect;
    // Stays active, unlike the parts below: it is an empty holder until GetItem puts an icon in
    // it.
    popup._ItemIconTarget = &engine::GameObject::Create("ItemIconTarget", &root);
    // Switches a part off and hands back its pointer, so it can be stored in the same statement. A
    // part that skipped this would show with every kind of reward.
    auto hidden = [](engine::GameObject& object) -> engine::GameObject* {
      object.SetActive(false);
      return &object;
    };
    popup._ItemInfoLabel =
        hidden(TemplateParts::Text(root, "ItemInfoLabel", "", 2, {0, -80}, {460, 40}).GetGameObject());
    popup._InfoLabel =
        hidden(TemplateParts::Text(root, "InfoLabel", MyUtil::GetLocalizeTextWithKey("Get_Reward_01"), 2,
                                   {0, -80}, {460, 40})
                   .GetGameObject());
    popup._CashIcon =
        hidden(TemplateParts::Picture(root, "CashIcon", "Cash_Icon", 2, {80, 80}).GetGameObject());
    popup._CoinIcon =
        hidden(TemplateParts::Picture(root, "CoinIcon", "Coin_Icon", 2, {80, 80}).GetGameObject());
    engine::Label& coin = TemplateParts::Text(root, "CoinCountLabel", "", 3, {0, -30}, {300, 40});
    // Shares its place with the coin count, as InfoLabel does with ItemInfoLabel. That works
    // because one reward takes one path and shows one of each pair.
    engine::Label& cash = TemplateParts::Text(root, "CashCountLabel", "", 3, {0, -30}, {300, 40});
    hidden(coin.GetGameObject());
    hidden(cash.GetGameObject());
    popup._CoinCountLabel = &coin;
    popup._CashCountLabel = &cash;
    TemplateParts::CaptionButton(root, "OkBtn", "StageClearReward_Ok_01", 3, {0, -150})
        .onClick.Add(&popup, &StageClearRewardUI::TouchHide);
    return &root;
  });
}

}  // namespace qv
