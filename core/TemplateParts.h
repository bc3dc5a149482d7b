#pragma once

#include <string>
#include <string_view>

#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"

namespace engine {
class Grid;
class TweenRotation;
class Button;
class InputField;
class Label;
class Sprite;
}  // namespace engine

namespace qv {

class MainBtn;
class TopInfoScript;

// Pieces that the code-built screen templates share: a screen root with its panel, labels,
// sprites, a full-screen backdrop and captioned buttons. Captions are localisation keys read
// when the template is built, so a new screen shows the current language.
class TemplateParts {
 public:
  // A code-built scene's main camera: tagged, orthographic, ten units in front of the scene.
  static engine::GameObject& MainCamera();
  static engine::GameObject& Screen(std::string name, int panelDepth);
  // A list of rows: a one-column grid object under the parent, its cells of the given size.
  static engine::Grid& Column(engine::GameObject& parent, std::string name, engine::Vector2 at,
                              engine::Vector2 cell);
  static engine::Label& Text(engine::GameObject& parent, std::string name, std::string text, int depth,
                             engine::Vector2 at = {}, engine::Vector2 size = {560, 160});
  static engine::Sprite& Picture(engine::GameObject& parent, std::string name, std::string spriteName,
                                 int depth, engine::Vector2 size,
                                 engine::Color color = engine::Color::White());
  // A button's attention swing (±12° ping-pong, 0.5 s a way), added off: the badge that owns it
  // turns it on.
  static engine::TweenRotation& Swing(engine::GameObject& button);
  // A badge's alert glow behind the button: pops from half to one and a half size (0.5 s) each
  // time it is shown; added off.
  static engine::GameObject& AlertEffect(engine::GameObject& button, int depth);
  // A white flash over the whole screen that fades from startAlpha and removes itself.
  static engine::GameObject& WhiteFlash(std::string name, int panelDepth, float startAlpha, float seconds);
  // A dimmed sprite over the whole screen that takes every touch behind the screen.
  static engine::GameObject& Backdrop(engine::GameObject& parent, int depth);
  // A button with a sprite and its caption label (the localised text of captionKey).
  static engine::Button& CaptionButton(engine::GameObject& parent, std::string name,
                                       std::string_view captionKey, int depth, engine::Vector2 at);

  // A text entry with its label; the label shows the localised "Touch Here" while it is empty.
  // The character limit counts as the game counts characters.
  static engine::InputField& TextEntry(engine::GameObject& parent, std::string name, int depth,
                                       engine::Vector2 at, int characterLimit);

  // A hub scene's wallet: captioned coin and cash labels kept by a TopInfoScript.
  static TopInfoScript& WalletBar(engine::GameObject& parent, engine::Vector2 at, int depth);
  // A hub scene's menu bar (MainBtn); its buttons line up from the left as they are added.
  static MainBtn& MenuBar(engine::GameObject& parent, engine::Vector2 at);
  static engine::Button& MenuButton(MainBtn& bar, std::string name, std::string_view captionKey,
                                    void (MainBtn::*press)());
  // A button that opens or closes the template's screen (MainBtn::MakeUI).
  static engine::Button& MenuScreenButton(MainBtn& bar, std::string name, std::string_view captionKey,
                                          std::string templatePath);
};

}  // namespace qv
