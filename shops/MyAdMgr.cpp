/*
 * Shows rewarded and interstitial ads and turns the service's events into rewards. ShowRewardedAd
 * stores the reward action, covers the screen with the loading overlay and starts a guard routine.
 * A completion runs the action, while a skip or the guard's timeout drops it, and all three take
 * the overlay down. OKAct holds one action at a time, so a new request replaces a pending one.
 */
#include "shops/MyAdMgr.h"

#include <utility>

#include "core/AlertType.h"
#include "core/MyLoadingUI.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/StaticReset.h"

namespace qv {

namespace {
constexpr std::string_view kGuardRoutine = "IE_OverlayGuard";
const bool kResetRegistered = engine::StaticReset::Register([] { MyAdMgr::Instance.Reset(); });
}  // namespace

void MyAdMgr::Awake() {
  (void)kResetRegistered;
  Instance = this;
}

void MyAdMgr::OnEnable() {
  // Removed first, so enabling again never subscribes twice.
  engine::Ads::RewardedCompleted().Remove(this, &MyAdMgr::RewardedAdCompletedHandler);
  engine::Ads::RewardedSkipped().Remove(this, &MyAdMgr::RewardedAdSkippedHandler);
  engine::Ads::RewardedCompleted().Add(this, &MyAdMgr::RewardedAdCompletedHandler);
  engine::Ads::RewardedSkipped().Add(this, &MyAdMgr::RewardedAdSkippedHandler);
}

void MyAdMgr::OnDestroy() {
  engine::Ads::RewardedCompleted().Remove(this, &MyAdMgr::RewardedAdCompletedHandler);
  engine::Ads::RewardedSkipped().Remove(this, &MyAdMgr::RewardedAdSkippedHandler);
  if (Instance.Get() == this) Instance.Reset();
}

void MyAdMgr::ShowRewardedAd(engine::AdNetwork Network, std::function<void()> Act) {
  OKAct = std::move(Act);
  engine::AdNetwork chosen = Network;
  // A network that is not ready gives way to Primary when that one is ready. With neither ready
  // the action is dropped and the player sees an alert, before any overlay is raised.
  if (!engine::Ads::IsRewardedReady(Network)) {
    if (Network == engine::AdNetwork::Primary || !engine::Ads::IsRewardedReady(engine::AdNetwork::Primary)) {
      OKAct = nullptr;
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoAds_01");
      return;
    }
    chosen = engine::AdNetwork::Primary;
  }
  SimpleScript::MakeObjectWithParent(MyLoadingUI::kAdPath, MyUtil::GetMainUI());
  RestartRoutine(std::string(kGuardRoutine), IE_OverlayGuard());
  engine::Ads::ShowRewarded(chosen);
}

void MyAdMgr::RewardedAdCompletedHandler(engine::AdNetwork /*network*/, std::string /*location*/) {
  StopRoutine(kGuardRoutine);
  // Moved to a local and cleared before the call, because a moved-from std::function has no
  // guaranteed state and the action itself may store a new one.
  std::function<void()> act = std::move(OKAct);
  OKAct = nullptr;
  if (act) act();
  RemoveOverlay();
}

void MyAdMgr::RewardedAdSkippedHandler(engine::AdNetwork /*network*/, std::string /*location*/) {
  StopRoutine(kGuardRoutine);
  OKAct = nullptr;
  RemoveOverlay();
}

void MyAdMgr::RemoveOverlay() {
  if (MyLoadingUI* overlay = MyLoadingUI::Instance.Get()) overlay->DestroyUI();
  MyLoadingUI::Instance.Reset();
}

engine::Routine MyAdMgr::IE_OverlayGuard() {
  co_await engine::WaitSecondsRealtime(kOverlaySeconds);
  if (!MyLoadingUI::Instance) co_return;
  engine::Log::Warning(
      "MyAdMgr: the advertisement never ended; the overlay is removed and nothing is granted");
  // A completion that arrives after this finds no action and grants nothing.
  OKAct = nullptr;
  RemoveOverlay();
}

void MyAdMgr::ShowInterstitialAd() {
  if (SimpleScript::CheckActionTime(kInterstitialKey, kInterstitialMinutes) > 0) return;
  ShowInterstitialNow();
}

void MyAdMgr::MustShowInterstitialAd() { ShowInterstitialNow(); }

void MyAdMgr::ShowInterstitialNow() {
  if (!engine::Ads::IsInterstitialReady()) return;
  // Stamped only once an ad is ready, so a failed attempt does not use up the interval. A forced
  // ad is stamped too and so delays the next ordinary one.
  SimpleScript::SaveActionTime(kInterstitialKey);
  engine::Ads::ShowInterstitial();
}

void MyAdMgr::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("MyAdMgr");
    root.AddComponent<MyAdMgr>();
    return &root;
  });
}

}  // namespace qv
