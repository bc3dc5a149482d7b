/*
 * Takes a lobby box from cool-down to reward and back. IE_CheckTime polls the box's counter in
 * UserMgr until it reaches the configured limit, then activates _OnEffect, whose active state
 * TouchBox reads as permission to show an ad. The ad's callback runs one of two static reward
 * methods, which pay and save through UserMgr. Both end in AfterReward, which clears the counter
 * and restarts the countdown. The counter is only read and reset here, not advanced.
 */
#include "shops/AdGiftBox.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Ads.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "items/GetItemUI.h"
#include "shops/MyAdMgr.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

// Upper bound for _Index, checked before it is used on the owner's counters; it matches the two
// boxes RegisterTemplates builds.
constexpr int kBoxCount = 2;

// Null when the popup cannot be made or lacks its component. The callers then skip only the
// display, since the reward is already granted and saved.
GetItemUI* OpenRewardPopup() {
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(GetItemUI::kPath, MyUtil::GetMainUI());
  return popup ? popup->GetComponent<GetItemUI>() : nullptr;
}

void BuildBox(engine::GameObject& parent, int index, std::string_view captionKey, float x) {
  engine::Button& button =
      TemplateParts::CaptionButton(parent, "AdGiftBox_" + std::to_string(index), captionKey, 1, {x, 0});
  engine::GameObject& object = button.GetGameObject();
  auto& box = object.AddComponent<AdGiftBox>();
  box._Index = index;
  engine::Label& time = TemplateParts::Text(object, "Time", "", 2, {0, -50}, {160, 36});
  box._TimeLabel = &time;
  box._TimeObj = &time.GetGameObject();
  engine::GameObject& ready =
      TemplateParts::Text(object, "OnEffect", MyUtil::GetLocalizeTextWithKey("AdBox_Ready_01"), 2, {0, 50},
                          {160, 36})
          .GetGameObject();
  // Starts hidden, so touches are refused until the countdown shows it.
  ready.SetActive(false);
  box._OnEffect = &ready;
  button.onClick.Add(&box, &AdGiftBox::TouchBox);
}

}  // namespace

void AdGiftBox::Awake() {
  if (engine::Label* label = _TimeLabel.Get()) _TimeObj = &label->GetGameObject();
}

// Started under the name kCountdown, the same name AfterReward uses to restart it.
void AdGiftBox::Start() { StartRoutine(std::string(kCountdown), IE_CheckTime()); }

engine::Routine AdGiftBox::IE_CheckTime() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // The index is used on two lists, the configured limits and the owner's counters, so both bounds
  // are tested. On failure the routine ends and the box does not light up.
  if (!config || _Index < 0 || _Index >= kBoxCount ||
      static_cast<std::size_t>(_Index) >= config->_UnityAdsTime.size()) {
    engine::Log::Error("AdGiftBox: no configured cool-down for box " + std::to_string(_Index));
    co_return;
  }
  const int limit = config->_UnityAdsTime[static_cast<std::size_t>(_Index)];
  while (true) {
    // Looked up again on each pass, because the owner may disappear during the wait.
    UserMgr* owner = UserMgr::Singleton.Get();
    if (!owner) co_return;
    const int counter = owner->_UnityAdsTime[static_cast<std::size_t>(_Index)];
    // The counter runs up towards the limit and the label shows what remains: with a limit of 300
    // and a counter of 120 it shows 180 as a time.
    if (engine::Label* label = _TimeLabel.Get()) label->SetText(SimpleScript::ConvertToTime(limit - counter));
    if (counter >= limit) {
      if (engine::GameObject* effect = _OnEffect.Get()) effect->SetActive(true);
      if (engine::GameObject* time = _TimeObj.Get()) time->SetActive(false);
      co_return;
    }
    co_await engine::WaitSecondsRealtime(1.0f);
  }
}

void AdGiftBox::TouchBox() {
  engine::GameObject* effect = _OnEffect.Get();
  if (!effect || !effect->ActiveSelf()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_UnityAds_01");
    return;
  }
  MyAdMgr* ads = MyAdMgr::Instance.Get();
  if (!ads) {
    engine::Log::Error("AdGiftBox: there is no advertisement manager");
    return;
  }
  // The callback holds a Ref instead of a raw this, so it can tell later whether the box still
  // exists.
  engine::Ref<AdGiftBox> self = this;
  if (_Index == 0) ads->ShowRewardedAd(engine::AdNetwork::Primary, [self] { GiveItemReward(self); });
  else ads->ShowRewardedAd(engine::AdNetwork::Primary, [self] { GiveCashReward(self); });
}

void AdGiftBox::GiveItemReward(engine::Ref<AdGiftBox> box) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(kPool, 1);
  // A drawn entry reads code(count): "Item_01(3)" is cut into the code "Item_01" and the count
  // text "3".
  const std::size_t open = drawn.empty() ? std::string::npos : drawn[0].find('(');
  // Covers an empty draw, an entry without a bracket and an entry without a code. Returning here
  // skips AfterReward, so the counter stays full and the box stays ready.
  if (open == std::string::npos || open == 0) {
    engine::Log::Warning("AdGiftBox: the pool \"" + std::string(kPool) +
                         "\" gave no reward; nothing is granted");
    return;
  }
  const std::string code = drawn[0].substr(0, open);
  std::string countText = drawn[0].substr(open + 1);
  if (!countText.empty() && countText.back() == ')') countText.pop_back();
  const int count = SimpleScript::RangeConvertToInt(countText);
  if (count <= 0) {
    engine::Log::Warning("AdGiftBox: the reward \"" + drawn[0] + "\" has no count; nothing is granted");
    return;
  }
  std::shared_ptr<ItemData> item = owner->AddItemToMessage(code, count);
  owner->SaveUserData();
  if (GetItemUI* popup = OpenRewardPopup()) popup->SetItemData(item, count);
  AfterReward(0, box);
}

void AdGiftBox::GiveCashReward(engine::Ref<AdGiftBox> box) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  // The upper bound is exclusive, so this gives 1 or 2.
  const int cash = engine::Random::Range(1, 3);
  owner->AddCash(cash);
  owner->SaveUserData();
  if (GetItemUI* popup = OpenRewardPopup()) popup->SetCashAndCoin("Cash", cash);
  AfterReward(1, box);
}

// The index is passed separately because the box may be gone. The counter is reset before that is
// checked, so the cool-down begins again either way.
void AdGiftBox::AfterReward(int index, engine::Ref<AdGiftBox> box) {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->_UnityAdsTime[static_cast<std::size_t>(index)] = 0;
  AdGiftBox* self = box.Get();
  if (!self) return;
  // Hiding the effect makes TouchBox refuse at once. The countdown is restarted only after the
  // counter is zero; with the old value it would find the limit reached and light the box again
  // immediately.
  if (engine::GameObject* effect = self->_OnEffect.Get()) effect->SetActive(false);
  if (engine::GameObject* time = self->_TimeObj.Get()) time->SetActive(true);
  self->RestartRoutine(std::string(kCountdown), self->IE_CheckTime());
}

void AdGiftBox::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("UnityAdsBox_Type_A");
    root.AddComponent<SetWorldPostionToUIScreenScript>();
    BuildBox(root, 0, "AdBox_Item_01", -110.0f);
    BuildBox(root, 1, "AdBox_Cash_01", 110.0f);
    return &root;
  });
}

}  // namespace qv
