/*
 * Plain colour value with named constants, blending and comparison, opaque white unless told
 * otherwise.
 */
#pragma once

namespace engine {

// A colour with components in 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Blends each component, alpha included, with t held to 0..1: from 0 to 1, t = 0.25 gives 0.25,
  // and t = 1.5 counts as 1.
  static Color Lerp(Color x, Color y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Compares floats exactly, so blended colours may differ by rounding.
  bool operator==(const Color&) const = default;
};

}  // namespace engine
