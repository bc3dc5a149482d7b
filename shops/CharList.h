#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The stands around the gacha machine: each owned character, bare and unarmed, frozen on a
// stand of its own ("Shadow", "Pos"). The figures are not bound to their characters.
class CharList : public engine::Component {
 public:
  static constexpr const char* kFigurePrefix = "Character/MyChar/";

  std::vector<engine::Ref<engine::GameObject>> _PosList;

  void Awake() override;
  void Start() override;

 private:
  static engine::Routine FreezeNextFrame(engine::Ref<engine::GameObject> figure);
};

}  // namespace qv
