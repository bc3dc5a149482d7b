#pragma once

#include <string>

#include "engine/object/Color.h"
#include "engine/object/Component.h"

namespace engine {

// A text drawn in the world at its object (a speech or shout bubble over a character); the
// text front end lists the shown ones under its map.
class TextMesh final : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

 private:
  std::string text_;
  Color color_ = Color::White();
};

}  // namespace engine
