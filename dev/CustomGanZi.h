#pragma once

#include <string>

#include "core/MyClass.h"

namespace qv {

// Writes the power scores of every piece of equipment at five stat rolls to the log, once each
// time _Check is set.
class CustomGanZi : public MyClass {
 public:
  bool _Check = false;
  std::string _1;
  std::string _25;
  std::string _50;
  std::string _75;
  std::string _100;

  void Update() override;
  // The text it logs: one line per code, the code and its five scores.
  std::string Run();
};

}  // namespace qv
