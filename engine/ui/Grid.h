#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"

namespace engine {

// Lays its active children out in cells, in their order under it: from the grid's origin to
// the right (then down a line after maxPerLine), or down (then right) for Vertical. Hidden and
// destroyed children take no cell. It lays out again on Reposition, when repositionNow is set,
// and by itself after a frame in which children were added, moved, hidden, shown or destroyed.
class Grid : public Component {
 public:
  enum class Arrangement { Horizontal = 0, Vertical = 1 };
  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 200.0f;
  float cellHeight = 200.0f;
  int maxPerLine = 0;  // 0: one line
  bool repositionNow = false;
  HandlerList onReposition;

  void Reposition();
  // The children that take a cell, in order.
  std::vector<Transform*> GetChildList() const;

  // The live, active children in order, and whether they differ from those laid out last
  // (Table repositions by the same rule).
  static std::vector<Transform*> ActiveChildren(const Transform& parent);
  static bool ChildrenChanged(const std::vector<Ref<Transform>>& laidOut, const std::vector<Transform*>& now);

  void OnEnable() override { repositionNow = true; }
  void Start() override { Reposition(); }
  void LateUpdate() override;

 private:
  std::vector<Ref<Transform>> laidOut_;
  std::uint64_t laidOutStamp_ = 0;  // the children's stamp when laidOut_ was last compared
};

}  // namespace engine
