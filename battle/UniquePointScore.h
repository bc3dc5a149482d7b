#pragma once

#include "combat/Passive.h"

namespace qv {

// The power score of a stat bundle from the weights of "UniquePoint_01".
class UniquePointScore {
 public:
  // 18 terms, each value x weight in single precision rounded half to even; _ATK, _DEF and
  // (under the _MaxHP weight) _IncMaxHP are first scaled by the no-blessing factor. _MaxHP
  // itself never counts. The terms are summed in single precision; the score is sum / 10, to
  // one decimal (halves to even). Reads the weight row at every call; 0 without it.
  static float OfBundle(const Passive& p, float noBuffEquipmentValue);
};

}  // namespace qv
