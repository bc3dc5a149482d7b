#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// The dismantle dialog's yield table: one row per item level with the pieces it gives.
class DestroyItemInfoUI : public engine::Component {
 public:
  std::string _ItemCode;
  // Row i stands for level i + 1; each has a child "Item" for an icon and a label "Name".
  std::vector<engine::Ref<engine::GameObject>> _SlotList;

  void SetItemCode(std::string_view ItemCode);
  void ShowDestroyGetItem();
  void TouchClose();

  // Adds the table panel with a row per level of _MaxItemLevel to a dialog's template.
  static DestroyItemInfoUI& Build(engine::GameObject& parent, int depth);
};

}  // namespace qv
