#pragma once

#include <memory>
#include <vector>

#include "core/MyClass.h"

namespace engine {
class Material;
}  // namespace engine

namespace qv {

// A character's cutout sprite materials, gathered on the first request.
class CharMat : public MyClass {
 public:
  static constexpr const char* kShader = "Custom/Transparent Cutout";

  std::vector<std::shared_ptr<engine::Material>> _MaterialList;

  const std::vector<std::shared_ptr<engine::Material>>& GetMaterial();
};

}  // namespace qv
