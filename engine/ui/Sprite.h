#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Math.h"
#include "engine/ui/Widget.h"

namespace engine {

// A picture by sprite name, with a fill amount (0..1) for bars and cool-down masks.
class Sprite : public Widget {
 public:
  const std::string& SpriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The picture's own size in pixels, as content registers it for a sprite name.
  static void RegisterPixelSize(std::string name, Vector2 size);
  static std::optional<Vector2> PixelSize(std::string_view name);
  // Sizes the widget to its picture's pixels (unchanged for a name of unknown size).
  void MakePixelPerfect();

 private:
  std::string spriteName_;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
