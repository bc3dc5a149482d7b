#pragma once

#include <string>
#include <vector>

namespace qv {

// Developer switches read across the game. Off and empty unless a developer object sets them;
// never saved.
class CustomData {
 public:
  static bool _HideTutorialMode;
  static bool _UnLockMode;
  static std::string _MobDBCode;
  static std::vector<std::string> _BossActionList;
  static std::string _StageCode;
  static bool _ClonePVP;
  static bool _AutoStageClearMode;
  static bool _NoBullet;
};

}  // namespace qv
