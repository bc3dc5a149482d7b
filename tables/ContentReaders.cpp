#include "tables/ContentReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

int ContentReaders::SaturatingInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int ContentReaders::GachaTicketCount(float weight) {
  // The product is kept in a float on purpose: the weights are single precision in the game.
  const float hundredths = weight * 100.0f;
  const float rounded = std::nearbyint(hundredths);  // half to even in the default rounding mode
  return std::max(SaturatingInt(rounded), 1);
}

}  // namespace qv
