#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/render/TrailRenderer.h"

namespace qv {

// Puts a trail on the background layer at a given order, under the units it follows.
class TrailSortScript : public engine::Component {
 public:
  static constexpr std::string_view kLayer = "Background";

  engine::Ref<engine::TrailRenderer> trail;
  int _Sort = 0;

  void Start() override;
};

}  // namespace qv
