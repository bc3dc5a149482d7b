#pragma once

#include <memory>
#include <vector>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Material;
}  // namespace engine

namespace qv {

// Keeps a tint colour on a set of mesh materials: whatever sets _Color, they follow next frame.
class MaterialMgr : public engine::Component {
 public:
  static constexpr const char* kTintColor = "_TintColor";

  std::vector<engine::Ref<engine::GameObject>> _Obj;
  std::vector<std::shared_ptr<engine::Material>> _Mat;
  engine::Color _Color = engine::Color::White();

  void Awake() override;
  void Update() override;
};

}  // namespace qv
