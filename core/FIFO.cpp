/*
 * Builds the fade overlay and starts the fade that its type asks for. The template holds two black
 * sheets, both inactive, and Start activates the one that matches _Type; activation is what sets
 * the sheet's alpha tween going. _Type therefore has to be set before Start runs, as nothing here
 * looks at it again.
 */
#include "core/FIFO.h"

#include <string>

#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 1400;
constexpr engine::Vector2 kFullScreen{4000.0f, 4000.0f};

void SwitchOffTouch(engine::GameObject* panel) {
  if (panel == nullptr) return;
  // Only the hit area is disabled; the sheet stays visible and its fade is not interrupted.
  if (auto* area = panel->GetComponent<engine::HitArea>()) area->SetEnabled(false);
}

// A black sheet over the whole screen that takes the touches while it shows.
engine::GameObject& Sheet(engine::GameObject& parent, std::string name, float fromAlpha, float toAlpha,
                          float seconds) {
  engine::Sprite& sheet =
      TemplateParts::Picture(parent, std::move(name), "Black_BG", 0, kFullScreen, engine::Color::Black());
  engine::GameObject& object = sheet.GetGameObject();
  object.AddComponent<engine::HitArea>();
  auto& fade = object.AddComponent<engine::TweenAlpha>();
  fade.from = fromAlpha;
  fade.to = toAlpha;
  fade.duration = seconds;
  fade.playOnEnable = true;
  // Left inactive so that playOnEnable does not fire until Start has picked a sheet.
  object.SetActive(false);
  return object;
}
}  // namespace

void FIFO::Start() {
  if (_Type == FIFOType::FadeOut) {
    if (engine::GameObject* out = _FO.Get()) out->SetActive(true);
  } else if (_Type == FIFOType::FadeIn) {
    if (engine::GameObject* in = _FI.Get()) in->SetActive(true);
    // The delay equals the tween's duration, so the sheet has reached alpha 0 when the overlay
    // goes.
    engine::Destroy(&GetGameObject(), kFadeInSeconds);
  }
}

void FIFO::SetScreenTouch() {
  SwitchOffTouch(_FO.Get());
  SwitchOffTouch(_FI.Get());
}

void FIFO::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("FIFO", kPanelDepth);
    FIFO& fifo = root.AddComponent<FIFO>();
    fifo._FI = &Sheet(root, "FI", 1.0f, 0.0f, kFadeInSeconds);
    fifo._FO = &Sheet(root, "FO", 0.0f, 1.0f, kFadeInSeconds);
    return &root;
  });
}

}  // namespace qv
