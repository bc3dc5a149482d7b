#pragma once

#include <string>

#include "core/MyClass.h"

namespace qv {

// The league result screen ("UI/League/LeagueResultUI"). Only the first outcome of a match
// counts: a second screen made while one is up removes itself at once.
class LeagueResultUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueResultUI";

  static bool _CheckResultUI;
  // "win" or "lose", set by the battle scene before the screen starts.
  std::string _Result;

  void Awake() override;
  void OnDestroy() override;
  void SetResult(const std::string& result) { _Result = result; }

 private:
  bool ownsFlag_ = false;
};

}  // namespace qv
