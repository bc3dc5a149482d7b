#pragma once

#include <string_view>

#include "engine/object/Component.h"

namespace qv {

// The waiting overlay shown while a rewarded advertisement plays ("UI/LoadingUI_A").
class MyLoadingUI : public engine::Component {
 public:
  static constexpr std::string_view kAdPath = "UI/LoadingUI_A";

  // The overlay created last; empty once it is gone.
  static inline engine::Ref<MyLoadingUI> Instance;

  void DestroyUI();

  void Awake() override;

  static void RegisterTemplates();
};

}  // namespace qv
