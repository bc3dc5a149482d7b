#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/platform/Ads.h"
#include "engine/routine/Routine.h"

namespace qv {

// The one gateway to the advertisement service: rewarded ads run their reward action once
// watched to the end; interstitials are held to one per ten minutes.
class MyAdMgr : public engine::Component {
 public:
  static constexpr std::string_view kPath = "MyAdMgr";
  static constexpr std::string_view kInterstitialKey = "InterstitialAd";
  static constexpr int kInterstitialMinutes = 10;
  // A shown ad that the service never ends must not cover the screen for ever.
  static constexpr float kOverlaySeconds = 60.0f;

  // The pending reward; taken out before it runs, so one completion grants once.
  std::function<void()> OKAct;
  static inline engine::Ref<MyAdMgr> Instance;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void ShowRewardedAd(engine::AdNetwork Network, std::function<void()> Act);
  void ShowInterstitialAd();
  void MustShowInterstitialAd();

  void RewardedAdCompletedHandler(engine::AdNetwork network, std::string location);
  void RewardedAdSkippedHandler(engine::AdNetwork network, std::string location);

  static void RegisterTemplates();

 private:
  static void RemoveOverlay();
  void ShowInterstitialNow();
  engine::Routine IE_OverlayGuard();
};

}  // namespace qv
