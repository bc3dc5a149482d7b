#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// Developer switches. The statics are read across the game: off and empty unless a CustomData
// object wakes (only a developer build places one, in the lobby), never saved. The object's
// switches come from data/dev/CustomData.json, which ships with every switch off.
class CustomData : public MyClass {
 public:
  // The developer object the lobby places when the build registers it.
  static constexpr std::string_view kObjectPath = "Dev/CustomData";
  static constexpr std::string_view kSwitchesFile = "dev/CustomData.json";
  // A setting naming another switches file (a developer's own, a test's).
  static constexpr std::string_view kSwitchesSetting = "dev.switches";

  static bool _HideTutorialMode;
  static bool _UnLockMode;
  static std::string _MobDBCode;
  static std::vector<std::string> _BossActionList;
  static std::string _StageCode;
  static bool _ClonePVP;
  static bool _AutoStageClearMode;
  static bool _NoBullet;

  // The switches, copied into the statics when the object wakes.
  bool _HideTutorial = false;
  bool _AllUnlockMode = false;
  std::string _CustomMobDBCode;
  std::vector<std::string> _CustomBossActionList;
  // "theme-stage", such as "1-3".
  std::string _CustomStageCode;
  bool ClonePVP = false;
  bool AutoStageClearMode = false;
  // Shows the developer object _CheatUI while set; hides it otherwise.
  bool _CheatUIOff = false;
  engine::Ref<engine::GameObject> _CheatUI;

  void Awake() override;

  // "1-3" gives "Stage_1_3_1" (the stage's first map); pieces after a second "-" are ignored.
  // Text without "-", or with an empty piece, gives "" (no override).
  static std::string ConvertStageCode(std::string_view code);

  // The switches file: QV_DEV_SWITCHES from the environment, else the setting's path (relative
  // paths from the data folder), else the shipped one.
  static std::filesystem::path SwitchesFile();
  // Reads every switch of the file; false with the reason when it does not read, and then
  // nothing is changed. Keys the file leaves out keep their values.
  bool ReadSwitches(const std::filesystem::path& file, std::string& error);
};

}  // namespace qv
