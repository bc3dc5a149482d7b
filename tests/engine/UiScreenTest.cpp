/*
 * Builds a small shop screen from engine widgets, works its buttons by path, by touch and by
 * object, and reads the outcome from label text and the component's coins. BuildCoinShop binds
 * each button's onClick to a CoinShopUI handler. A slot press stores the price that the buy press
 * then subtracts, so a slot has to come before Buy for coins to move. Labels are read after a
 * frame has run. The second test copies the built screen and checks that the copied buttons act on
 * the copied component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/UiFixture.h"

using namespace engine;
using enginetest::UiTest;

namespace {

// A small shop screen: a coin label, a buy button, a grid of offers and a close button.
class CoinShopUI : public Component {
 public:
  // BuildCoinShop fills these refs right after adding the component. _CoinLabel has to be set
  // before Start runs, because Show dereferences it without a check.
  Ref<Label> _CoinLabel;
  Ref<Label> _InfoLabel;
  Ref<Grid> _List;
  std::int64_t coins = 1000000;
  // Zero until a slot is touched, and kept after a purchase, so pressing Buy again charges the
  // same price again.
  int price = 0;

  void Start() override { Show(); }
  void TouchSlot(GameObject* sender) {
    // The object's name picks the price, and every name but Slot_1 costs 250000. Renaming a slot
    // therefore changes what it charges.
    price = sender->Name() == "Slot_1" ? 1500 : 250000;
    // The colour tag is part of the label's text, so tests read this label with PlainText, which
    // gives "1,500" without the tag.
    _InfoLabel->SetText("[ffef38]" + Format::N0(std::int64_t{price}) + "[-]");
  }
  void TouchBuyBtn() {
    coins -= price;
    Show();
  }
  void TouchClose() { Destroy(&GetGameObject()); }

 private:
  void Show() { _CoinLabel->SetText(Format::N0(coins)); }
};

Label& AddLabel(GameObject& parent, const char* name, Vector2 at, int depth) {
  GameObject& o = GameObject::Create(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  Label& l = o.AddComponent<Label>();
  l.SetDepth(depth);
  return l;
}

Button& AddButton(GameObject& parent, const char* name, Vector2 at, const char* text) {
  GameObject& o = GameObject::Create(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  o.AddComponent<Sprite>().SetSize({160, 60});
  // Depth 2 puts captions after the screen's own labels at depth 1 in drawing order.
  AddLabel(o, "Label", {0, 0}, 2).SetText(text);
  return o.AddComponent<Button>();
}

GameObject* BuildCoinShop() {
  GameObject& root = GameObject::Create("CoinShopUI");
  CoinShopUI& ui = root.AddComponent<CoinShopUI>();
  root.AddComponent<Panel>().SetDepth(10);
  ui._CoinLabel = &AddLabel(root, "Coin", {0, 300}, 1);
  ui._InfoLabel = &AddLabel(root, "Info", {0, 200}, 1);
  GameObject& list = GameObject::Create("List", &root);
  list.GetTransform().SetLocalPosition({-200, 100});
  Grid& grid = list.AddComponent<Grid>();
  grid.cellWidth = 200;
  ui._List = &grid;
  for (const char* name : {"Slot_1", "Slot_2"}) {
    Button& b = AddButton(list, name, {0, 0}, name);
    // The bound third argument arrives as TouchSlot's sender, which lets one handler serve both
    // slots.
    b.onClick.Add(&ui, &CoinShopUI::TouchSlot, &b.GetGameObject());
  }
  AddButton(root, "BuyBtn", {0, -200}, "Buy").onClick.Add(&ui, &CoinShopUI::TouchBuyBtn);
  AddButton(root, "CloseBtn", {300, 300}, "X").onClick.Add(&ui, &CoinShopUI::TouchClose);
  return &root;
}

}  // namespace

TEST_F(UiTest, ScreenFromATemplateIsDrivenByItsButtonsAndReadByItsLabels) {
  Resources::Register("UI/Lobby/CoinShopUI", BuildCoinShop);
  GameObject* shop = Instantiate("UI/Lobby/CoinShopUI", &Root());
  ASSERT_NE(shop, nullptr);
  RunFrames(1);
  EXPECT_EQ(shop->GetTransform().Find("Coin")->GetGameObject().GetComponent<Label>()->Text(), "1,000,000");
  // The grid laid the offers out on its first frame.
  EXPECT_EQ(shop->GetTransform().Find("List/Slot_2")->LocalPosition().x, 200.0f);

  // By path, as a test or a front end presses them.
  ASSERT_TRUE(Input::PressButton("UI Root/CoinShopUI(Clone)/List/Slot_2"));
  // No frame runs between the two presses, yet the slot's handler must come first: 1,000,000 -
  // 250,000 leaves 750,000.
  ASSERT_TRUE(Input::PressButton("UI Root/CoinShopUI(Clone)/BuyBtn"));
  RunFrames(1);
  Label* info = shop->GetTransform().Find("Info")->GetGameObject().GetComponent<Label>();
  EXPECT_EQ(info->PlainText(), "250,000");
  EXPECT_EQ(shop->GetTransform().Find("Coin")->GetGameObject().GetComponent<Label>()->Text(), "750,000");

  // By touch: Slot_1 sits at root (-200, 100).
  Input::Tap(ScreenOf({-200, 100}));
  Input::Tap(ScreenOf({0, -200}));
  RunFrames(1);
  EXPECT_EQ(info->PlainText(), "1,500");
  EXPECT_EQ(shop->GetComponent<CoinShopUI>()->coins, 748500);

  // What a front end lists: the visible labels in drawing order and the buttons to press.
  std::vector<std::string> texts;
  for (Widget* w : UiRootOf().VisibleWidgets())
    if (auto* l = dynamic_cast<Label*>(w)) texts.push_back(l->PlainText());
  // The Coin and Info labels at depth 1 come first, then the captions at depth 2 in the order
  // their buttons were built.
  EXPECT_EQ(texts, (std::vector<std::string>{"748,500", "1,500", "Slot_1", "Slot_2", "Buy", "X"}));
  std::vector<std::string> buttons;
  std::vector<std::string> captions;
  for (Button* b : UiRootOf().PressableButtons()) {
    buttons.push_back(UiRoot::PathOf(b->GetGameObject()));
    captions.push_back(b->GetLabel()->PlainText());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Slot_1", "Slot_2", "Buy", "X"}));
  EXPECT_EQ(buttons, (std::vector<std::string>{
                         "UI Root/CoinShopUI(Clone)/List/Slot_1", "UI Root/CoinShopUI(Clone)/List/Slot_2",
                         "UI Root/CoinShopUI(Clone)/BuyBtn", "UI Root/CoinShopUI(Clone)/CloseBtn"}));

  // A dialog's full-screen blocker in front leaves only its own buttons to press.
  GameObject& dialog = GameObject::Create("Dialog", &Root());
  dialog.AddComponent<Panel>().SetDepth(20);
  dialog.AddComponent<HitArea>().SetSize({1280, 720});
  AddButton(dialog, "OkBtn", {0, -200}, "OK");
  ASSERT_EQ(UiRootOf().PressableButtons().size(), 1u);
  EXPECT_EQ(UiRootOf().PressableButtons()[0]->GetGameObject().Name(), "OkBtn");
  Destroy(&dialog);
  // The destroyed dialog must stop blocking at once, as no frame runs between Destroy and this
  // count.
  EXPECT_EQ(UiRootOf().PressableButtons().size(), 4u);

  // Rows that share a name are pressed by object.
  shop->GetTransform().Find("List/Slot_1")->GetGameObject().SetName("Slot_2");
  Button* second = UiRootOf().PressableButtons()[1];
  bool secondPressed = false;
  // Both slots are now named Slot_2 and show 250,000, so the text cannot tell which was pressed.
  // Button::Current() is compared inside the handler, while the click is being delivered.
  second->onClick.Add([&] { secondPressed = Button::Current() == second; });
  ASSERT_TRUE(Input::PressObject(second->GetGameObject()));
  RunFrames(1);
  EXPECT_TRUE(secondPressed);
  EXPECT_EQ(info->PlainText(), "250,000");

  ASSERT_TRUE(Input::PressButton("UI Root/CoinShopUI(Clone)/CloseBtn"));
  RunFrames(1);
  EXPECT_EQ(Root().GetTransform().Find("CoinShopUI(Clone)"), nullptr);
  EXPECT_TRUE(UiRootOf().PressableButtons().empty());
}

TEST_F(UiTest, CopiedScreenButtonsCallTheCopy) {
  GameObject* original = BuildCoinShop();
  original->GetTransform().SetParent(&Root().GetTransform(), false);
  // This frame starts the original and lays out its grid before the copy is taken.
  RunFrames(1);
  GameObject* copy = Instantiate(*original, &Root());
  copy->SetName("Copy");
  original->SetActive(false);
  RunFrames(1);

  ASSERT_TRUE(Input::PressButton("UI Root/Copy/List/Slot_1"));
  ASSERT_TRUE(Input::PressButton("UI Root/Copy/BuyBtn"));
  RunFrames(1);
  // 1,000,000 - 1,500 = 998,500 on the copy, while the original keeps its full sum. A callback
  // still bound to the original would swap these results.
  EXPECT_EQ(copy->GetComponent<CoinShopUI>()->coins, 998500);
  EXPECT_EQ(original->GetComponent<CoinShopUI>()->coins, 1000000);
  EXPECT_EQ(copy->GetTransform().Find("Info")->GetGameObject().GetComponent<Label>()->PlainText(), "1,500");

  // A handler whose screen is gone is skipped.
  Button* buy = copy->GetTransform().Find("BuyBtn")->GetGameObject().GetComponent<Button>();
  Destroy(copy->GetComponent<CoinShopUI>());
  buy->Click();
  // The component alone was destroyed, so the button can still be clicked. The dead handler is
  // passed over during the click but stays in the list.
  EXPECT_EQ(buy->onClick.Count(), 1);
}
