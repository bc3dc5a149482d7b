/*
 * Draws gacha items, delivers them to the user and plays the timed show. DrawItems only makes the
 * items, so the caller can charge for them before passing them to StartGacha, which mails and
 * saves them at once and fills the outlet. IE_Show runs alongside and hands the same list to the
 * result screen at the end. Other classes reach the controller through Singleton, which is set in
 * Awake.
 */
#include "shops/GachaMainUI.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "battle/Player.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Grid.h"
#include "engine/ui/TweenPosition.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "shops/GachaEvent.h"
#include "shops/GachaResultUI.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { GachaMainUI::Singleton.Reset(); });

// A crystal of the highest grade: the code's part after the first "_" leaves 3 by 4.
bool TopCrystal(const std::string& code) {
  // The whole rest of the code must be a number: "Crystal_007" gives 7, which leaves 3 and passes,
  // "Crystal_008" leaves 0, and "Crystal_7a" is refused because parsing stops early.
  const std::size_t under = code.find('_');
  if (under == std::string::npos) return false;
  long long number = 0;
  const char* begin = code.data() + under + 1;
  const char* end = code.data() + code.size();
  const auto [stop, error] = std::from_chars(begin, end, number);
  return error == std::errc() && stop == end && number % 4 == 3;
}

}  // namespace

// A v of 49 gives 0.5, and 100 would give 1.01 and is held to 1.
float GachaMainUI::PaidFactor(float v) { return std::clamp((v + 1.0f) * 0.01f, 0.0f, 1.0f); }

float GachaMainUI::BonusFactor(float v) { return std::clamp(v * 0.01f, 0.0f, 1.0f); }

void GachaMainUI::Register() {
  (void)kResetRegistered;
  // The controller is looked up at each call, and an empty optional says that there is none, as
  // distinct from a controller whose _MainUI is null.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::GachaMainUI, []() -> std::optional<engine::GameObject*> {
    if (GachaMainUI* controller = Singleton.Get()) return controller->_MainUI.Get();
    return std::nullopt;
  });
}

void GachaMainUI::Awake() { Singleton = this; }

void GachaMainUI::Start() {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlayMusic(kMusic);
}

void GachaMainUI::OnDestroy() {
  // Clears the reference only if it still points here, so a controller that has since taken over
  // in Awake is not lost.
  if (Singleton.Get() == this) Singleton.Reset();
}

std::vector<std::shared_ptr<ItemData>> GachaMainUI::DrawItems(int count) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (config == nullptr || count < 1) return {};
  const std::vector<std::string> codes = MyUtil::RunMyGacha(kPool, count);
  // The draw is all or nothing: a short result, or one code below that makes no item, returns an
  // empty list that the menu takes as a reason not to charge.
  if (codes.size() != static_cast<std::size_t>(count)) {
    engine::Log::Error("GachaMainUI: the pool " + std::string(kPool) + " gave " +
                       std::to_string(codes.size()) + " of " + std::to_string(count) +
                       " items; the draw is refused and nothing is charged");
    return {};
  }
  std::vector<std::shared_ptr<ItemData>> items;
  for (const std::string& code : codes) {
    // Rolled anew for each item, so the items of one draw can differ in quality.
    const float v = SimpleScript::RangeConvertToValue(config->_GachaEquipment_Range);
    std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(code, PaidFactor(v));
    if (!item) {
      engine::Log::Error("GachaMainUI: the drawn code \"" + code +
                         "\" makes no item; the draw is refused and nothing is charged");
      return {};
    }
    // Crystals keep the blessing they were made with; everything else comes fully blessed.
    if (code.find("Crystal") == std::string::npos) item->_BuffPoint = config->_MaxBuffCount;
    items.push_back(std::move(item));
  }
  return items;
}

void GachaMainUI::StartGacha(std::vector<std::shared_ptr<ItemData>> items) {
  // The show may start before the list below is filled, because IE_Show reads the list only after
  // both of its waits.
  RestartRoutine("IE_Show", IE_Show());
  _GachaBaseCode = std::string(kPool);
  _Final_ItemDataList = std::move(items);
  UserMgr* owner = UserMgr::Singleton.Get();
  for (const std::shared_ptr<ItemData>& item : _Final_ItemDataList) {
    // Either a level of 4 or more or a top crystal turns on the bright light; one such item is
    // enough, and the light stays until IE_Show resets it.
    if (item->_Level >= 4) SetLight(2);
    if (item->_ItemCode.find("Crystal") != std::string::npos && TopCrystal(item->_ItemCode)) SetLight(2);
    if (owner != nullptr) owner->AddItemToMessage(item, 1);
  }
  if (owner != nullptr) owner->SaveUserData();

  engine::GameObject* outlet = _ItemGridInHole.Get();
  if (outlet == nullptr) return;
  // Icons of the previous draw are cleared before the new ones are added.
  engine::DestroyChildren(outlet);
  for (const std::shared_ptr<ItemData>& item : _Final_ItemDataList) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemIcon::kPath, outlet);
    if (ItemIcon* icon = made ? made->GetComponent<ItemIcon>() : nullptr) {
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, item);
      icon->HideUnique();
      icon->HideItemBackGround();
      icon->HideAdditivePassiveIcon();
      icon->HideBuffSprite();
    }
  }
  if (auto* grid = outlet->GetComponent<engine::Grid>()) grid->Reposition();
}

engine::Routine GachaMainUI::IE_Show() {
  HideMainBtn();
  if (engine::GameObject* machine = _GachaObj.Get())
    if (auto* animator = machine->GetComponent<engine::Animator>()) animator->Play("Start");
  co_await engine::WaitSeconds(kMachineSeconds);
  if (engine::GameObject* outlet = _ItemGridInHole.Get()) {
    // The tween is rewound first so that the icons slide out from the start on a repeated draw
    // too.
    if (auto* tween = outlet->GetComponent<engine::TweenPosition>()) {
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  }
  co_await engine::WaitSeconds(kOutletSeconds);
  UnHideMainBtn();
  if (engine::GameObject* machine = _GachaObj.Get())
    if (auto* animator = machine->GetComponent<engine::Animator>()) animator->Play("None");
  // Undoes the astonished faces and the bright light before the result screen appears, leaving the
  // scene ready for the next draw.
  ChangeFace(MyFaceState::Normal);
  SetLight(1);
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(kResultPath, _MainUI.Get());
  if (GachaResultUI* result = made ? made->GetComponent<GachaResultUI>() : nullptr) {
    // The list must be set before ShowItemList is called. Copying it copies shared pointers, so
    // the result screen refers to the same item objects.
    result->_ItemDataList = _Final_ItemDataList;
    result->ShowItemList();
  }
  SimpleScript::MakeObjectWithParent(kEffectPath, _MainUI.Get());
}

void GachaMainUI::SetLight(int level) {
  engine::GameObject* machine = _GachaObj.Get();
  // The lights belong to the GachaEvent on the machine; without a machine or that component the
  // call does nothing.
  if (GachaEvent* events = machine ? machine->GetComponent<GachaEvent>() : nullptr) events->SetLight(level);
}

void GachaMainUI::ChangeFace(MyFaceState face) {
  engine::GameObject* stands = _CharList.Get();
  if (stands == nullptr) return;
  for (Player* player : stands->GetComponentsInChildren<Player>()) player->SetFace(face);
}

void GachaMainUI::HideMainBtn() {
  if (engine::GameObject* bar = _MainBtn.Get()) bar->SetActive(false);
}

void GachaMainUI::UnHideMainBtn() {
  if (engine::GameObject* bar = _MainBtn.Get()) bar->SetActive(true);
}

}  // namespace qv
