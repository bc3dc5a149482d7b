#pragma once

#include <string>
#include <string_view>

#include "engine/event/Event.h"

namespace engine {

// The advertisement networks; every caller in the game passes Primary.
enum class AdNetwork { Primary, Backup };
enum class AdOutcome { Complete, Skip, NotReady };

// Rewarded and interstitial advertisements with a local stand-in: a shown rewarded ad ends
// kStandInSeconds of real time later (through the frame loop) with the completed or skipped
// event. Tests choose per network whether ads complete, are skipped or are not ready.
// Per engine; main thread only.
class Ads {
 public:
  static constexpr std::string_view kDefaultPlacement = "rewardedVideo";
  static constexpr double kStandInSeconds = 1.0;

  static void Initialize();
  static bool IsInitialized();

  // Whether a rewarded ad is ready on the network for the default placement.
  static bool IsRewardedReady(AdNetwork network);
  // Shows one for the default placement. Shown while not ready, it ends as skipped (so nothing
  // is granted and whoever waits is told), with a warning line.
  static void ShowRewarded(AdNetwork network);
  // (network, placement)
  static Event<AdNetwork, std::string>& RewardedCompleted();
  static Event<AdNetwork, std::string>& RewardedSkipped();

  static bool IsInterstitialReady();
  static void ShowInterstitial();

  // Stand-in controls. Every network completes and the interstitial is ready by default.
  static void SetRewardedOutcome(AdNetwork network, AdOutcome outcome);
  static void SetInterstitialReady(bool ready);
  static int RewardedShown();
  static int InterstitialsShown();

  static std::string_view NetworkName(AdNetwork network);
};

}  // namespace engine
