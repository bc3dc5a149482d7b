#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/object/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace qv {

class CharData;

// A character's stat sheet: level, cap, hit points, power and every non-zero stat, one row
// each ("<row>/Value"), in a grid that closes up over the hidden rows. Only reads the record.
class CharPassiveUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyCharUI/CharPassiveUI";

  void SetCharData(const CharData& data);

  // The label at a child path, or null when the template has none.
  engine::Label* GetLabel(std::string_view path) const;
  engine::GameObject* GetChild(std::string_view path) const;

  // The power value in its shortest round-trip decimal, split after the first "." into the
  // whole part with its "." and the fraction ("0" for a whole number).
  static std::pair<std::string, std::string> SplitPower(float power);

  static void RegisterTemplates();
};

}  // namespace qv
