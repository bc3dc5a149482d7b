#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around Center; the radius is scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    SettingsChanged();
  }

 protected:
  void FillWorldShape(WorldShape& shape, Vector3 lossyScale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
