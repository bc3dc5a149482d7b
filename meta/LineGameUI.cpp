/*
 * Runs a mini game in which holding a button grows a line that, on release, falls to the right as
 * a bridge for the walker. PressBtnA starts LineUP, and ReleaseTouchBtnA stops it and starts
 * GotoLine, which drops the line, moves the walker to its tip, lets gravity decide whether it
 * lands, then scrolls everything one spacing left and adds a point. _DoControl blocks presses
 * during that sequence. The row's first child is the ground the walker stands on. Meanwhile
 * CheckHumanDie polls the walker's position and ends the game once it has fallen or drifted too
 * far left.
 */
#include "meta/LineGameUI.h"

#include <string>
#include <vector>

#include "core/AutoHide.h"
#include "core/MainBtn.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/KeyShortcut.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "meta/MiniGameMgr.h"
#include "online/MyLeaderBoard.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 120;
constexpr float kBoxWidth = 200.0f;
constexpr float kBoxHeight = 400.0f;
constexpr float kWalkerRadius = 15.0f;
constexpr float kPrizeHeight = 40.0f;
constexpr float kFallSeconds = 0.4f;
// The y scale grows by a step that itself grows each tick: after 10 ticks it is about 0.03, after
// 50 about 0.81. A short press thus allows fine control and a long one speeds up.
constexpr float kGrowStart = 0.0003f;
constexpr float kGrowStep = 0.00065f;
constexpr float kGrowTick = 0.01f;
// Measured in HumanPoint's space, which has the same height as the ground row. Boxes reach 400
// below it, so a walker at -450 is beneath their base.
constexpr float kDieBelowY = -450.0f;
constexpr float kDieLeftOfX = -50.0f;
constexpr float kWaitSeconds = 1.0f;

engine::GameObject* Child(engine::GameObject* object, std::string_view path) {
  engine::Transform* found = object ? object->GetTransform().Find(path) : nullptr;
  return found ? &found->GetGameObject() : nullptr;
}

// The tween follows the time scale, so it stays in step with the scaled waits in GotoLine.
engine::TweenPosition& Move(engine::GameObject& object, float seconds, engine::Vector3 to, bool world) {
  engine::TweenPosition& tween = engine::TweenPosition::Begin(object, seconds, to, world);
  tween.ignoreTimeScale = false;
  return tween;
}

void Sound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

// A ground: the box's top is the ground's origin; the line stands on it and falls to the right.
engine::GameObject& BuildGround() {
  engine::GameObject& ground = engine::GameObject::Create("Ground");
  engine::GameObject& box =
      TemplateParts::Picture(ground, "Box", "LineGame_Ground", 2, {kBoxWidth, kBoxHeight}).GetGameObject();
  box.GetTransform().SetLocalPosition({0, -kBoxHeight / 2, 0});
  box.AddComponent<engine::BoxCollider>().SetSize({kBoxWidth, kBoxHeight, kBoxWidth});
  engine::GameObject& line = engine::GameObject::Create("Line", &ground);
  engine::GameObject& stick =
      TemplateParts::Picture(line, "Stick", "LineGame_Line", 3, {6, LineGameUI::kLineLength}).GetGameObject();
  // Raised by half its length so that the line's origin lies at its foot: scaling y grows it
  // upward, and the rotation tips it over that foot.
  stick.GetTransform().SetLocalPosition({0, LineGameUI::kLineLength / 2, 0});
  // The walker stands on the tip: its centre a radius above the fallen line.
  engine::GameObject::Create("End", &line)
      .GetTransform()
      .SetLocalPosition({-kWalkerRadius, LineGameUI::kLineLength, 0});
  auto& fall = line.AddComponent<engine::TweenRotation>();
  fall.from = {0, 0, 0};
  // Minus 90 degrees about z lays the upright line to the right. With y scale s, End goes from
  // (-15, kLineLength * s) to (kLineLength * s, 15); its radius offset lies on x and so is not
  // stretched with the line.
  fall.to = {0, 0, -90};
  fall.duration = kFallSeconds;
  fall.ignoreTimeScale = false;
  fall.curve = engine::TweenCurve::EaseIn;
  line.SetActive(false);
  engine::GameObject& item = MiniGamePrize::MakeItem(ground, 4, true);
  item.GetTransform().SetLocalPosition({0, kPrizeHeight, 0});
  ground.AddComponent<Ground>();
  return ground;
}

}  // namespace

void Ground::Awake() { MiniGamePrize::Draw(_gameObject()); }

// Adds the force that turns the world's gravity into kScreenGravity. With world gravity -10 and a
// screen value of 100, the force is -90 per unit of mass, which makes -100 in total. It is skipped
// while gravity is off or the body is held, so it does not disturb the walk along the line.
void Human::FixedUpdate() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body || !body->UseGravity() || body->IsFrozen() || body->IsKinematic()) return;
  const float world = engine::Physics::Gravity().y;
  body->AddForce({0, (world + kScreenGravity) * -body->Mass(), 0});
}

// A collider with a grandparent counts as a prize, and its own name tells Grant what was
// collected. Anything else only plays the sound and the nearest animator found going up from it.
void Human::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& touched = other.GetGameObject();
  engine::Transform* item = touched.GetTransform().Parent();
  if (engine::Transform* holder = item ? item->Parent() : nullptr) {
    // The grant plays the collect sound and starts the prize's "Item" animation.
    MiniGamePrize::Grant(touched.Name(), holder->GetGameObject(),
                         touched.GetComponentInChildren<engine::Label>());
  } else {
    Sound(MiniGamePrize::kGetSound);
    for (engine::Transform* t = &touched.GetTransform(); t; t = t->Parent())
      if (auto* animator = t->GetGameObject().GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
        break;
      }
  }
  // Collected: a bounce back into it pays nothing more.
  touched.SetActive(false);
}

// Null until MakeHuman has dropped the walker, so callers check it each time.
engine::Rigidbody* LineGameUI::Body() const {
  engine::GameObject* walker = _HumanObj.Get();
  return walker ? walker->GetComponent<engine::Rigidbody>() : nullptr;
}

void LineGameUI::Start() {
  if (engine::GameObject* wait = _WaitUI.Get()) wait->SetActive(true);
  _LocalBestPoint = engine::Prefs::GetInt(kBestKey, 0);
  ShowBest();
  StartRoutine("MakeHuman", MakeHuman());
  MakeGround();
  ShowPoint();
}

void LineGameUI::ShowBest() {
  if (engine::Label* label = _LocalBestLabel.Get()) label->SetText(engine::Format::N0(_LocalBestPoint));
}

void LineGameUI::ShowPoint() {
  if (engine::Label* label = _PointLabel.Get()) label->SetText(engine::Format::N0(_Point));
}

// Presses are accepted from the moment the walker drops, but the fall check starts a second later.
engine::Routine LineGameUI::MakeHuman() {
  co_await engine::WaitSeconds(0.5f);
  _DoControl = true;
  _HumanObj = SimpleScript::MakeObjectWithParent(kHumanPath, _HumanPoint.Get());
  co_await engine::WaitSeconds(1.0f);
  StartRoutine("CheckHumanDie", CheckHumanDie());
}

// Keeps two grounds ahead of the walker. At the start the row holds one, so this adds two; after a
// crossing two are left and it adds one at the far end.
void LineGameUI::MakeGround() {
  engine::GameObject* row = _GroundParent.Get();
  if (!row) return;
  // One offset from -20 to 59 varies the gap; when two grounds are made in the same call, they
  // share it.
  const int a = engine::Random::RangeInclusive(-20, 59);
  auto make = [&](float x) {
    engine::GameObject* ground = SimpleScript::MakeObjectWithParent(kGroundPath, row);
    if (!ground) return;
    ground->GetTransform().SetLocalPosition({x, 0, 0});
    // Gives a scale of 0.3, 0.48, 0.66, 0.84 or 1.02, so a box is 60 to 204 wide.
    const float width = static_cast<float>(engine::Random::RangeInclusive(0, 4)) / 5.0f * 0.9f + 0.3f;
    if (engine::GameObject* box = Child(ground, "Box")) box->GetTransform().SetLocalScale({width, 1, 1});
  };
  make(static_cast<float>(a) + (row->GetTransform().ChildCount() >= 2 ? 2 * kSpacing : kSpacing));
  // Counted again after the first ground was added: 2 at the start of the game, 3 after a
  // crossing.
  if (row->GetTransform().ChildCount() <= 2) make(static_cast<float>(a) + 2 * kSpacing);
}

// GotoLine removes the ground that was left behind, so the first child is the one the walker now
// stands on.
void LineGameUI::SetTargetGround() {
  engine::GameObject* row = _GroundParent.Get();
  _TargetGround = row && row->GetTransform().ChildCount() > 0
                      ? &row->GetTransform().GetChild(0)->GetGameObject()
                      : nullptr;
}

void LineGameUI::PressBtnA() {
  if (!_DoControl) return;
  if (!_TargetGround) SetTargetGround();
  _TouchBtn = true;
  RestartRoutine("LineUP", LineUP(Child(_TargetGround.Get(), "Line")));
}

// Grows the line from zero until the button is released or kMaxLineScale is reached. At the limit
// the line stays at that length and still waits for the release.
engine::Routine LineGameUI::LineUP(engine::GameObject* line) {
  if (!line) co_return;
  // The loop asks this reference again after each wait and ends if the line is gone, instead of
  // relying on the raw pointer.
  engine::Ref<engine::GameObject> held = line;
  line->SetActive(true);
  line->GetTransform().SetLocalEulerAngles({0, 0, 0});
  engine::Vector3 scale = line->GetTransform().LocalScale();
  scale.y = 0;
  line->GetTransform().SetLocalScale(scale);
  float step = kGrowStart;
  while (engine::GameObject* growing = held.Get()) {
    scale = growing->GetTransform().LocalScale();
    scale.y += step;
    step += kGrowStep;
    growing->GetTransform().SetLocalScale(scale);
    if (scale.y >= kMaxLineScale) co_return;
    co_await engine::WaitSeconds(kGrowTick);
  }
}

void LineGameUI::ReleaseTouchBtnA() {
  // A press refused during a walk never set _TouchBtn, so its release must not start another walk.
  if (!_TouchBtn) return;
  if (!_TargetGround) SetTargetGround();
  StopRoutine("LineUP");
  StartRoutine("GotoLine", GotoLine());
  _TouchBtn = false;
}

engine::Routine LineGameUI::GotoLine() {
  if (!_TargetGround) SetTargetGround();
  _DoControl = false;
  co_await engine::WaitSeconds(0.1f);
  engine::GameObject* line = Child(_TargetGround.Get(), "Line");
  if (auto* fall = line ? line->GetComponent<engine::TweenRotation>() : nullptr) {
    fall->ResetToBeginning();
    fall->PlayForward();
  }
  // Longer than the 0.4 second fall, so End is read only when the line lies flat.
  co_await engine::WaitSeconds(0.5f);
  engine::GameObject* walker = _HumanObj.Get();
  engine::GameObject* end = Child(_TargetGround.Get(), "Line/End");
  if (engine::Rigidbody* body = Body()) {
    // Gravity and leftover speed would pull the walker off the path of the tween.
    body->SetUseGravity(false);
    body->SetVelocity({});
  }
  if (walker && end) Move(*walker, 1.0f, end->GetTransform().Position(), true);
  co_await engine::WaitSeconds(1.0f);
  // With gravity back, the walker either lands on the next box or drops into the gap. The half
  // second that follows gives the fall time to show before the scroll.
  if (engine::Rigidbody* body = Body()) body->SetUseGravity(true);
  co_await engine::WaitSeconds(0.5f);
  constexpr float kScrollSeconds = 1.0f / 3.0f;
  if (engine::GameObject* row = _GroundParent.Get()) {
    for (int i = 0; i < row->GetTransform().ChildCount(); ++i) {
      engine::GameObject& ground = row->GetTransform().GetChild(i)->GetGameObject();
      Move(ground, kScrollSeconds, ground.GetTransform().LocalPosition() - engine::Vector3{kSpacing, 0, 0},
           false);
    }
  }
  // The walker is not a child of the row, so it has to move by the same distance in the same time
  // to stay on its ground.
  if (engine::GameObject* walking = _HumanObj.Get())
    Move(*walking, kScrollSeconds, walking->GetTransform().LocalPosition() - engine::Vector3{kSpacing, 0, 0},
         false);
  co_await engine::WaitSeconds(kScrollSeconds);
  if (engine::GameObject* row = _GroundParent.Get(); row && row->GetTransform().ChildCount() > 0) {
    engine::GameObject& first = row->GetTransform().GetChild(0)->GetGameObject();
    // Out of the row at once: the new ground is placed by what is left.
    first.GetTransform().SetParent(nullptr);
    engine::Destroy(&first);
  }
  // Makes the next press look up the new first ground.
  _TargetGround.Reset();
  MakeGround();
  _DoControl = true;
  // Reached only if CheckHumanDie has not stopped this routine, so a fall caught before here earns
  // no point.
  ++_Point;
  ShowPoint();
}

engine::Routine LineGameUI::CheckHumanDie() {
  while (true) {
    if (engine::GameObject* walker = _HumanObj.Get()) {
      const engine::Vector3 at = walker->GetTransform().LocalPosition();
      if (at.y < kDieBelowY || at.x < kDieLeftOfX) {
        // Without this the walk would go on after death, scrolling the grounds and adding a point.
        StopRoutine("GotoLine");
        if (engine::Rigidbody* body = Body()) {
          body->SetUseGravity(false);
          body->SetFrozen(true);
        }
        GameOver();
        co_return;
      }
    }
    co_await engine::WaitSeconds(0.1f);
  }
}

// Dims the button and switches off its hit area before passing the score and the stored best to
// the shared game-over screen.
void LineGameUI::GameOver() {
  if (engine::GameObject* button = _Btn.Get()) {
    if (auto* sprite = button->GetComponent<engine::Sprite>()) sprite->SetAlpha(0.5f);
    if (auto* touch = button->GetComponent<engine::HitArea>()) touch->SetEnabled(false);
  }
  MiniGameScreen::GameOver(*this, _Point, _LocalBestPoint, kBestKey, _LocalBestLabel.Get(),
                           _GameOverUI.Get());
}

void LineGameUI::TouchTryAgain() {
  if (MiniGameMgr* mgr = MiniGameMgr::Singleton.Get()) mgr->Restart();
}

void LineGameUI::TouchGotoLobby() { SimpleScript::LoadScene(MainBtn::kLobbyScene); }

void LineGameUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kGroundPath), [] { return &BuildGround(); });
  engine::Resources::Register(std::string(kHumanPath), [] {
    engine::GameObject& walker = engine::GameObject::Create("Human");
    // Dropped onto the first ground from above; the fall check reads this space.
    walker.GetTransform().SetLocalPosition({100, 150, 0});
    TemplateParts::Picture(walker, "Body", "LineGame_Human", 5, {2 * kWalkerRadius, 2 * kWalkerRadius});
    auto& body = walker.AddComponent<engine::Rigidbody>();
    body.SetMass(1.0f);
    walker.AddComponent<engine::SphereCollider>().SetRadius(kWalkerRadius);
    walker.AddComponent<Human>();
    return &walker;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("LineGameUI", kPanelDepth);
    auto& game = root.AddComponent<LineGameUI>();
    root.AddComponent<MyLeaderBoard>();
    engine::GameObject& ui = engine::GameObject::Create("UI", &root);
    engine::GameObject& row = engine::GameObject::Create("GroundParent", &ui);
    row.GetTransform().SetLocalPosition({-300, -100, 0});
    engine::GameObject& start = BuildGround();
    start.GetTransform().SetParent(&row.GetTransform(), false);
    // The widest scale MakeGround can produce, so the first drop has the most room.
    start.GetTransform().Find("Box")->SetLocalScale({1.02f, 1, 1});
    game._GroundParent = &row;
    // Left of the row by the walker's own offset, so the fall check's x reads from the walker's
    // drop point.
    engine::GameObject& drop = engine::GameObject::Create("HumanPoint", &ui);
    drop.GetTransform().SetLocalPosition({-400, -100, 0});
    game._HumanPoint = &drop;

    engine::Button& press = TemplateParts::CaptionButton(ui, "BtnA", "LineGame_Press_01", 3, {400, -280});
    press.onPress.Add(&game, &LineGameUI::PressBtnA);
    press.onRelease.Add(&game, &LineGameUI::ReleaseTouchBtnA);
    press.GetGameObject().AddComponent<engine::KeyShortcut>(engine::KeyCode::Space);
    game._Btn = &press.GetGameObject();

    // The score labels, game-over panel and wait panel come from the builder in MiniGameScreen;
    // this game only keeps the references and connects the two buttons.
    const MiniGameScreen::Parts parts = MiniGameScreen::Build(ui, kPanelDepth + 10);
    game._PointLabel = parts.point;
    game._LocalBestLabel = parts.best;
    game._GameOverUI = parts.gameOver;
    parts.tryAgain->onClick.Add(&game, &LineGameUI::TouchTryAgain);
    parts.lobby->onClick.Add(&game, &LineGameUI::TouchGotoLobby);
    game._WaitUI = parts.wait;
    return &root;
  });
}

}  // namespace qv
