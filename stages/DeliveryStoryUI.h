#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Label;
class Sprite;
}  // namespace engine

namespace qv {

// The delivery dialogue: the player's character and the escort's leader talk, one line per
// touch, while the battle all but stands still.
class DeliveryStoryUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/MainScene/DeliveryStoryUI";
  static constexpr float kHeldScale = 0.00001f;
  static constexpr std::string_view kPageSound = "Page_01";

  engine::Ref<engine::GameObject> _MyCharObj;
  engine::Ref<engine::GameObject> _HeroObj;
  engine::Ref<engine::Label> _MyCharNameLabel;
  engine::Ref<engine::Sprite> _MyCharSprite_InfoUI;
  engine::Ref<engine::Label> _HeroNameLabel;
  std::vector<engine::Ref<engine::Animator>> _AnimatorList;
  float _SaveSpeed = 1.0f;
  engine::Ref<engine::Label> _TextLabel;
  engine::Ref<engine::GameObject> _Target_L;
  engine::Ref<engine::GameObject> _Target_R;
  engine::Ref<engine::GameObject> _InfoUI;
  engine::Ref<engine::GameObject> _TalkUI;
  std::string _StoryCode;
  int _Index = 0;

  void Awake() override;
  void Start() override;
  // The time scale it found, whenever it goes before its last line.
  void OnDisable() override;
  void OnDestroy() override;

  void StartTalk();

  struct Line {
    std::string speaker;
    std::string text;
  };
  // Speaker before the first "/", the line after it; no "/" means no speaker.
  static Line SplitLine(std::string_view line);
  // Black, with words in parentheses grey.
  static std::string ColorLine(std::string text);
  static void RegisterTemplates();

 private:
  engine::Routine ShowInfo();
  void Release();
  static void Replay(engine::GameObject* speaker);
  engine::Ref<engine::Sprite> myCharSprite_;
  engine::Ref<engine::Sprite> heroSprite_;
  bool holding_ = false;
};

}  // namespace qv
