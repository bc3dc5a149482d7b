/*
 * Feeds scripted touches and keys into the input system and checks what reaches buttons, drag
 * items and plain components. Input calls only queue the events; the input phase of the next frame
 * delivers them, so the tests run a frame before looking at results. Positions are mostly given in
 * root coordinates and turned into screen points by the fixture. The later tests cover the
 * conversions between screen, world and root that hit testing relies on, and the lifetime of
 * arguments bound to a handler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragDropItem.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "tests/engine/UiFixture.h"

using namespace engine;
using enginetest::UiTest;

namespace {

// A screen whose handlers note what reached them.
class Screen : public Component {
 public:
  void TouchSlot(GameObject* sender) {
    senders.push_back(sender ? sender->Name() : "null");
    // Saved during the call, because the current button is null again once delivery is over.
    current = Button::Current();
  }
  void TouchClose() { senders.push_back("close"); }
  void Pressed(GameObject* sender) { events.push_back("press " + sender->Name()); }
  void Released(GameObject* sender) { events.push_back("release " + sender->Name()); }
  std::vector<std::string> senders;
  std::vector<std::string> events;
  Button* current = nullptr;
};

// Counts the clicks its object's hit area takes, like a screen-wide touch catcher.
class ClickCounter : public Component, public PointerHandler {
 public:
  void OnClick() override { ++clicks; }
  int clicks = 0;
};

// A draggable slot that notes the object it was dropped on.
class Slot : public DragDropItem {
 public:
  std::vector<std::string>* drops = nullptr;

 protected:
  void OnDragDropRelease(GameObject* surface) override {
    drops->push_back(surface ? surface->Name() : "nothing");
    // The base handler puts the item back where it started, so an override that leaves it out
    // would change where the slot ends up.
    DragDropItem::OnDragDropRelease(surface);
  }
};

}  // namespace

TEST_F(UiTest, ClickReachesTheBoundHandlerWithTheSender) {
  Screen& screen = Root().AddComponent<Screen>();
  GameObject& a = Touchable("SlotA", Root(), {-200, 0});
  GameObject& b = Touchable("SlotB", Root(), {200, 0});
  Button& ba = a.AddComponent<Button>();
  // Binds the sender along with the method, so one handler can serve several buttons and tell them
  // apart.
  ba.onClick.Add(&screen, &Screen::TouchSlot, &a);
  b.AddComponent<Button>().onClick.Add(&screen, &Screen::TouchSlot, &b);

  Input::Tap(ScreenOf({200, 10}));
  Input::Tap(ScreenOf({-230, -40}));
  Input::Tap(ScreenOf({0, 0}));         // between the two: nothing
  EXPECT_TRUE(screen.senders.empty());  // nothing happens before the input phase
  RunFrames(1);
  // Both taps arrive in the same frame, in the order they were queued: right slot first, then
  // left.
  EXPECT_EQ(screen.senders, (std::vector<std::string>{"SlotB", "SlotA"}));
  // The handler ran last for the left slot, so that button is the one it saw as current.
  EXPECT_EQ(screen.current, &ba);
  EXPECT_EQ(Button::Current(), nullptr);
}

TEST_F(UiTest, SwitchedOffHitAreaLetsTouchesThrough) {
  Screen& screen = Root().AddComponent<Screen>();
  GameObject& close = Touchable("Close", Root(), {0, 0});
  close.AddComponent<Button>().onClick.Add(&screen, &Screen::TouchClose);
  // A full-screen fade overlay in front of everything.
  GameObject& overlay = Touchable("FO", Root(), {0, 0}, {1280, 720});
  // The depth puts the overlay in front of the button, so the first tap ends there and does not
  // fall through.
  overlay.AddComponent<Sprite>().SetDepth(50);
  ClickCounter& counter = overlay.AddComponent<ClickCounter>();

  Input::Tap(ScreenOf({0, 0}));
  RunFrames(1);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_TRUE(screen.senders.empty());

  // Only the hit area is switched off; the overlay object and its sprite stay active, and the same
  // tap now reaches the button behind.
  overlay.GetComponent<HitArea>()->SetEnabled(false);
  Input::Tap(ScreenOf({0, 0}));
  RunFrames(1);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(screen.senders, (std::vector<std::string>{"close"}));
}

TEST_F(UiTest, TopmostHitAreaByPanelThenWidgetDepthThenTreeOrder) {
  struct Case {
    int panelA, depthA, panelB, depthB;
    const char* winner;
  };
  const Case cases[] = {
      {0, 5, 0, 1, "A"},  // deeper widget in front
      {0, 1, 0, 5, "B"},
      {0, 3, 0, 3, "B"},  // a tie goes to the later one in the tree
      {2, 0, 1, 9, "A"},  // the panel decides first
  };
  for (const Case& c : cases) {
    GameObject& holder = GameObject::Create("Holder", &Root());
    // "A" is created before "B" in each round, which makes "B" the later one in the tree when the
    // depths are equal.
    for (auto [name, panel, depth] :
         {std::tuple{"A", c.panelA, c.depthA}, std::tuple{"B", c.panelB, c.depthB}}) {
      GameObject& p = GameObject::Create(std::string("Panel") + name, &holder);
      p.AddComponent<Panel>().SetDepth(panel);
      Touchable(name, p, {0, 0}).AddComponent<Sprite>().SetDepth(depth);
    }
    // A press without a release is enough to set the last hit object; the release follows so that
    // the finger is up before the next case.
    Input::TouchDown(0, ScreenOf({10, 10}));
    RunFrames(1);
    ASSERT_NE(UiCamera::LastHitObject(), nullptr);
    EXPECT_EQ(UiCamera::LastHitObject()->Name(), c.winner);
    Input::TouchUp(0);
    RunFrames(1);
    // Removes both widgets, so the next case does not hit leftovers at the same spot.
    Destroy(&holder);
  }
}

TEST_F(UiTest, PressAndReleaseGoToThePressedButtonAndClickOnlyOverIt) {
  Screen& screen = Root().AddComponent<Screen>();
  GameObject& plus = Touchable("PlusBtn", Root(), {0, 0});
  Button& button = plus.AddComponent<Button>();
  button.onPress.Add(&screen, &Screen::Pressed, &plus);
  button.onRelease.Add(&screen, &Screen::Released, &plus);
  button.onClick.Add(&screen, &Screen::TouchSlot, &plus);

  Input::TouchDown(1, ScreenOf({0, 0}));
  RunFrames(1);
  EXPECT_EQ(button.GetState(), Button::State::Pressed);
  EXPECT_EQ(screen.events, (std::vector<std::string>{"press PlusBtn"}));
  // Move and release are handled in one frame. The button that took the press still gets the
  // release, but the finger is no longer over it, so no click follows.
  Input::TouchMove(1, ScreenOf({300, 0}));  // slides off, no drag handler: no drag
  Input::TouchUp(1);
  RunFrames(1);
  EXPECT_EQ(screen.events, (std::vector<std::string>{"press PlusBtn", "release PlusBtn"}));
  EXPECT_TRUE(screen.senders.empty());
  EXPECT_EQ(button.GetState(), Button::State::Normal);

  // A disabled button takes the touch and calls nothing.
  button.SetIsEnabled(false);
  // The event count stays at two, the press and release from before, so the disabled button
  // reports neither of them nor a click.
  Input::Tap(ScreenOf({0, 0}));
  RunFrames(1);
  EXPECT_EQ(screen.events.size(), 2u);
  EXPECT_TRUE(screen.senders.empty());
  EXPECT_EQ(button.GetState(), Button::State::Disabled);
}

TEST_F(UiTest, PressButtonByPathUsesTheSameDelivery) {
  Screen& screen = Root().AddComponent<Screen>();
  GameObject& shop = GameObject::Create("Shop", &Root());
  GameObject& buy = Touchable("BuyBtn", shop, {0, 0});
  buy.AddComponent<Button>().onClick.Add(&screen, &Screen::TouchSlot, &buy);

  // True means the press was accepted; the handler itself runs in the next frame, as with a real
  // touch.
  EXPECT_TRUE(Input::PressButton("UI Root/Shop/BuyBtn"));
  RunFrames(1);
  EXPECT_EQ(screen.senders, (std::vector<std::string>{"BuyBtn"}));

  EXPECT_FALSE(Input::PressButton("UI Root/Shop/Missing"));
  buy.GetComponent<HitArea>()->SetEnabled(false);
  EXPECT_FALSE(Input::PressButton("UI Root/Shop/BuyBtn"));
  buy.GetComponent<HitArea>()->SetEnabled(true);
  shop.SetActive(false);
  EXPECT_FALSE(Input::PressButton("UI Root/Shop/BuyBtn"));
  // One log line for each refusal: an unknown path, a switched-off hit area and an inactive
  // parent. The accepted press adds none.
  EXPECT_EQ(Logs().Count("PressButton"), 3);
  RunFrames(1);
  EXPECT_EQ(screen.senders.size(), 1u);
  EXPECT_EQ(UiRoot::PathOf(buy), "UI Root/Shop/BuyBtn");
}

TEST_F(UiTest, DragAndDropNamesTheObjectUnderTheFinger) {
  std::vector<std::string> drops;
  GameObject& list = GameObject::Create("List", &Root());
  GameObject& w = Touchable("W", list, {-300, 0});
  Slot& slot = w.AddComponent<Slot>();
  slot.drops = &drops;
  Touchable("Z", list, {300, 0});

  Input::TouchDown(0, ScreenOf({-300, 0}));
  // Moving 300 units away from the press point starts the drag, and by the end of the frame the
  // slot has moved from x -300 to 0.
  Input::TouchMove(0, ScreenOf({0, 0}));
  RunFrames(1);
  EXPECT_TRUE(slot.IsDragging());
  EXPECT_FLOAT_EQ(w.GetTransform().LocalPosition().x, 0.0f);  // follows the finger
  // Lands 10 right of and 5 above the centre of "Z", so the drop need not be exact.
  Input::TouchMove(0, ScreenOf({310, 5}));
  Input::TouchUp(0);
  RunFrames(1);
  // The slot itself sits under the finger too, but the drop names what lies beneath it.
  EXPECT_EQ(drops, (std::vector<std::string>{"Z"}));
  EXPECT_FLOAT_EQ(w.GetTransform().LocalPosition().x, -300.0f);  // put back by the default

  Input::TouchDown(0, ScreenOf({-300, 0}));
  Input::TouchMove(0, ScreenOf({0, 300}));
  Input::TouchUp(0);
  RunFrames(1);
  // No other widget lies at (0, 300), so the surface is null and the handler writes "nothing".
  EXPECT_EQ(drops, (std::vector<std::string>{"Z", "nothing"}));
}

namespace {
// Writes one four-character entry per Update: W held, W went down, W went up, Escape went down. A
// dash marks a state that is false, so a whole key history can be compared as a list.
class KeyReader : public Component {
 public:
  void Update() override {
    log.push_back(std::string(Input::GetKey(KeyCode::W) ? "W" : "-") +
                  (Input::GetKeyDown(KeyCode::W) ? "v" : "-") + (Input::GetKeyUp(KeyCode::W) ? "^" : "-") +
                  (Input::GetKeyDown(KeyCode::Escape) ? "B" : "-"));
  }
  std::vector<std::string> log;
};
}  // namespace

TEST_F(UiTest, KeyStatesChangeInTheInputPhase) {
  KeyReader& reader = GameObject::Create("Reader").AddComponent<KeyReader>();
  RunFrames(1);
  Input::HoldKey(KeyCode::W);
  // Two frames show that the "down" state lasts for one frame while "held" carries on: "Wv--",
  // then "W---".
  RunFrames(2);
  Input::ReleaseKey(KeyCode::W);
  Input::TapKey(KeyCode::Escape);
  RunFrames(2);
  // In the fourth entry the release of W and the Escape tap share a frame; W already reads as not
  // held while its "up" state is set.
  EXPECT_EQ(reader.log, (std::vector<std::string>{"----", "Wv--", "W---", "--^B", "----"}));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(Input::KeyName(KeyCode::Escape), "Escape");

  EXPECT_EQ(Input::GetDeviceType(), DeviceType::Desktop);
  Input::SetDeviceType(DeviceType::Handheld);
  EXPECT_EQ(Input::GetDeviceType(), DeviceType::Handheld);
}

TEST_F(UiTest, TouchesKeepIdsPositionsAndPhases) {
  Input::TouchDown(3, {100, 200});
  Input::TouchDown(7, {500, 500});
  RunFrames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::TouchMove(3, {130, 260});
  RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The change since the previous frame: 130 - 100 = 30 and 260 - 200 = 60.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 60));
  // The second finger did not move and is listed as stationary rather than dropped.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::FindTouch(3), Vector2(130, 260));
  Input::TouchUp(3);
  RunFrames(1);
  // A lifted finger stays in the list for one more frame, so readers can see it end; it is gone in
  // the frame after.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  RunFrames(1);
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_FALSE(Input::FindTouch(3).has_value());
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(UiTest, UiCameraConvertsBetweenScreenAndWorld) {
  Input::SetScreenSize(1920, 1080);
  UiRootOf().SetManualHeight(720);  // 1.5 screen pixels per virtual pixel
  // The root is moved and halved in scale, so root, world and screen coordinates all differ and a
  // mix-up between them cannot go unnoticed.
  Root().GetTransform().SetPosition({1000, 0, 0});
  Root().GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  UiCamera& camera = *UiRootOf().GetCamera();

  EXPECT_FLOAT_EQ(UiRootOf().PixelSizeAdjustment(), 720.0f / 1080.0f);
  // 1920 screen pixels times 720/1080 gives 1280 virtual pixels.
  EXPECT_FLOAT_EQ(UiRootOf().VirtualSize().x, 1280.0f);
  Vector3 centre = camera.ScreenToWorldPoint({960, 540, 0});
  EXPECT_FLOAT_EQ(centre.x, 1000.0f);
  Vector3 corner = camera.ViewportToWorldPoint({1, 1, 0});
  // The right edge is 640 virtual pixels from the centre, which the root's scale halves to 320
  // world units: x = 1320. Likewise y = 360 * 0.5 = 180.
  EXPECT_FLOAT_EQ(corner.x, 1000.0f + 640.0f * 0.5f);
  EXPECT_FLOAT_EQ(corner.y, 360.0f * 0.5f);
  Vector3 back = camera.WorldToScreenPoint(corner);
  EXPECT_NEAR(back.x, 1920.0f, 1e-3);
  EXPECT_NEAR(back.y, 1080.0f, 1e-3);
  Vector3 vp = camera.WorldToViewportPoint(centre);
  EXPECT_NEAR(vp.x, 0.5f, 1e-6);

  // The visible range ends at x = 640 in root coordinates: a rectangle from 600 to 700 overlaps
  // it, while one from 700 to 800 lies wholly outside.
  EXPECT_TRUE(UiRootOf().IsOnScreen(UiRect{600, 0, 700, 10}));  // reaches into the right edge
  EXPECT_FALSE(UiRootOf().IsOnScreen(UiRect{700, 0, 800, 10}));

  // Hit testing follows the same mapping: a widget at root (100, 0) is at screen x 960 + 150.
  GameObject& b = Touchable("B", Root(), {100, 0}, {20, 20});
  ClickCounter& counter = b.AddComponent<ClickCounter>();
  Input::Tap({1110, 540});
  RunFrames(1);
  EXPECT_EQ(counter.clicks, 1);
  // The hit point is in world units: the widget's 100 root units shrink to 50 under the root's
  // scale.
  EXPECT_NEAR(UiCamera::LastHitPoint().x, 1000.0f + 50.0f, 1e-3);
  EXPECT_EQ(UiCamera::CurrentTouchId(), 0);
}

TEST_F(UiTest, UiRootConversionsFollowItsCameraAtEveryMoment) {
  GameObject& rig = GameObject::Create("Rig", &Root());
  GameObject& spare = GameObject::Create("Spare", &Root());
  // The spare camera sits off-centre, so the result shows when it takes over from the main one.
  spare.GetTransform().SetLocalPosition({-100, 0, 0});
  spare.AddComponent<UiCamera>();
  Transform& camera = UiRootOf().GetCamera()->GetTransform();
  struct Case {
    const char* what;
    std::function<void()> change;
    Vector3 centre;  // the root point at the middle of the screen afterwards
  };
  // The cases build on each other, each starting from the state the one before left behind, so
  // their order matters.
  const Case cases[] = {
      {"camera moved",
       [&] {
         camera.SetLocalPosition({50, -20, 0});
       },
       {50, -20, 0}},
      {"camera under a rig", [&] { camera.SetParent(&rig.GetTransform(), true); }, {50, -20, 0}},
      {"rig moved",
       [&] {
         // The camera keeps its offset (50, -20) inside the rig, so the centre becomes (10, 10) +
         // (50, -20) = (60, -10).
         rig.GetTransform().SetLocalPosition({10, 10, 0});
       },
       {60, -10, 0}},
      {"rig turned",
       [&] {
         // A quarter turn maps the offset (50, -20) to (20, 50); adding the rig's (10, 10) gives
         // (30, 60).
         rig.GetTransform().SetLocalEulerAngles({0, 0, 90});
       },
       {30, 60, 0}},
      {"root moved and scaled",
       [&] {
         // The camera hangs below the root and moves with it, so the centre in root coordinates
         // stays the same.
         Root().GetTransform().SetPosition({500, 0, 0}),
             Root().GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
       },
       {30, 60, 0}},
      {"camera left the root", [&] { camera.SetParent(nullptr); }, {-100, 0, 0}},
      {"screen resized", [&] { Input::SetScreenSize(640, 360); }, {-100, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)UiRootOf().ScreenToLocal({0, 0, 0});
    (void)UiRootOf().LocalToScreen({0, 0, 0});
    // The two conversions above run before the change, so that any result kept from the old setup
    // would show up as a wrong centre below.
    c.change();
    const float width = static_cast<float>(Input::ScreenWidth());
    const float height = static_cast<float>(Input::ScreenHeight());
    Vector3 middle = UiRootOf().ScreenToLocal({width * 0.5f, height * 0.5f, 0});
    EXPECT_NEAR(middle.x, c.centre.x, 1e-3f);
    EXPECT_NEAR(middle.y, c.centre.y, 1e-3f);
    // Goes the opposite way with the expected point, so both directions must agree on the same
    // camera.
    Vector3 back = UiRootOf().LocalToScreen(c.centre);
    EXPECT_NEAR(back.x, width * 0.5f, 1e-3f);
    EXPECT_NEAR(back.y, height * 0.5f, 1e-3f);
  }
}

namespace {
class ShopBase : public Component {
 public:
  void SetShopType(const std::string& type, int count) { calls.push_back(type + std::to_string(count)); }
  std::vector<std::string> calls;
};
// Adds nothing of its own; it lets the test bind a method of the base class to an object of a
// derived one.
class CashShop : public ShopBase {};
}  // namespace

TEST_F(UiTest, BoundArgumentsKeepTheirOwnCopies) {
  CashShop& shop = Root().AddComponent<CashShop>();
  Button& b = Touchable("Tab", Root(), {0, 0}).AddComponent<Button>();
  {
    std::string type = "Cash";
    // The string dies at the closing brace, before the click. The handler must hold its own copy
    // of the text, as a kept pointer would dangle by then.
    b.onClick.Add(&shop, &ShopBase::SetShopType, type.c_str(), 3);
  }
  // Calls the handlers directly, so no frame has to run before the check.
  b.Click();
  EXPECT_EQ(shop.calls, (std::vector<std::string>{"Cash3"}));
}
