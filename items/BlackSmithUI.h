#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

class TalkUI;

// The hub of the blacksmith's workshop: the root of its screens, the background camera and the
// speech bubbles of the smith and the pot. A recipe is pending whenever the workshop is open.
class BlackSmithUI : public MyClass {
 public:
  static constexpr std::string_view kMusic = "BlackSmith_01";
  static constexpr float kBGCamSeconds = 0.5f;

  static inline engine::Ref<BlackSmithUI> Singleton;

  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<engine::GameObject> _BGCam;
  engine::Ref<TalkUI> _NpcTalk;
  engine::Ref<TalkUI> _PotTalk;
  engine::Ref<engine::GameObject> _MainBtn;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The smith says the localised text of the key.
  void NpcTalkStart(std::string_view Text);
  void ResetPositionBGCam();
  void TouchPot();
  void TouchBlackSmith();
  void CheckMakeItemData();

  // Its main-UI reader and the menu bar's camera hook; once per process.
  static void Register();
};

}  // namespace qv
