/*
 * Runs the workshop hub as one shared instance that Awake publishes in Singleton and OnDestroy
 * withdraws. Register hands MyUtil and MainBtn small callbacks that look the hub up each time they
 * are called, so they hold no pointer to a hub that may be gone. Start secures a pending recipe
 * first, then loads the top info and starts the music. The touch handlers pick a random numbered
 * key and pass its localised text to a speech bubble.
 */
#include "items/BlackSmithUI.h"

#include <optional>

#include "core/MainBtn.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Format.h"
#include "engine/ui/TweenPosition.h"
#include "items/MakeItemData.h"
#include "stages/TalkUI.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { BlackSmithUI::Singleton.Reset(); });

BlackSmithUI* Live() { return BlackSmithUI::Singleton.Get(); }

// "Key_" followed by a uniform number of two digits from 1 to count.
std::string NumberedKey(std::string_view key, int count) {
  return std::string(key) + engine::Format::Digits(engine::Random::RangeInclusive(1, count), 2);
}
}  // namespace

void BlackSmithUI::Register() {
  (void)kResetRegistered;
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::BlackSmithUI, []() -> std::optional<engine::GameObject*> {
    // A live hub answers with _MainUI even when that is null; nullopt means that there is no hub
    // at all.
    if (BlackSmithUI* hub = Live()) return hub->_MainUI.Get();
    return std::nullopt;
  });
  MainBtn::GetHooks().resetPositionBGCam = [] {
    if (BlackSmithUI* hub = Live()) hub->ResetPositionBGCam();
  };
}

void BlackSmithUI::Awake() { Singleton = this; }

void BlackSmithUI::OnDestroy() {
  // If a newer hub has already run Awake, Singleton points to that one and must survive the old
  // one's destruction.
  if (Singleton.Get() == this) Singleton.Reset();
}

void BlackSmithUI::Start() {
  CheckMakeItemData();
  if (UserMgr::Singleton) UserMgr::LoadTopInfo();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlayMusic(kMusic);
}

void BlackSmithUI::NpcTalkStart(std::string_view Text) {
  if (TalkUI* talk = _NpcTalk.Get()) talk->SetText(MyUtil::GetLocalizeTextWithKey(Text));
}

void BlackSmithUI::ResetPositionBGCam() {
  engine::GameObject* camera = _BGCam.Get();
  if (camera == nullptr) return;
  auto* tween = camera->GetComponent<engine::TweenPosition>();
  if (tween == nullptr) {
    engine::Log::Warning("BlackSmithUI: the background camera has no position tween");
    return;
  }
  // Starting from the present position keeps the camera from jumping when it is called back in the
  // middle of a slide.
  tween->from = camera->GetTransform().LocalPosition();
  tween->to = {0, 0, 0};
  tween->ResetToBeginning();
  tween->PlayForward();
}

void BlackSmithUI::TouchPot() {
  if (TalkUI* talk = _PotTalk.Get())
    talk->SetText(MyUtil::GetLocalizeTextWithKey(NumberedKey("Pot_Touch_Talk_", 9)));
}

void BlackSmithUI::TouchBlackSmith() { NpcTalkStart(NumberedKey("BlackSmith_Touch_Talk_", 3)); }

void BlackSmithUI::CheckMakeItemData() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) {
    engine::Log::Error("BlackSmithUI: no record owner, so no recipe can be checked");
    return;
  }
  MakeItemData& recipe = owner->_QVUserData._MyBlackSmith._MakeItemData;
  // An empty result code marks "no recipe pending". An existing recipe is kept, so reopening the
  // workshop does not replace it; a new one goes through the reference into the user record and is
  // saved at once.
  if (!recipe._ResultItemCode.empty()) return;
  recipe = MyUtil::GetNewMakeItemDataForBlackSmith();
  owner->SaveUserData();
}

}  // namespace qv
