#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

enum class StoreOutcome { Complete, Fail };

// In-app purchases of store products by product id, with a local stand-in: a purchase ends
// kStandInSeconds of real time later (through the frame loop) with the completed or failed
// event. A completed purchase stays owed until someone consumes it, so a grant whose screen
// closed meanwhile is still given when the next one opens; consuming answers true once per
// purchase, so two listeners never grant one payment twice. Tests choose the outcome.
// Per engine; main thread only.
class Store {
 public:
  static constexpr double kStandInSeconds = 1.0;

  // An empty product id fails at once (through the frame loop).
  static void Buy(std::string productId);
  // (product id)
  static Event<std::string>& PurchaseCompleted();
  // (product id, why)
  static Event<std::string, std::string>& PurchaseFailed();

  // Takes one completed, not yet consumed purchase of the product; false when none is owed.
  static bool Consume(std::string_view productId);
  // The product ids owed, one entry per purchase, oldest first.
  static std::vector<std::string> Unconsumed();
  // Purchases started and not ended yet.
  static int Pending();

  // Stand-in controls: every purchase completes by default.
  static void SetOutcome(StoreOutcome outcome);
  static int PurchasesStarted();
};

}  // namespace engine
