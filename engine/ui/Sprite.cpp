/*
 * Keeps a sprite's fill amount in range and looks up picture sizes by name in a table held by the
 * current Engine.
 */
#include "engine/ui/Sprite.h"

#include <cmath>
#include <map>

#include "engine/scene/Engine.h"

namespace engine {

namespace {
struct PixelSizes {
  // The transparent comparison lets PixelSize search with a string_view without building a string.
  std::map<std::string, Vector2, std::less<>> sizes;
};
}  // namespace

void Sprite::RegisterPixelSize(std::string name, Vector2 size) {
  Engine::Current().Service<PixelSizes>().sizes[std::move(name)] = size;
}

std::optional<Vector2> Sprite::PixelSize(std::string_view name) {
  auto& sizes = Engine::Current().Service<PixelSizes>().sizes;
  auto it = sizes.find(name);
  if (it == sizes.end()) return std::nullopt;
  return it->second;
}

void Sprite::MakePixelPerfect() {
  if (auto size = PixelSize(spriteName_)) SetSize(*size);
}

// Not a number counts as empty.
void Sprite::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace engine
