#pragma once

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/Handlers.h"

namespace engine {

// Lays its active children out in rows of `columns` (0: one row), each cell as large as the
// widgets inside the child, columns as wide as their widest cell and rows as tall as their
// tallest, with padding around each cell; the first cell's top left corner at the origin.
// Repositions like Grid.
class Table : public Component {
 public:
  int columns = 0;
  Vector2 padding;
  bool repositionNow = false;
  HandlerList onReposition;

  void Reposition();
  std::vector<Transform*> GetChildList() const;

  void OnEnable() override { repositionNow = true; }
  void Start() override { Reposition(); }
  void LateUpdate() override;

 private:
  std::vector<Ref<Transform>> laidOut_;
};

}  // namespace engine
