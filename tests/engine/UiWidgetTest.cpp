/*
 * Exercises the layout, text, value, input, scrolling and visibility rules of the UI widgets on
 * the root supplied by the fixture. Each test builds its own objects under Root(), drives them
 * with setters or simulated input, and compares positions, text or values. Results of input and of
 * automatic layout are read after a frame has run, while direct calls such as Reposition, SetValue
 * and MoveRelative are checked at once. Expected positions have y pointing up, so later rows have
 * lower y values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Typewriter.h"
#include "engine/ui/UiCamera.h"
#include "tests/engine/UiFixture.h"

using namespace engine;
using enginetest::UiTest;

namespace {
// Results follow the order of the given items, not their order under the grid, so callers can list
// objects in the order they expect the cells to be filled.
std::vector<Vector2> Positions(const std::vector<GameObject*>& items) {
  std::vector<Vector2> p;
  for (GameObject* o : items) p.push_back(o->GetTransform().LocalPosition().XY());
  return p;
}
}  // namespace

TEST_F(UiTest, GridRepositionsAfterDestroyAndHideInTheSameFrame) {
  GameObject& list = GameObject::Create("ItemList", &Root());
  Grid& grid = list.AddComponent<Grid>();
  grid.cellWidth = 100;
  grid.cellHeight = 50;
  // With two cells to a line, cell i lies at (100 * (i % 2), -50 * (i / 2)). E, at index 4,
  // therefore lands at (0, -100).
  grid.maxPerLine = 2;
  std::vector<GameObject*> items;
  for (const char* name : {"A", "B", "C", "D", "E"}) items.push_back(&GameObject::Create(name, &list));
  RunFrames(1);
  EXPECT_EQ(Positions(items), (std::vector<Vector2>{{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}));

  Destroy(items[1]);
  items[2]->SetActive(false);
  EXPECT_EQ(grid.GetChildList().size(), 3u);  // neither takes a cell, at once
  RunFrames(1);
  EXPECT_EQ(items[0]->GetTransform().LocalPosition().XY(), Vector2(0, 0));
  EXPECT_EQ(items[3]->GetTransform().LocalPosition().XY(), Vector2(100, 0));
  // With B and C out, E is the third child counted: index 2, first cell of the second line.
  EXPECT_EQ(items[4]->GetTransform().LocalPosition().XY(), Vector2(0, -50));

  // Moved in the order, shown again, and a new child: the order under the grid is the order.
  items[4]->GetTransform().SetAsFirstSibling();
  items[2]->SetActive(true);
  GameObject& f = GameObject::Create("F", &list);
  RunFrames(1);
  std::vector<std::string> names;
  for (Transform* t : grid.GetChildList()) names.push_back(t->GetGameObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"E", "A", "C", "D", "F"}));
  EXPECT_EQ(Positions({items[4], items[0], items[2], items[3], &f}),
            (std::vector<Vector2>{{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}));

  // On request, at once; vertical arrangement runs down first.
  grid.arrangement = Grid::Arrangement::Vertical;
  grid.Reposition();
  // maxPerLine now limits a column instead of a row. E and A fill the first column, C and D the
  // second, so A drops to (0, -50) and C moves to the top of the next column.
  EXPECT_EQ(items[0]->GetTransform().LocalPosition().XY(), Vector2(0, -50));
  EXPECT_EQ(items[2]->GetTransform().LocalPosition().XY(), Vector2(100, 0));

  // Taken to another parent: the rest close up the next frame.
  items[0]->GetTransform().SetParent(&Root().GetTransform(), false);
  RunFrames(1);
  // Without A the columns refill as E, C and then D, F.
  EXPECT_EQ(Positions({items[4], items[2], items[3], &f}),
            (std::vector<Vector2>{{0, 0}, {0, -50}, {100, 0}, {100, -50}}));
}

TEST_F(UiTest, TableSizesRowsAndColumnsByTheirWidgets) {
  GameObject& list = GameObject::Create("Table", &Root());
  Table& table = list.AddComponent<Table>();
  table.columns = 2;
  std::vector<GameObject*> rows;
  for (Vector2 size : {Vector2{100, 40}, Vector2{60, 80}, Vector2{120, 20}}) {
    GameObject& row = GameObject::Create("Row", &list);
    row.AddComponent<Sprite>().SetSize(size);
    rows.push_back(&row);
  }
  GameObject& hidden = GameObject::Create("Hidden", &list);
  hidden.AddComponent<Sprite>();
  hidden.SetActive(false);
  table.Reposition();
  // Column widths 120 and 60, row heights 80 and 20; each cell's top left at its corner.
  EXPECT_EQ(rows[0]->GetTransform().LocalPosition().XY(), Vector2(50, -20));
  // Column 0 is 120 wide, so this sprite's centre is at 120 + 60 / 2 = 150, and half its height of
  // 80 puts it at -40. The third one sits below the 80 high row: -80 - 20 / 2 = -90.
  EXPECT_EQ(rows[1]->GetTransform().LocalPosition().XY(), Vector2(150, -40));
  EXPECT_EQ(rows[2]->GetTransform().LocalPosition().XY(), Vector2(60, -90));
  Destroy(rows[0]);
  RunFrames(1);
  // The 60 by 80 sprite moves into the first cell, giving (30, -40). Destroying a child is enough
  // to cause the new layout; Reposition is not called again.
  EXPECT_EQ(rows[1]->GetTransform().LocalPosition().XY(), Vector2(30, -40));
}

TEST_F(UiTest, LabelReadsPlainTextAndColours) {
  Label& label = GameObject::Create("Title", &Root()).AddComponent<Label>();
  // Escape keeps the tag-like part of the name literal, so its "[-]" does not end the colour
  // early. The single brackets around the name are plain text too.
  label.SetText("[ffef38][" + Markup::Escape("[-]Nick") + "][-] hi");
  EXPECT_EQ(label.PlainText(), "[[-]Nick] hi");
  label.SetColor(Color(1, 1, 1, 0.5f));
  std::vector<TextRun> runs = label.Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The tag sets the run's colour, but the label's own alpha of 0.5 still applies to it.
  EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
  EXPECT_EQ(runs[1].text, " hi");
  label.SetSupportsMarkup(false);
  EXPECT_EQ(label.PlainText(), label.Text());
}

TEST_F(UiTest, TypewriterRevealsLettersAndRestartsFromTheFirst) {
  GameObject& talk = GameObject::Create("Talk", &Root());
  Label& label = talk.AddComponent<Label>();
  label.SetText("[000000]안녕하세요[-]");
  Typewriter& tw = talk.AddComponent<Typewriter>();
  tw.charsPerSecond = 10;
  int finished = 0;
  tw.onFinished.Add([&] { ++finished; });
  // Adding the typewriter empties the displayed text before any frame has run.
  EXPECT_EQ(label.DisplayPlainText(), "");
  // 0.25 s at 10 letters a second is 2.5, which shows two whole letters. Neither the colour tag
  // nor the several bytes of a Korean letter count as extra letters.
  RunSeconds(0.25);
  EXPECT_EQ(label.DisplayPlainText(), "안녕");
  EXPECT_EQ(label.PlainText(), "안녕하세요");  // the text itself is whole
  // 0.55 s in total covers all five letters, so onFinished fires once and the component goes
  // inactive.
  RunSeconds(0.3);
  EXPECT_EQ(label.DisplayPlainText(), "안녕하세요");
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tw.IsActive());

  label.SetText("Hello");
  Time::timeScale = 0.0f;  // a paused game: the text still comes in
  // The typewriter had finished, so the new text needs this call to be revealed from its first
  // letter.
  tw.ResetToBeginning();
  EXPECT_EQ(label.DisplayText(), "");
  RunSeconds(0.15);
  EXPECT_EQ(label.DisplayText(), "H");
  // Finishing early shows the remaining letters and fires onFinished, just as running to the end
  // does.
  tw.Finish();
  EXPECT_EQ(label.DisplayText(), "Hello");
  EXPECT_EQ(finished, 2);
  // timeScale is static and outlives the label. The checks above are EXPECTs, which do not leave
  // the test on failure, so this line is still reached.
  Time::timeScale = 1.0f;
}

TEST_F(UiTest, ProgressBarAndSliderKeepTheirValueWithinZeroAndOne) {
  GameObject& bar = GameObject::Create("ExpBar", &Root());
  ProgressBar& progress = bar.AddComponent<ProgressBar>();
  Sprite& fill = GameObject::Create("Fill", &bar).AddComponent<Sprite>();
  progress.foreground = &fill;
  int changes = 0;
  progress.onChange.Add([&] { ++changes; });
  // Each case starts from the value left by the one before. The stored values run 0.25, 1, 0, 0,
  // 1, and NaN must read as 0 although comparisons with it are false.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                           {1.5f, 1.0f},
                                           {-3.0f, 0.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f}};
  for (auto [in, out] : cases) {
    progress.SetValue(in);
    EXPECT_FLOAT_EQ(progress.Value(), out) << in;
    EXPECT_FLOAT_EQ(fill.FillAmount(), out) << in;
  }
  EXPECT_EQ(changes, 4);  // NaN after 0 changes nothing

  Sprite::RegisterPixelSize("League_Icon_03", {96, 112});
  Sprite& icon = GameObject::Create("LeagueIcon", &Root()).AddComponent<Sprite>();
  icon.SetSpriteName("League_Icon_03");
  icon.MakePixelPerfect();
  EXPECT_EQ(icon.Size(), Vector2(96, 112));
  // No pixel size is registered under this name, so MakePixelPerfect leaves the earlier 96 by 112
  // in place.
  icon.SetSpriteName("Unknown");
  icon.MakePixelPerfect();
  EXPECT_EQ(icon.Size(), Vector2(96, 112));

  GameObject& s = Touchable("Volume", Root(), {0, 0}, {200, 20});
  Slider& slider = s.AddComponent<Slider>();
  // Five steps include both ends: 0, 0.25, 0.5, 0.75 and 1. The slider spans x -100 to 100, so a
  // tap at 30 gives 130 / 200 = 0.65.
  slider.numberOfSteps = 5;
  Input::Tap(ScreenOf({30, 0}));  // 65% of the way: the nearest step is 0.75
  RunFrames(1);
  EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
  Input::TouchDown(0, ScreenOf({0, 0}));
  // The finger leaves the slider's area, but the touch stays with the slider it began on and the
  // value stops at 0.
  Input::TouchMove(0, ScreenOf({-500, 0}));
  Input::TouchUp(0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
}

TEST_F(UiTest, InputFieldCutsAtTheLimitAndSubmits) {
  GameObject& box = GameObject::Create("NickInput", &Root());
  InputField& field = box.AddComponent<InputField>();
  field.label = &GameObject::Create("Label", &box).AddComponent<Label>();
  field.characterLimit = 5;
  field.defaultText = "Nick";
  std::vector<std::string> submitted;
  // InputField::Current() is read inside the handler, where it names the field being submitted.
  field.onSubmit.Add([&] { submitted.push_back(InputField::Current()->Value()); });
  RunFrames(1);
  // Nothing has been entered yet, so the label shows the default text.
  EXPECT_EQ(field.label->Text(), "Nick");

  field.SetValue("가나다라마바");
  EXPECT_EQ(field.Value(), "가나다라마");
  field.SetValue("ab😀cd");  // the emoji is two units: 5 units end inside nothing
  EXPECT_EQ(field.Value(), "ab😀c");
  field.SetValue("abcd😀");  // the cut would split the emoji: it goes whole
  EXPECT_EQ(field.Value(), "abcd");
  field.SetValue("[ff0000]x");
  // The value is cut to five units, and the label shows its bracket as typed instead of reading it
  // as markup.
  EXPECT_EQ(field.label->PlainText(), "[ff00");

  EXPECT_TRUE(Input::EnterText("UI Root/NickInput", "Hero123"));
  RunFrames(1);
  // Entered text passes through the same limit before onSubmit runs, so the handler sees "Hero1".
  EXPECT_EQ(submitted, (std::vector<std::string>{"Hero1"}));
  // The path has to name the object that holds the InputField; its label child is refused.
  EXPECT_FALSE(Input::EnterText("UI Root/NickInput/Label", "x"));
}

TEST_F(UiTest, TogglesOfAGroupActAsOneChoice) {
  std::vector<Toggle*> tabs;
  for (int i = 0; i < 3; ++i) {
    GameObject& tab =
        Touchable(("Tab" + std::to_string(i)).c_str(), Root(), {static_cast<float>(i) * 150.0f, 0});
    Toggle& t = tab.AddComponent<Toggle>();
    // Sharing a group number makes the three exclusive: turning one on turns the others off.
    t.group = 4;
    t.activeSprite = &GameObject::Create("On", &tab).AddComponent<Sprite>();
    tabs.push_back(&t);
  }
  tabs[0]->SetValue(true);
  Input::Tap(ScreenOf({150, 0}));
  RunFrames(1);
  EXPECT_FALSE(tabs[0]->Value());
  EXPECT_TRUE(tabs[1]->Value());
  EXPECT_EQ(Toggle::GetActiveToggle(4), tabs[1]);
  // activeSprite follows the value through its alpha, 0 for off and 1 for on.
  EXPECT_FLOAT_EQ(tabs[0]->activeSprite->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(tabs[1]->activeSprite->Alpha(), 1.0f);
  Input::Tap(ScreenOf({150, 0}));  // the chosen one stays on
  RunFrames(1);
  EXPECT_TRUE(tabs[1]->Value());

  GameObject& check = Touchable("Sound", Root(), {0, 200});
  // This toggle is given no group, so its taps run on, off, on and leave the chosen tab alone.
  Toggle& sound = check.AddComponent<Toggle>();
  Input::Tap(ScreenOf({0, 200}));
  Input::Tap(ScreenOf({0, 200}));
  Input::Tap(ScreenOf({0, 200}));
  RunFrames(1);
  EXPECT_TRUE(sound.Value());
  EXPECT_TRUE(tabs[1]->Value());
}

TEST_F(UiTest, ScrollViewMovesItsPanelAndResets) {
  GameObject& view = GameObject::Create("Scroll", &Root());
  view.GetTransform().SetLocalPosition({0, 100, 0});
  view.AddComponent<Panel>();
  ScrollView& scroll = view.AddComponent<ScrollView>();
  GameObject& row = Touchable("Row", view, {0, 0}, {300, 60});
  row.AddComponent<Sprite>();

  Input::TouchDown(0, ScreenOf({0, 100}));
  Input::TouchMove(0, ScreenOf({40, 180}));  // a drag on a row moves the list, vertically only
  Input::TouchUp(0);
  RunFrames(1);
  // The finger moved by (40, 80). Vertical movement drops the x part, and 100 + 80 gives 180.
  EXPECT_EQ(scroll.PanelPosition(), Vector3(0, 180, 0));
  EXPECT_EQ(scroll.GetPanel(), view.GetComponent<Panel>());
  scroll.ResetPosition();
  // Resetting goes back to where the view was placed, not to zero.
  EXPECT_EQ(scroll.PanelPosition(), Vector3(0, 100, 0));
  scroll.movement = ScrollView::Movement::Horizontal;
  scroll.MoveRelative({-50, 30, 0});
  // Horizontal movement drops the y part, so the 30 has no effect.
  EXPECT_EQ(scroll.PanelPosition(), Vector3(-50, 100, 0));
}

TEST_F(UiTest, VisibleWidgetsComeInDrawingOrderWithTheirAlpha) {
  GameObject& back = GameObject::Create("Back", &Root());
  back.AddComponent<Panel>().SetDepth(0);
  GameObject& front = GameObject::Create("Front", &Root());
  Panel& frontPanel = front.AddComponent<Panel>();
  frontPanel.SetDepth(5);
  Label& title = GameObject::Create("Title", &front).AddComponent<Label>();
  title.SetDepth(1);
  Sprite& frame = GameObject::Create("Frame", &front).AddComponent<Sprite>();
  frame.SetDepth(0);
  Sprite& bg = GameObject::Create("Bg", &back).AddComponent<Sprite>();
  bg.SetDepth(100);
  Sprite& clear = GameObject::Create("Clear", &back).AddComponent<Sprite>();
  clear.SetAlpha(0.0f);
  GameObject& hidden = GameObject::Create("Hidden", &back);
  hidden.AddComponent<Label>();
  hidden.SetActive(false);

  std::vector<Widget*> widgets = UiRootOf().VisibleWidgets();
  // Panel depth is compared before widget depth: bg at 100 in the panel at 0 comes before frame at
  // 0 in the panel at 5. The fully transparent sprite and the inactive label are left out.
  EXPECT_EQ(widgets, (std::vector<Widget*>{&bg, &frame, &title}));
  frontPanel.SetAlpha(0.5f);
  title.SetAlpha(0.5f);
  // Alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25. At panel alpha 0 both front widgets drop
  // out of the list.
  EXPECT_FLOAT_EQ(title.FinalAlpha(), 0.25f);
  frontPanel.SetAlpha(0.0f);
  EXPECT_EQ(UiRootOf().VisibleWidgets(), (std::vector<Widget*>{&bg}));
  EXPECT_EQ(UiRoot::Active(), &UiRootOf());
}

TEST_F(UiTest, ClippingPanelShowsAndTakesTouchesOnlyInsideItsWindow) {
  GameObject& view = GameObject::Create("InvenList", &Root());
  Panel& panel = view.AddComponent<Panel>();
  panel.SetClipping({400, 200});  // root y -100..100
  ScrollView& scroll = view.AddComponent<ScrollView>();
  std::vector<Sprite*> rows;
  for (int i = 0; i < 4; ++i) {
    // The row centres are at y 50, -50, -150 and -250. At 80 high, row 1 ends at -90, inside the
    // window, and row 2 begins at -110, outside it.
    GameObject& row = Touchable(("Row" + std::to_string(i)).c_str(), view,
                                {0, 50.0f - 100.0f * static_cast<float>(i)}, {300, 80});
    rows.push_back(&row.AddComponent<Sprite>());
    rows.back()->SetSize({300, 80});
  }
  // Behind the list, below its window: a button that a clipped row must not steal from.
  GameObject& below = Touchable("Below", Root(), {0, -250}, {300, 80});
  below.AddComponent<Sprite>();
  rows[0]->SetDepth(1);

  auto visible = [&] {
    std::vector<bool> v;
    for (Sprite* s : rows) v.push_back(s->IsVisible());
    return v;
  };
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, false, false}));  // rows 2 and 3 lie below
  Input::Tap(ScreenOf({0, -250}));
  RunFrames(1);
  // Row3 has the same centre as this button but is clipped there, so the touch has to pass through
  // to Below.
  EXPECT_EQ(UiCamera::LastHitObject(), &below);

  scroll.MoveRelative({0, 200, 0});  // scroll up by two rows; the window stays
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, true, true}));
  // The panel moved up by 200, so its clip offset goes down by 200 to hold the window still on the
  // root.
  EXPECT_EQ(panel.ClipOffset(), Vector2(0, -200));
  Input::Tap(ScreenOf({0, 50}));
  RunFrames(1);
  // Row2 started at -150 and now sits at 50, under the tap.
  EXPECT_EQ(UiCamera::LastHitObject()->Name(), "Row2");
  scroll.ResetPosition();
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(panel.ClipOffset(), Vector2(0, 0));
}
