#pragma once

#include <string_view>

#include "engine/object/Component.h"

namespace qv {

// The screen of a blocked player ("UI/BlockUI"): a message and the support mail; it never closes.
class BlockUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/BlockUI";

  // The mail button.
  void Email();

  static void RegisterTemplates();
};

}  // namespace qv
