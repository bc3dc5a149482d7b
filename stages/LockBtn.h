#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "stages/LockType.h"

namespace qv {

// The overlay on a lobby button whose feature is not open yet: touching it says what is still
// missing; the first time it is found open it announces the feature, once per record.
class LockBtn : public MyClass {
 public:
  static constexpr std::string_view kAnnouncementPrefix = "TutorialEvent/";

  std::string _UniqueLockID;
  LockType _LockType = LockType::StageCode;
  std::string _UnlockCode;
  engine::Ref<engine::GameObject> _UI;
  engine::Ref<engine::GameObject> _Effect;

  void Awake() override;
  void Start() override;
  void TouchLock();

  bool IsOpen() const { return open_; }
  // The unlock test against the record; a blacksmith level that is no number stays closed.
  bool CheckUnlock() const;
  // The stage to clear first, "t-s", for a StageCode unlock code; empty when it names none.
  static std::string NeededStageText(std::string_view unlockCode);

  // A lock overlay over a lobby button: the overlay "UI" takes its touches while closed.
  static LockBtn& AddTo(engine::GameObject& button, std::string id, LockType type, std::string unlockCode);

 private:
  bool open_ = false;
};

}  // namespace qv
