/*
 * Drives qv::FrontEnd against a small scene with scripts, typed keys and the text it draws.
 * Buttons and keys end in TestScreen's log, so a test proves that input took the real path by
 * comparing that log. FrontEndRun loads the scene anew for each test and runs one frame before the
 * body. The FrontEndScript tests need no scene: they check the parsing of script lines, terminal
 * bytes and command-line options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/InputScript.h"
#include "app/Terminal.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/KeyShortcut.h"
#include "engine/render/MapSymbol.h"
#include "engine/scene/Runner.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"

using engine::GameObject;
using engine::KeyCode;

namespace {

// The screen of the tiny test scene: what its buttons did.
class TestScreen : public engine::Component {
 public:
  void TouchStart() { log.push_back("start"); }
  void TouchShop() { log.push_back("shop"); }
  // Logs "?" when no button is current, so a test that finds "attack" also proves that
  // Button::Current() is set while an onPress handler runs.
  void PressAttack() { log.push_back(engine::Button::Current() ? "attack" : "?"); }
  void Update() override {
    if (engine::Input::GetKeyDown(KeyCode::Escape)) log.push_back("back");
    // Counts frames rather than presses, which lets a test measure how long a typed key stays
    // held.
    if (engine::Input::GetKey(KeyCode::W)) ++framesWithW;
  }
  std::vector<std::string> log;
  int framesWithW = 0;
};

engine::Label& AddLabel(GameObject& parent, const char* name, engine::Vector2 at, int depth,
                        const std::string& text) {
  GameObject& o = GameObject::Create(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  auto& label = o.AddComponent<engine::Label>();
  label.SetDepth(depth);
  label.SetText(text);
  return label;
}

// The caption is a child label one depth above the sprite. Scripts can name the button by this
// caption ("press Start") or by its object path.
engine::Button& AddButton(GameObject& parent, const char* name, engine::Vector2 at, int depth,
                          const char* caption) {
  GameObject& o = GameObject::Create(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  auto& sprite = o.AddComponent<engine::Sprite>();
  sprite.SetSize({160, 60});
  sprite.SetDepth(depth);
  AddLabel(o, "Label", {0, 0}, depth + 1, caption);
  return o.AddComponent<engine::Button>();
}

// What a text entry was submitted with.
class EntryLog : public engine::Component {
 public:
  // Current() is used without a null check, so this may be called only from an InputField's
  // onSubmit.
  void Submitted() { values.push_back(engine::InputField::Current()->Value()); }
  std::vector<std::string> values;
};

// A backdrop that closes its dialog when touched (a hit area without a button).
class TouchToClose : public engine::Component, public engine::PointerHandler {
 public:
  void OnClick() override { engine::Destroy(&GetGameObject()); }
};

// Builds two top-level objects, "UI Root" and "AudioMgr". The object names matter: tests look them
// up by path, such as "UI Root/TestUI/StartBtn".
void BuildTestScene(engine::Scene&) {
  GameObject& root = GameObject::Create("UI Root");
  root.AddComponent<engine::UiRoot>();
  GameObject::Create("Camera", &root).AddComponent<engine::UiCamera>();
  GameObject& panel = GameObject::Create("TestUI", &root);
  auto& screen = panel.AddComponent<TestScreen>();
  // Depth, not creation, orders the screen.
  AddLabel(panel, "Footer", {0, -300}, 5, "[ff0000]Bottom[-] line");
  // Made after the footer but with depth 1 against 5, so it must come out first on the drawn
  // screen.
  AddLabel(panel, "Title", {0, 300}, 1, "Hello\nsecond line");
  AddButton(panel, "StartBtn", {0, 0}, 2, "Start").onClick.Add(&screen, &TestScreen::TouchStart);
  AddButton(panel, "ShopBtn", {0, -100}, 3, "Shop").onClick.Add(&screen, &TestScreen::TouchShop);
  // Attack listens to onPress where the other two use onClick, so it reacts when the touch goes
  // down. Its shortcut is what the screen shows as "(space)".
  engine::Button& attack = AddButton(panel, "AttackBtn", {500, -300}, 4, "Attack");
  attack.onPress.Add(&screen, &TestScreen::PressAttack);
  attack.GetGameObject().AddComponent<engine::KeyShortcut>(KeyCode::Space);
  // Placed beside the panel, not in it, and given no button: a script can press it by path, yet it
  // gets no number on the drawn screen.
  GameObject& backdrop = GameObject::Create("Backdrop", &root);
  backdrop.GetTransform().SetLocalPosition({-500, 300});
  backdrop.AddComponent<engine::HitArea>().SetSize({50, 50});
  backdrop.AddComponent<TouchToClose>();
  // The label is active itself but its parent is not. The exact screen text expected below has no
  // "not shown" line, so an inactive parent must hide its children.
  GameObject& hidden = GameObject::Create("Hidden", &panel);
  AddLabel(hidden, "Secret", {0, 0}, 9, "not shown");
  hidden.SetActive(false);

  engine::AudioClip::Register("Town_01", 60.0f);
  auto& music = GameObject::Create("AudioMgr").AddComponent<engine::AudioSource>();
  music.SetClip(engine::AudioClip::Find("Town_01"));
  music.SetLoop(true);
  music.Play();
}

class FrontEndRun : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneManager::Register("FrontEndTestScene", BuildTestScene);
    LoadSceneNow("FrontEndTestScene");
    RunFrames(1);
  }
  // Looks the panel up on each call and dereferences the result, so it works only while the test
  // scene is loaded.
  TestScreen& Screen() { return *GameObject::Find("UI Root/TestUI")->GetComponent<TestScreen>(); }
  // A parse error fails the test but does not stop it. The empty script returned then avoids
  // reading an optional that holds nothing.
  qv::InputScript Script(const std::string& text) {
    std::string error;
    auto script = qv::InputScript::Parse(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script ? *script : qv::InputScript{};
  }
  // Runs the loop until the script ends or frameLimit is reached and returns the number of frames
  // run. The default of 2000 frames is about 33 seconds at 60 frames a second, and keeps a stuck
  // script from running forever.
  long long RunHeadless(qv::FrontEnd& frontEnd, const std::string& text, int frameLimit = 2000) {
    frontEnd.SetScript(Script(text));
    engine::RunOptions options;
    options.headless = true;
    options.frames = frameLimit;
    return engine::RunLoop(GetEngine(), options);
  }
};

TEST_F(FrontEndRun, ScriptedRunPressesButtonsByCaptionAndPathThroughTheInputPath) {
  qv::FrontEnd frontEnd(GetEngine(), false);
  long long frames = RunHeadless(frontEnd,
                                 "# a short session\n"
                                 "wait 0.5\n"
                                 "press Start\n"
                                 "press UI Root/TestUI/ShopBtn\n"
                                 "tap escape\n"
                                 "press UI Root/Backdrop\n");
  // One tap of escape gives exactly one "back", since the log is compared whole. The backdrop
  // writes no entry; its press shows only in the object being gone.
  EXPECT_EQ(Screen().log, (std::vector<std::string>{"start", "shop", "back"}));
  EXPECT_EQ(GameObject::Find("UI Root/Backdrop"), nullptr);
  EXPECT_FALSE(frontEnd.ScriptFailed());
  EXPECT_TRUE(frontEnd.ScriptDone());
  // 30 frames of waiting, one per press and tap, then the script's end stops the run.
  EXPECT_GE(frames, 34);
  // 0.5 seconds is 30 frames and the four other steps add one each, which makes 34; three more are
  // allowed for ending the run.
  EXPECT_LE(frames, 37);
}

TEST_F(FrontEndRun, PressStepWaitsForItsButtonThenFailsTheRun) {
  qv::FrontEnd frontEnd(GetEngine(), false);
  // The second line names a button that does exist, so the empty log below shows that a failed
  // step ends the script instead of being skipped.
  long long frames = RunHeadless(frontEnd, "press Nowhere\npress Start\n");
  EXPECT_TRUE(frontEnd.ScriptFailed());
  EXPECT_TRUE(Logs().Contains("script line 1: no button Nowhere to press"));
  EXPECT_TRUE(Screen().log.empty());
  EXPECT_NEAR(static_cast<double>(frames), qv::FrontEnd::kPressWaitSeconds * 60.0, 2.0);
}

TEST_F(FrontEndRun, ScreenShowsLabelsAndButtonsInDepthOrderWithKeysAndMusic) {
  qv::FrontEnd frontEnd(GetEngine(), false);
  // The text is built from the scene as it stands at the call, which is why the later checks can
  // move or switch off an object and read again without running a frame.
  std::string screen = frontEnd.Screen();
  EXPECT_EQ(screen,
            "== FrontEndTestScene ==   music: Town_01\n"
            "Hello\n"
            "second line\n"
            "[1] Start\n"
            "[2] Shop\n"
            "[3] Attack (space)\n"
            "Bottom line\n"
            "\n"
            "keys: [x] press a button   W/A/S/D move   space attack   Esc back   q quit\n");
  // Sounds show while they play.
  engine::AudioClip::Register("Touch_01", 0.2f);
  auto* audio = GameObject::Find("AudioMgr")->GetComponent<engine::AudioSource>();
  audio->PlayOneShot(*engine::AudioClip::Find("Touch_01"));
  // rfind with position 0 can match only at the start, so this tests that the screen begins with
  // the heading.
  EXPECT_EQ(frontEnd.Screen().rfind("== FrontEndTestScene ==   music: Town_01   sound: Touch_01\n", 0), 0u);
  // The clip lasts 0.2 seconds, so 0.25 is just enough for it to end.
  RunSeconds(0.25);
  EXPECT_EQ(frontEnd.Screen().find("sound:"), std::string::npos);

  // A label slid off the screen is not shown.
  GameObject::Find("UI Root/TestUI/Title")->GetTransform().SetLocalPosition({0, 2000});
  EXPECT_EQ(frontEnd.Screen().find("Hello"), std::string::npos);
  // A button switched off leaves the screen and the keys move up.
  GameObject::Find("UI Root/TestUI/StartBtn")->SetActive(false);
  screen = frontEnd.Screen();
  // The numbers follow what is visible: with Start gone, Shop moves from 2 to 1 and Attack from 3
  // to 2.
  EXPECT_NE(screen.find("[1] Shop\n[2] Attack (space)\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Start"), std::string::npos);
}

TEST_F(FrontEndRun, TypedKeysPressButtonsHoldMovementAndTheAttackButtonAndQuit) {
  qv::FrontEnd frontEnd(GetEngine(), false);
  // A typed key is a pair: a character with KeyCode::None, or 0 with a key code for keys that have
  // no character. '2' picks the second button on the screen, Shop.
  frontEnd.Type({'2', KeyCode::None});
  RunFrames(1);
  EXPECT_EQ(Screen().log, (std::vector<std::string>{"shop"}));

  // A typed W is held over the terminal's repeat delay, then let go.
  frontEnd.Type({'w', KeyCode::None});
  RunFrames(1);
  EXPECT_TRUE(engine::Input::GetKey(KeyCode::W));
  // 0.05 seconds is three frames past the hold, so the key must be up by now. The frame count
  // below checks that it was not let go early either.
  RunSeconds(qv::FrontEnd::kFirstHoldSeconds + 0.05);
  EXPECT_FALSE(engine::Input::GetKey(KeyCode::W));
  EXPECT_NEAR(Screen().framesWithW, qv::FrontEnd::kFirstHoldSeconds * 60.0, 2.0);

  // The arrows steer like W/A/S/D.
  frontEnd.Type({0, KeyCode::UpArrow});
  // The arrow shows up as W, not as UpArrow, so game code that reads only W/A/S/D needs no change.
  RunFrames(1);
  EXPECT_TRUE(engine::Input::GetKey(KeyCode::W));
  RunSeconds(1.0);

  // Space holds the attack button down: its press handler runs through a real touch.
  frontEnd.Type({' ', KeyCode::None});
  RunFrames(1);
  EXPECT_EQ(Screen().log.back(), "attack");
  EXPECT_TRUE(engine::Input::GetKey(KeyCode::Space));
  // Space is both a held key and a touch on the button. Both last beyond this frame, and the touch
  // must be lifted within the second that follows.
  EXPECT_EQ(engine::Input::TouchCount(), 1);
  RunSeconds(1.0);
  EXPECT_EQ(engine::Input::TouchCount(), 0);

  frontEnd.Type({0, KeyCode::Escape});
  RunFrames(1);
  EXPECT_EQ(Screen().log.back(), "back");

  EXPECT_FALSE(GetEngine().QuitRequested());
  // Quit is requested inside Type itself, so no frame runs before the check.
  frontEnd.Type({'q', KeyCode::None});
  EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(FrontEndRun, TextEntriesAreWrittenByKeyAtTheTerminalAndByScriptLines) {
  GameObject& entry = GameObject::Create("NameInput", GameObject::Find("UI Root/TestUI"));
  auto& field = entry.AddComponent<engine::InputField>();
  // The label is made empty, so the "Touch Here" found on the screen can come only from
  // defaultText.
  field.label = &AddLabel(entry, "Label", {0, 200}, 6, "");
  field.defaultText = "Touch Here";
  auto& entries = entry.AddComponent<EntryLog>();
  field.onSubmit.Add(&entries, &EntryLog::Submitted);
  // A reference, not a copy, so it shows each later submission.
  const std::vector<std::string>& submitted = entries.values;
  RunFrames(1);

  qv::FrontEnd frontEnd(GetEngine(), false);
  // After the three buttons: its own key, with what its label shows.
  EXPECT_NE(frontEnd.Screen().find("[4] write: Touch Here"), std::string::npos) << frontEnd.Screen();
  frontEnd.Type({'4', KeyCode::None});
  // While writing, every key is text (q does not quit); backspace takes one whole character.
  for (char c : std::string("qw\xea\xb0\x80")) frontEnd.Type({c, KeyCode::None});
  // The last three bytes typed are one UTF-8 character. A single backspace must drop all three and
  // leave "qw"; dropping one byte would leave a broken character.
  frontEnd.Type({'\x7f', KeyCode::None});
  EXPECT_NE(frontEnd.Screen().find("writing: qw_"), std::string::npos) << frontEnd.Screen();
  frontEnd.Type({'\r', KeyCode::None});
  RunFrames(1);
  EXPECT_FALSE(GetEngine().QuitRequested());
  EXPECT_EQ(submitted, (std::vector<std::string>{"qw"}));
  EXPECT_EQ(frontEnd.Screen().find("writing:"), std::string::npos);
  // Escape gives up without writing; the next key presses buttons again.
  frontEnd.Type({'4', KeyCode::None});
  // The z must be thrown away by Escape: submitted stays at one value. If writing were still on,
  // the 2 would become text and Shop would not be logged.
  frontEnd.Type({'z', KeyCode::None});
  frontEnd.Type({0, KeyCode::Escape});
  frontEnd.Type({'2', KeyCode::None});
  RunFrames(1);
  EXPECT_EQ(submitted.size(), 1u);
  EXPECT_EQ(Screen().log, (std::vector<std::string>{"shop"}));

  // The first word names the entry and the rest of the line is the text, so the space in "Kim 2"
  // is kept.
  RunHeadless(frontEnd, "write NameInput Kim 2\n");
  EXPECT_EQ(submitted, (std::vector<std::string>{"qw", "Kim 2"}));
  EXPECT_EQ(field.Value(), "Kim 2");
}

TEST_F(FrontEndRun, BattleMapDrawsMarkedObjectsAroundWhereTheCameraLooks) {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  cameraObject.GetTransform().SetPosition({10, 20, 5});
  cameraObject.GetTransform().SetEulerAngles({90, 0, 0});  // straight down at (10, 0, 5)
  cameraObject.AddComponent<engine::Camera>();
  // Makes a marked object at a world position; x runs along the columns and z up the rows.
  auto place = [](const char* name, engine::Vector3 at, char glyph, engine::MapSymbol::Kind kind) {
    GameObject& o = GameObject::Create(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::MapSymbol>(glyph, kind);
    return &o;
  };
  place("Player", {10, 0, 5}, '@', engine::MapSymbol::Kind::Unit);
  place("Orc", {12, 0, 7}, 'm', engine::MapSymbol::Kind::Unit);
  place("Orc", {8, 0, 5}, 'm', engine::MapSymbol::Kind::Unit);
  // Created after the orc in the same cell, yet the orc is drawn: a unit covers a pickup whatever
  // the order of creation. The legend still lists the coin.
  place("Coin", {12, 0, 7}, '$', engine::MapSymbol::Kind::Pickup);  // under the orc
  // 90 units right of the centre, where the map reaches only 5 columns each way. It is not drawn,
  // but it keeps its legend entry and gives the "1 off the map".
  place("Portal", {100, 0, 5}, 'O', engine::MapSymbol::Kind::Portal);

  qv::MapView view;
  view.columns = 11;
  view.rows = 5;
  view.unitsPerColumn = 1.0f;
  // The centre cell, column 5 of row 2, is the ground point (10, 0, 5). The orc at x 8 is two
  // columns left, at column 3. The one at z 7 is two units further but only one row up, so a row
  // covers more ground than a column. The legend runs in character order and merges the two orcs
  // into "x2".
  std::vector<std::string> lines = view.Render();
  std::vector<std::string> expected = {
      "+-----------+", "|           |",
      "|       m   |",  // x 12 -> column 7, z 7 -> row 1
      "|   m @     |",  // z 5 -> row 2, x 10 -> the middle column
      "|           |", "|           |",
      "+-----------+", "$ Coin  @ Player  O Portal  m Orc x2  (1 off the map)",
  };
  EXPECT_EQ(lines, expected);

  // The whole screen shows the map too.
  qv::FrontEnd frontEnd(GetEngine(), false);
  EXPECT_NE(frontEnd.Screen().find("@ Player"), std::string::npos);
}

TEST_F(FrontEndRun, WaitGoneGoesOnAtOnceForATextNotShown) {
  qv::FrontEnd frontEnd(GetEngine(), false);
  // The opposite of press: a text that is missing lets waitgone pass, where a missing button makes
  // press wait and then fail.
  RunHeadless(frontEnd, "waitgone Nowhere\npress Start\n");
  EXPECT_FALSE(frontEnd.ScriptFailed());
  EXPECT_EQ(Screen().log, (std::vector<std::string>{"start"}));
}

TEST_F(FrontEndRun, WaitGoneFailsTheRunWhenTheTextStays) {
  qv::FrontEnd frontEnd(GetEngine(), false);
  // Start never leaves the screen, so the step has to time out. The limit of 20000 frames, about
  // 333 seconds, leaves room for that to happen before the frame limit ends the run.
  const long long frames = RunHeadless(frontEnd, "waitgone Start\npress Start\n", 20000);
  EXPECT_TRUE(frontEnd.ScriptFailed());
  EXPECT_TRUE(Logs().Contains("script line 1: the screen still shows Start"));
  EXPECT_NEAR(static_cast<double>(frames), qv::FrontEnd::kGoneWaitSeconds * 60.0, 2.0);
  EXPECT_TRUE(Screen().log.empty());
}

TEST(FrontEndScript, MalformedLinesNameTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wait\n", "script line 1: wait needs a number of seconds"},
      {"wait soon\n", "script line 1: wait needs a number of seconds"},
      {"\n# ok\npress\n", "script line 3: press needs a button caption, name or path"},
      {"hold w\n", "script line 1: hold needs a key and a number of seconds"},
      {"hold jump 1\n", "script line 1: unknown key jump"},
      {"tap\n", "script line 1: unknown key "},
      {"dance 1\n", "script line 1: unknown step dance"},
      {"write NickInput\n", "script line 1: write needs a text entry and a text"},
      {"drag UI Root/Slot\n", "script line 1: drag needs what to drag, \"onto\" and where"},
      {"drag onto Enter\n", "script line 1: drag needs what to drag, \"onto\" and where"},
      {"waitgone\n", "script line 1: waitgone needs a text"},
  };
  for (const auto& [text, message] : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(qv::InputScript::Parse(text, error).has_value()) << text;
    EXPECT_EQ(error, message);
  }
  std::string error;
  // Both paths contain spaces, so the word "onto" is what divides the line, not the number of
  // words.
  auto drag = qv::InputScript::Parse("drag UI Root/List/Slot 1 onto UI Root/List/Slot 2", error);
  ASSERT_TRUE(drag.has_value()) << error;
  EXPECT_EQ(drag->Steps()[0].kind, qv::ScriptStep::Kind::Drag);
  EXPECT_EQ(drag->Steps()[0].text, "UI Root/List/Slot 1");
  EXPECT_EQ(drag->Steps()[0].target, "UI Root/List/Slot 2");
  // The comment and the spaces before it must go, leaving "Buy Now". The last line has no line
  // break and still counts as the fourth step.
  auto script = qv::InputScript::Parse("press Buy Now  # the shop\nhold space 0.5\ntype 12\nquit", error);
  ASSERT_TRUE(script.has_value()) << error;
  ASSERT_EQ(script->Steps().size(), 4u);
  EXPECT_EQ(script->Steps()[0].text, "Buy Now");
  EXPECT_EQ(script->Steps()[1].key, KeyCode::Space);
  EXPECT_DOUBLE_EQ(script->Steps()[1].seconds, 0.5);
  EXPECT_EQ(qv::InputScript::KeyByName("Alpha1"), KeyCode::Alpha1);
  EXPECT_EQ(qv::InputScript::KeyByName("esc"), KeyCode::Escape);
  EXPECT_FALSE(qv::InputScript::Load("/nonexistent/script.txt", error).has_value());
}

TEST(FrontEndScript, TerminalBytesDecodeIntoKeys) {
  using qv::TypedKey;
  // An escape byte followed by another sequence is the Escape key alone. The modifier in "[1;5C"
  // is dropped, leaving a plain right arrow, and "[5~" yields no key at all, so the q after it
  // must still be read.
  EXPECT_EQ(qv::DecodeKeys("1w\x1b[A\x1b\x1b[1;5C\x1b[5~q"), (std::vector<TypedKey>{{'1', KeyCode::None},
                                                                                    {'w', KeyCode::None},
                                                                                    {0, KeyCode::UpArrow},
                                                                                    {0, KeyCode::Escape},
                                                                                    {0, KeyCode::RightArrow},
                                                                                    {'q', KeyCode::None}}));
  // With nothing after it, the escape byte is taken as the key and not kept as the start of a
  // sequence.
  EXPECT_EQ(qv::DecodeKeys("\x1b"), (std::vector<TypedKey>{{0, KeyCode::Escape}}));
}

TEST(FrontEndScript, ScriptOptionNeedsAFile) {
  EXPECT_EQ(engine::ParseRunOptions({"--script", "steps.txt", "--headless"}).script, "steps.txt");
  EXPECT_EQ(engine::ParseRunOptions({"--script=steps.txt"}).script, "steps.txt");
  // A missing value and an empty one are both errors, reported in the error field of the result.
  EXPECT_FALSE(engine::ParseRunOptions({"--script"}).error.empty());
  EXPECT_FALSE(engine::ParseRunOptions({"--script="}).error.empty());
  EXPECT_NE(engine::RunUsage().find("--script FILE"), std::string::npos);
}

}  // namespace
