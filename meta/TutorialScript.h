#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "meta/TutorialEndCondition.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class TutorialStepData;

// One tutorial step placed in a scene: its hint shows once its start code is recorded (at once
// without one) and it ends by its button, by a screen opening under the UI root or by an event
// code; a finished step records its own code and saves, so it never shows again.
class TutorialScript : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Tutorial/TutorialStep";
  static constexpr float kFinishDelaySeconds = 0.5f;
  static constexpr float kEndWatchSeconds = 0.1f;

  // Set while any step has shown its hint; cleared when any step's object is destroyed. Screens
  // that must not cover a hint (the package offer) read it.
  static inline bool _On = false;

  engine::Ref<engine::GameObject> _DestroyBtn;
  engine::Ref<engine::Label> _TextLabel;
  std::string _TutorialCode;
  std::string _StartConditionTutorialCode;
  engine::Ref<engine::GameObject> _UI;
  bool _DestroyOK = false;
  TutorialEndCondition _EndConditionType = TutorialEndCondition::TouchUI;
  std::string _EndConditionCode;
  std::string _EndConditionEventCode;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The finish button's handler, also tried by the end watches: nothing until the step may
  // finish, then the code is recorded and saved and the step ends.
  void DestroyUI();
  bool CheckTutorialCode() const;

  // The steps of data/tutorial/<scene>.json under parent, in file order; a file that does not
  // read is logged and places nothing.
  static void PlaceSteps(engine::GameObject& parent, std::string_view scene);
  static TutorialScript* Place(engine::GameObject& parent, const TutorialStepData& step);
  static void RegisterTemplates();

 private:
  void ShowUI();
  void EndTutorial();
  void SetDone();

  engine::Routine AllowFinish();
  engine::Routine WatchStart();
  engine::Routine WatchScreen();
  engine::Routine WatchEventCode();

  bool showing_ = false;
};

}  // namespace qv
