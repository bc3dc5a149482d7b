#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}  // namespace engine

namespace qv {

// Marks one to three gathering spots near distinct anchors (the object's children) and logs
// the find. A map may carry it; whoever adopts gathering starts ShowFindItemIcon.
class FindItemMaker : public MyClass {
 public:
  static constexpr int _MaxFindItemCount = 3;
  static constexpr const char* kMarkerPath = "UI/MainScene/FindItem_Here";
  static constexpr char kMarkerGlyph = '%';

  std::vector<engine::Ref<engine::Transform>> _MakePosition;

  void Awake() override;
  engine::Routine ShowFindItemIcon();
  // Distinct anchor indices, capped at the number of anchors.
  std::vector<int> GetRandomPosition(int count) const;

  static void RegisterTemplates();
};

}  // namespace qv
