#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

class Farm_DbRow;

// The farmer's menu ("UI/MainScene/FarmMgrUI"): the seed counter and its price, clearing the
// field, the farm's level-up and its information. The character waits beside the farmer while
// it is open.
class FarmMgrUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/MainScene/FarmMgrUI";
  static constexpr const char* kFirstLevel = "Farm_Lv1";

  std::vector<engine::Ref<engine::GameObject>> _InfoUI;
  std::vector<engine::Ref<engine::GameObject>> _CharUI;
  int _MaxLv = 0;
  const Farm_DbRow* _FarmDB = nullptr;
  engine::Ref<engine::GameObject> _WaitTalkUI;
  bool _DailyDeliveryDone = false;
  std::int32_t _SeedCost = 0;
  engine::Ref<engine::GameObject> _InfoDetailUI;
  float _TotalPercent = 0.0f;
  std::int32_t _SeedCount = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void TouchShowInfoUI();
  void TouchWasteBtn();
  void TouchBuyBtn();
  // The pressed button names the step: "Up" +5, "Down" −1, "Max", "Min".
  void ChangeSeedCount(engine::GameObject* sender);
  void TouchLevelUpBtn();
  void DestroyUI();

  int GetMaxLv() const;
  void SetPlayerPos();
  void ShowSeedCount();
  void ShowPlantCost();
  void StartLevelUp();
  // The market change of the text's "cspa_change_24h_pct" times the hour's coin factor, held to
  // ±30; 0 for a text without the key or with a malformed number.
  float GetPercent(const std::string& Text) const;

  static void RegisterTemplates();

 private:
  engine::GameObject* Panel1Label(const char* name) const;
};

}  // namespace qv
