#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The lobby's package pop-up: opens the package shop. It leaves at once before a game has
// started and while a tutorial step is on screen.
class InfoPackageShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/InfoPackageShopUI";

  engine::Ref<engine::GameObject> _VObj;

  void Start() override;

  void TouchOpenPackageUI();
  void TouchCheck();
  void DestroyUI();

  static void RegisterTemplates();
};

}  // namespace qv
