#pragma once

#include "engine/object/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A fading ribbon behind a moving object: how long a point lives, the widths and colours at
// its head and tail, and whether it lays new points.
class TrailRenderer final : public Renderer {
 public:
  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds < 0.0f ? 0.0f : seconds; }
  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  bool Emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }

 private:
  float time_ = 5.0f;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  bool emitting_ = true;
};

}  // namespace engine
