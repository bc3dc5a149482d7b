#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The gacha menu: one button per package, named "<name>,<count>" with its cash price on its
// "Cost" label. A purchase draws first and charges only for a draw that made every item.
class GachaMenuUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Gacha/GachaMenuUI";
  static constexpr std::size_t kMailboxLimit = 100;
  static constexpr int kEffectPercent = 20;

  engine::Ref<engine::GameObject> _Effect;

  void Start() override;
  void StartGacha(engine::GameObject* button);
  void TouchClose();

  struct Package {
    std::int32_t price = 0;
    std::int32_t count = 0;
  };
  // Price and count of a package button; false (logged) when one does not read or is below 1.
  static bool ReadPackage(const engine::GameObject& button, Package& package);
  static void RegisterTemplates();
};

}  // namespace qv
