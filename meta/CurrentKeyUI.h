#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// How many of one item (the key unless a screen says otherwise) the player holds, on the
// screens that spend them.
class CurrentKeyUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Common/CurrentKeyUI";
  static constexpr std::string_view kKeyCode = "Item_000500";

  // The scene's most recent label; null once it is destroyed, so callers test it.
  static engine::Ref<CurrentKeyUI> Singleton;

  std::string _ItemCode{kKeyCode};
  engine::Ref<engine::Label> _KeyCountLabel;

  void Awake() override;
  void Start() override;

  // "x" and the inventory's total of _ItemCode, grouped by thousands.
  void ShowKeyCount();

  // A key-spending screen's label under parent, counting itemCode.
  static CurrentKeyUI* Place(engine::GameObject& parent, engine::Vector2 at,
                             std::string itemCode = std::string(kKeyCode));
  static void RegisterTemplates();
};

}  // namespace qv
