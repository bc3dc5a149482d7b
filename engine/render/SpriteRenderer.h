#pragma once

#include <string>

#include "engine/object/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a sprite (a name of the catalogue) tinted by a colour.
class SpriteRenderer final : public Renderer {
 public:
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

 private:
  std::string sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
