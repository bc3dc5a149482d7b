#pragma once

#include <string>
#include <vector>

namespace qv {

// The top-down text map of a world scene: every active MapSymbol drawn at its object's x and z
// (z grows upwards), centred where the main camera looks at the ground (else on the symbols).
class MapView {
 public:
  int columns = 60;
  int rows = 15;
  float unitsPerColumn = 0.5f;  // a row is two columns deep, as terminal cells are tall

  // No lines when the scenes hold no active symbol.
  std::vector<std::string> Render() const;
  // The shown world texts (shout bubbles), once each per bubble: an outline repeats its text.
  static std::vector<std::string> WorldTexts();
};

}  // namespace qv
