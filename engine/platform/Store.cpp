/*
 * Simulates a shop's purchases on the engine's frame loop. Buy decides the outcome and queues the
 * purchase with a due time; the input hook later moves it out of the queue, adds a completed one
 * to the owed list and raises the matching event. Consume then takes it off that list. The state
 * sits in a StoreService reached through the current engine.
 */
#include "engine/platform/Store.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

// Per-engine state; its input hook ends purchases once their time has come.
class StoreService {
 public:
  explicit StoreService(Engine& engine) : engine_(engine) {
    engine.AddInputHook([this] { EndDuePurchases(); });
  }
  // The hook holds this, so a copy would leave it working on the original.
  StoreService(const StoreService&) = delete;
  StoreService& operator=(const StoreService&) = delete;

  struct Purchase {
    std::string productId;
    bool complete = false;
    std::string why;
    double due = 0.0;
  };

  void EndDuePurchases() {
    const double now = engine_.GetClock().Now();
    // Due purchases are moved out first, since a listener that calls Buy adds to running and would
    // upset a loop over it.
    std::vector<Purchase> due;
    for (auto it = running.begin(); it != running.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = running.erase(it);
      } else {
        ++it;
      }
    }
    for (Purchase& purchase : due) {
      if (purchase.complete) {
        Log::Info("Store: purchase of " + purchase.productId + " completed");
        // Owed before the event, so a listener can consume it at once.
        owed.push_back(purchase.productId);
        completed.Raise(purchase.productId);
      } else {
        Log::Warning("Store: purchase of " + purchase.productId + " failed: " + purchase.why);
        failed.Raise(purchase.productId, purchase.why);
      }
    }
  }

  Engine& engine_;
  StoreOutcome outcome = StoreOutcome::Complete;
  int started = 0;
  std::vector<Purchase> running;
  std::vector<std::string> owed;
  Event<std::string> completed;
  Event<std::string, std::string> failed;
};

StoreService& Service() { return Engine::Current().Service<StoreService>(); }

}  // namespace

void Store::Buy(std::string productId) {
  StoreService& service = Service();
  ++service.started;
  StoreService::Purchase purchase;
  purchase.due = service.engine_.GetClock().Now();
  if (productId.empty()) {
    purchase.why = "no product id";
  } else {
    // The outcome is fixed here; a later SetOutcome does not touch purchases already running.
    purchase.complete = service.outcome == StoreOutcome::Complete;
    if (!purchase.complete) purchase.why = "the store declined the payment";
    // Bought at 10.0, it is due at 11.0. An empty id is due at once but still waits for the next
    // hook run.
    purchase.due += kStandInSeconds;
  }
  purchase.productId = std::move(productId);
  service.running.push_back(std::move(purchase));
}

Event<std::string>& Store::PurchaseCompleted() { return Service().completed; }
Event<std::string, std::string>& Store::PurchaseFailed() { return Service().failed; }

bool Store::Consume(std::string_view productId) {
  std::vector<std::string>& owed = Service().owed;
  const auto found = std::find(owed.begin(), owed.end(), productId);
  if (found == owed.end()) return false;
  // One entry goes, the oldest: from a, b, a, consuming a leaves b, a.
  owed.erase(found);
  return true;
}

std::vector<std::string> Store::Unconsumed() { return Service().owed; }
int Store::Pending() { return static_cast<int>(Service().running.size()); }
void Store::SetOutcome(StoreOutcome outcome) { Service().outcome = outcome; }
int Store::PurchasesStarted() { return Service().started; }

}  // namespace engine
