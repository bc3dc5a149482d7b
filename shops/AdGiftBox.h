#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// A lobby gift box: counts down its cool-down, lights up when ready, and pays after a watched
// rewarded advertisement (box 0 an item of the pool into the mail, box 1 one or two cash).
class AdGiftBox : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/UnityAdsBox_Type_A";
  static constexpr std::string_view kPool = "UnityAdsBox_01";
  static constexpr std::string_view kCountdown = "IE_CheckTime";

  int _Index = 0;
  engine::Ref<engine::Label> _TimeLabel;
  engine::Ref<engine::GameObject> _TimeObj;
  engine::Ref<engine::GameObject> _OnEffect;

  void Awake() override;
  void Start() override;
  void TouchBox();

  // The rewards, run by the advertisement manager once the ad was watched; the box may be gone
  // by then (the counter and the record live on in the record owner).
  static void GiveItemReward(engine::Ref<AdGiftBox> box);
  static void GiveCashReward(engine::Ref<AdGiftBox> box);

  static void RegisterTemplates();

 private:
  static void AfterReward(int index, engine::Ref<AdGiftBox> box);
  engine::Routine IE_CheckTime();
};

}  // namespace qv
