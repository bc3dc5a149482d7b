#pragma once

#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class Label;
class Rigidbody;
}  // namespace engine

namespace qv {

// A ground of the line game: a box to land on, the line that grows from it and one prize,
// drawn when the ground is made.
class Ground : public MyClass {
 public:
  void Awake() override;
};

// The line game's walker: a body under the screen's gravity that collects the prizes it
// touches.
class Human : public MyClass {
 public:
  // World gravity is per metre; the walker lives in screen pixels.
  static constexpr float kScreenGravity = 2000.0f;

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

// The bridge game: hold to grow a line from the walker's ground, release to let it fall toward
// the next ground; the walker walks to its tip and lands or falls.
class LineGameUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "MiniGame/LineGame/LineGameUI";
  static constexpr std::string_view kGroundPath = "MiniGame/LineGame/Ground";
  static constexpr std::string_view kHumanPath = "MiniGame/LineGame/Human";
  static constexpr std::string_view kBestKey = "LineGameBest";
  static constexpr float kSpacing = 270.0f;
  static constexpr float kLineLength = 300.0f;
  static constexpr float kMaxLineScale = 1.1f;

  bool _DoControl = false;
  engine::Ref<engine::GameObject> _GroundParent;
  engine::Ref<engine::GameObject> _HumanPoint;
  engine::Ref<engine::GameObject> _HumanObj;
  engine::Ref<engine::GameObject> _TargetGround;
  bool _TouchBtn = false;
  engine::Ref<engine::Label> _PointLabel;
  std::int32_t _Point = 0;
  engine::Ref<engine::GameObject> _Btn;
  engine::Ref<engine::GameObject> _GameOverUI;
  engine::Ref<engine::GameObject> _WaitUI;
  engine::Ref<engine::Label> _LocalBestLabel;
  std::int32_t _LocalBestPoint = 0;

  void Start() override;

  void PressBtnA();
  void ReleaseTouchBtnA();
  void TouchTryAgain();
  void TouchGotoLobby();

  void MakeGround();
  void SetTargetGround();
  void ShowPoint();
  void GameOver();

  engine::Routine MakeHuman();
  engine::Routine CheckHumanDie();
  engine::Routine LineUP(engine::GameObject* line);
  engine::Routine GotoLine();

  static void RegisterTemplates();

 private:
  engine::Rigidbody* Body() const;
  void ShowBest();
};

}  // namespace qv
