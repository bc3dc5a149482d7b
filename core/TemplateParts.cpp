/*
 * Assembles screen parts from game objects and UI components and returns references, so that
 * callers can place, wire or hide them. The larger builders rest on two small ones: sprites come
 * from Picture and captions from Text, both attached to a given parent. Parts that need a trigger,
 * such as Swing and AlertEffect, are fully set up first and then left off.
 */
#include "core/TemplateParts.h"

#include "core/AutoDestroy.h"
#include "core/MainBtn.h"
#include "core/MyUtil.h"
#include "core/TopInfoScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"

namespace qv {

namespace {
// Far larger than any screen in virtual pixels.
constexpr engine::Vector2 kWholeScreen{4000, 4000};
constexpr float kMenuCell = 150.0f;
}  // namespace

// The panel depth ranks the screen as a whole (SystemAlertUI uses 900), while the depths given to
// Text and Picture rank single parts.
engine::GameObject& TemplateParts::Screen(std::string name, int panelDepth) {
  engine::GameObject& root = engine::GameObject::Create(std::move(name));
  root.AddComponent<engine::Panel>().SetDepth(panelDepth);
  return root;
}

engine::TweenRotation& TemplateParts::Swing(engine::GameObject& button) {
  constexpr float kDegrees = 12.0f;
  auto& swing = button.AddComponent<engine::TweenRotation>();
  // The range is even about zero, so the button passes through upright halfway. At 0.5 s a way, a
  // full swing there and back takes one second.
  swing.from = {0, 0, -kDegrees};
  swing.to = {0, 0, kDegrees};
  swing.duration = 0.5f;
  swing.style = engine::Tweener::Style::PingPong;
  swing.SetEnabled(false);
  return swing;
}

engine::GameObject& TemplateParts::WhiteFlash(std::string name, int panelDepth, float startAlpha,
                                              float seconds) {
  engine::GameObject& root = Screen(std::move(name), panelDepth);
  engine::Sprite& white = Picture(root, "White", "White_BG", 0, {4000, 4000});
  auto& fade = white.GetGameObject().AddComponent<engine::TweenAlpha>();
  fade.from = startAlpha;
  fade.to = 0.0f;
  fade.duration = seconds;
  fade.playOnEnable = true;
  // The lifetime equals the fade time and sits on the root, so panel and sprite go together as the
  // alpha reaches 0. A shorter life would cut the fade, and a longer one would leave an invisible
  // sprite over the screen.
  root.AddComponent<AutoDestroy>().DestroyTime = seconds;
  return root;
}

engine::Label& TemplateParts::Text(engine::GameObject& parent, std::string name, std::string text, int depth,
                                   engine::Vector2 at, engine::Vector2 size) {
  engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(at);
  auto& label = object.AddComponent<engine::Label>();
  label.SetText(std::move(text));
  label.SetDepth(depth);
  label.SetSize(size);
  return label;
}

// No position is set here, unlike in Text; callers that need one move the returned sprite, as
// CaptionButton and WalletBar do.
engine::Sprite& TemplateParts::Picture(engine::GameObject& parent, std::string name, std::string spriteName,
                                       int depth, engine::Vector2 size, engine::Color color) {
  engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
  auto& sprite = object.AddComponent<engine::Sprite>();
  sprite.SetSpriteName(std::move(spriteName));
  sprite.SetDepth(depth);
  sprite.SetSize(size);
  sprite.SetColor(color);
  return sprite;
}

engine::Grid& TemplateParts::Column(engine::GameObject& parent, std::string name, engine::Vector2 at,
                                    engine::Vector2 cell) {
  engine::GameObject& rows = engine::GameObject::Create(std::move(name), &parent);
  rows.GetTransform().SetLocalPosition({at.x, at.y, 0});
  auto& grid = rows.AddComponent<engine::Grid>();
  grid.cellWidth = cell.x;
  grid.cellHeight = cell.y;
  // One cell per line stacks the rows, so cellHeight is the step from one row to the next.
  grid.maxPerLine = 1;
  return grid;
}

engine::GameObject& TemplateParts::MainCamera() {
  engine::GameObject& camera = engine::GameObject::Create("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.AddComponent<engine::Camera>().SetOrthographic(true);
  camera.GetTransform().SetPosition({0, 0, -10});
  return camera;
}

engine::GameObject& TemplateParts::AlertEffect(engine::GameObject& button, int depth) {
  engine::GameObject& effect =
      Picture(button, "AlertEffect", "Alert_Effect", depth, {60, 60}).GetGameObject();
  auto& pop = effect.AddComponent<engine::TweenScale>();
  // The 60 by 60 sprite grows from 30 to 90 units across.
  pop.from = {0.5f, 0.5f, 1.0f};
  pop.to = {1.5f, 1.5f, 1.0f};
  pop.duration = 0.5f;
  pop.playOnEnable = true;
  // Turned off only after the tween is set to play on enable, so a badge has just to activate the
  // object to run the effect.
  effect.SetActive(false);
  return effect;
}

// Give it a lower depth than the screen's own parts, as SystemAlertUI does with 0 under a window
// at 1; otherwise it would dim the dialog as well.
engine::GameObject& TemplateParts::Backdrop(engine::GameObject& parent, int depth) {
  engine::Sprite& dim = Picture(parent, "BG", "Black_BG", depth, kWholeScreen, engine::Color(0, 0, 0, 0.5f));
  dim.GetGameObject().AddComponent<engine::HitArea>();
  return dim.GetGameObject();
}

engine::InputField& TemplateParts::TextEntry(engine::GameObject& parent, std::string name, int depth,
                                             engine::Vector2 at, int characterLimit) {
  engine::GameObject& entry = engine::GameObject::Create(std::move(name), &parent);
  entry.GetTransform().SetLocalPosition(at);
  auto& field = entry.AddComponent<engine::InputField>();
  field.characterLimit = characterLimit;
  field.defaultText = MyUtil::GetLocalizeTextWithKey("Touch Here");
  // The label is a child of the entry, so it moves with it, and it starts empty because the field
  // supplies the text to show.
  field.label = &Text(entry, "Label", "", depth, {}, {400, 60});
  return field;
}

// The button comes back without a handler, so the caller adds one to onClick.
engine::Button& TemplateParts::CaptionButton(engine::GameObject& parent, std::string name,
                                             std::string_view captionKey, int depth, engine::Vector2 at) {
  engine::Sprite& face = Picture(parent, std::move(name), "Button_01", depth, {200, 72});
  engine::GameObject& object = face.GetGameObject();
  object.GetTransform().SetLocalPosition(at);
  auto& button = object.AddComponent<engine::Button>();
  // The caption is a child of the sprite and one depth above it: with depth 3 the face is at 3 and
  // the text at 4, so the face can't cover it. Its 190 by 60 box leaves 5 units at each side of
  // the 200 by 72 face and 6 above and below.
  Text(object, "Label", MyUtil::GetLocalizeTextWithKey(captionKey), depth + 1, {}, {190, 60});
  return button;
}

TopInfoScript& TemplateParts::WalletBar(engine::GameObject& parent, engine::Vector2 at, int depth) {
  engine::GameObject& bar = engine::GameObject::Create("TopInfo", &parent);
  bar.GetTransform().SetLocalPosition(at);
  auto& info = bar.AddComponent<TopInfoScript>();
  Picture(bar, "CoinIcon", "Icon_Coin", depth, {40, 40}).GetTransform().SetLocalPosition({-200, 0, 0});
  Text(bar, "CoinCaption", MyUtil::GetLocalizeTextWithKey("Top_Coin_01"), depth, {-150, 0}, {80, 40});
  // Only the two amount labels are handed to the TopInfoScript; they read "0" until it writes to
  // them. Icons and captions are fixed once built.
  info._CoinLabel = &Text(bar, "CoinLabel", "0", depth, {-70, 0}, {140, 40});
  // The cash half repeats the coin half 230 units further right: -200, -150 and -70 become 30, 80
  // and 160. Shift all three together to keep the halves alike.
  Picture(bar, "CashIcon", "Icon_Cash", depth, {40, 40}).GetTransform().SetLocalPosition({30, 0, 0});
  Text(bar, "CashCaption", MyUtil::GetLocalizeTextWithKey("Top_Cash_01"), depth, {80, 0}, {80, 40});
  info._CashLabel = &Text(bar, "CashLabel", "0", depth, {160, 0}, {140, 40});
  return info;
}

MainBtn& TemplateParts::MenuBar(engine::GameObject& parent, engine::Vector2 at) {
  engine::GameObject& bar = engine::GameObject::Create("MainBtn", &parent);
  bar.GetTransform().SetLocalPosition(at);
  auto& grid = bar.AddComponent<engine::Grid>();
  grid.cellWidth = kMenuCell;
  grid.cellHeight = 80.0f;
  // Returned as the MainBtn, because the two button builders need it both as the parent object and
  // as the target of their handlers.
  return bar.AddComponent<MainBtn>();
}

engine::Button& TemplateParts::MenuButton(MainBtn& bar, std::string name, std::string_view captionKey,
                                          void (MainBtn::*press)()) {
  // The position stays empty because the bar's grid places its children.
  engine::Button& button = CaptionButton(bar.GetGameObject(), std::move(name), captionKey, 2, {});
  button.onClick.Add(&bar, press);
  return button;
}

engine::Button& TemplateParts::MenuScreenButton(MainBtn& bar, std::string name, std::string_view captionKey,
                                                std::string templatePath) {
  engine::Button& button = CaptionButton(bar.GetGameObject(), std::move(name), captionKey, 2, {});
  // The path is stored with the handler, so each button passes its own template to the shared
  // MakeUI and a new screen needs no new MainBtn method.
  button.onClick.Add(&bar, &MainBtn::MakeUI, std::move(templatePath));
  return button;
}

}  // namespace qv
