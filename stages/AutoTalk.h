#pragma once

#include <string>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "stages/TalkType.h"

namespace qv {

// A lobby talker: the character says a random line every 4 to 15 s in a bubble over its head.
class AutoTalk : public MyClass {
 public:
  static constexpr float kMinWait = 4.0f;
  static constexpr float kMaxWait = 15.0f;
  static constexpr float kBubbleRise = 150.0f;

  engine::Ref<engine::GameObject> _TalkObj;
  TalkType _Type = TalkType::Player;
  int _TalkDataCount = 0;
  float _Time = 0.0f;
  std::string _CustomText;

  void SetType(TalkType type) { _Type = type; }
  void SetCustomText(std::string text) { _CustomText = std::move(text); }
  void SetTalkDataCount(int count) { _TalkDataCount = count; }
  // Lines and pauses from another source than the shared one (the town's crowd).
  void UseDraws(engine::RandomGenerator& draws) { _Draws = &draws; }

  void Start() override;
  void OnDestroy() override;

  // The next line's text; empty when a fixed-line talker has none.
  std::string NextLine() const;

 private:
  engine::RandomGenerator& Draws() const { return _Draws ? *_Draws : engine::Random::Generator(); }

  engine::RandomGenerator* _Draws = nullptr;
  engine::Routine Talk();
  bool SayLine();
};

}  // namespace qv
