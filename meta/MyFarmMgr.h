#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class FarmObj;

// The root of the farm map: places the character, keeps the farmer chatting, labels the farmer
// and the delivery box, and saves and quits when the game goes to the background.
class MyFarmMgr : public MyClass {
 public:
  static constexpr const char* kName = "MyFarm_01";
  static constexpr const char* kMapPath = "Map/MyFarm_01";
  static constexpr int kTalkLines = 8;

  engine::Ref<engine::Transform> _StartPotal;
  engine::Ref<engine::Transform> _NPCTalkPos;
  engine::Ref<engine::GameObject> _TalkUI;
  std::vector<engine::Ref<FarmObj>> _FarmObj;
  engine::Ref<engine::GameObject> _BoxInfoUI;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Redraws the fields; the growing cycle keeps no state yet, so they stay bare.
  void ShowFarmObj();

  static void RegisterTemplates();

 private:
  engine::Routine NpcTalk();
  void MakeChar();
  void Tag(const char* child, const char* nameKey);
  void OnBackground();
  bool subscribed_ = false;
};

}  // namespace qv
