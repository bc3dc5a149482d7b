/*
 * Plays out advertisements on the engine's clock. Showing a rewarded ad queues an entry with its
 * result and due time, and the input hook later takes it out and raises the completed or skipped
 * event. An interstitial raises no event and is only counted. The state is a service of the
 * current engine, so outcomes, counts and listeners are separate for each engine.
 */
#include "engine/platform/Ads.h"

#include <array>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

// Per-engine state; its input hook ends shown ads once their time has come.
class AdsService {
 public:
  explicit AdsService(Engine& engine) : engine_(engine) {
    hook_ = engine.AddInputHook([this] { EndDueAds(); });
  }
  ~AdsService() = default;
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  struct Showing {
    AdNetwork network;
    bool complete;
    double due;
  };

  // Due ads are moved out of showing before any event is raised: a handler may call ShowRewarded,
  // which appends to showing and would invalidate the iterator. Ads due together end in the order
  // they were shown.
  void EndDueAds() {
    double now = engine_.GetClock().Now();
    std::vector<Showing> due;
    for (auto it = showing.begin(); it != showing.end();) {
      if (it->due <= now) {
        due.push_back(*it);
        it = showing.erase(it);
      } else {
        ++it;
      }
    }
    for (const Showing& ad : due) {
      Log::Info(std::string("Ads: rewarded ad ") + (ad.complete ? "completed" : "skipped") + " on " +
                std::string(Ads::NetworkName(ad.network)));
      (ad.complete ? completed : skipped).Raise(ad.network, std::string(Ads::kDefaultPlacement));
    }
  }

  Engine& engine_;
  Engine::HookId hook_ = 0;
  bool initialized = false;
  std::array<AdOutcome, 2> outcomes{AdOutcome::Complete, AdOutcome::Complete};
  bool interstitialReady = true;
  int rewardedShown = 0;
  int interstitialsShown = 0;
  std::vector<Showing> showing;
  Event<AdNetwork, std::string> completed;
  Event<AdNetwork, std::string> skipped;
};

AdsService& Service() { return Engine::Current().Service<AdsService>(); }

// The enum value is the index, Primary 0 and Backup 1, so a further network needs a larger
// outcomes array.
AdOutcome& OutcomeOf(AdNetwork network) { return Service().outcomes[static_cast<std::size_t>(network)]; }

}  // namespace

void Ads::Initialize() {
  if (Service().initialized) return;
  Service().initialized = true;
  Log::Info("Ads: initialised (local stand-in)");
}

bool Ads::IsInitialized() { return Service().initialized; }

bool Ads::IsRewardedReady(AdNetwork network) { return OutcomeOf(network) != AdOutcome::NotReady; }

void Ads::ShowRewarded(AdNetwork network) {
  AdsService& service = Service();
  bool ready = IsRewardedReady(network);
  if (!ready)
    Log::Warning("Ads: rewarded ad shown on " + std::string(NetworkName(network)) + " while none was ready");
  // Counts every call, also one made while no ad was ready.
  ++service.rewardedShown;
  // The result is fixed now, so a later SetRewardedOutcome does not change an ad already showing.
  // Shown at 10.0, the ad is due at 11.0 and ends on the first hook run at or after that time.
  service.showing.push_back({network, ready && OutcomeOf(network) == AdOutcome::Complete,
                             service.engine_.GetClock().Now() + kStandInSeconds});
}

Event<AdNetwork, std::string>& Ads::RewardedCompleted() { return Service().completed; }
Event<AdNetwork, std::string>& Ads::RewardedSkipped() { return Service().skipped; }

bool Ads::IsInterstitialReady() { return Service().interstitialReady; }

void Ads::ShowInterstitial() {
  // Unlike a rewarded ad, an interstitial that is not ready is refused and not counted. Showing
  // one leaves the ready flag as it was.
  if (!Service().interstitialReady) {
    Log::Warning("Ads: interstitial shown while none was ready");
    return;
  }
  ++Service().interstitialsShown;
  Log::Info("Ads: interstitial shown");
}

void Ads::SetRewardedOutcome(AdNetwork network, AdOutcome outcome) { OutcomeOf(network) = outcome; }
void Ads::SetInterstitialReady(bool ready) { Service().interstitialReady = ready; }
int Ads::RewardedShown() { return Service().rewardedShown; }
int Ads::InterstitialsShown() { return Service().interstitialsShown; }

std::string_view Ads::NetworkName(AdNetwork network) {
  return network == AdNetwork::Primary ? "Primary" : "Backup";
}

}  // namespace engine
