#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "meta/TutorialEndCondition.h"

namespace qv {

// One tutorial step of a scene as its file (data/tutorial/<scene>.json) lists it:
//   {"steps": [{"code": "Tutorial_01", "startCode": "", "endType": "TouchUI", "endCode": ""}]}
// endCode is the screen name of a CheckUI step and the event code of an EventCode step.
class TutorialStepData {
 public:
  static constexpr std::string_view kFolder = "tutorial";

  std::string _TutorialCode;
  std::string _StartConditionTutorialCode;
  TutorialEndCondition _EndConditionType = TutorialEndCondition::TouchUI;
  std::string _EndConditionCode;

  // data/tutorial/<scene>.json of a data folder.
  static std::filesystem::path FilePath(const std::filesystem::path& dataDir, std::string_view scene);
  // The steps in file order; empty with the reason in error when the file does not read or a
  // step is malformed (no code, an unknown end type, no end code where one is needed).
  static std::vector<TutorialStepData> ReadFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace qv
