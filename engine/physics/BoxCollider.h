#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around Center, turned with its object; each side is scaled by the object's scale.
class BoxCollider final : public Collider {
 public:
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size) {
    size_ = size;
    SettingsChanged();
  }

 protected:
  void FillWorldShape(WorldShape& shape, Vector3 lossyScale) const override;

 private:
  Vector3 size_ = Vector3::One();
};

}  // namespace engine
