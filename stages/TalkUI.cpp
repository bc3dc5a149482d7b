/*
 * Shows a line of text in a bubble, types it out and hides the bubble after a fixed time. SetText
 * wakes the bubble, restarts the typing and restarts the hide timer, while Update keeps the
 * bubble's height in step with the label.
 */
#include "stages/TalkUI.h"

#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Typewriter.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {
constexpr int kDepth = 30;
constexpr engine::Vector2 kBubbleSize = {320, 90};
}  // namespace

void TalkUI::SetText(std::string Text) {
  if (_UI && !_UI->ActiveSelf()) _UI->SetActive(true);
  if (_TextLabel) _TextLabel->SetText(std::move(Text));
  if (_TE) _TE->ResetToBeginning();
  // Restarting replaces the running timer, so an older line cannot hide a newer one: lines at 0 s
  // and 4 s hide the bubble at 10 s.
  RestartRoutine("HideLater", HideLater());
}

void TalkUI::Update() {
  if (_TextSprite && _TextLabel) {
    const engine::Vector2 size = _TextSprite->Size();
    _TextSprite->SetSize({size.x, _TextLabel->Height() + 10.0f});
  }
}

engine::Routine TalkUI::HideLater() {
  co_await engine::WaitSeconds(kShowSeconds);
  if (_UI) _UI->SetActive(false);
}

void TalkUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("TalkUI");
    root.AddComponent<engine::Widget>().SetDepth(kDepth);
    root.AddComponent<SetWorldPostionToUIScreenScript>();
    TalkUI& talk = root.AddComponent<TalkUI>();
    engine::GameObject& ui = engine::GameObject::Create("UI", &root);
    // Only this child is hidden; the component sits on the root, which stays active.
    talk._UI = &ui;
    talk._TextSprite = &TemplateParts::Picture(ui, "Bubble", "Talk_Bubble", kDepth, kBubbleSize);
    engine::Label& text = TemplateParts::Text(ui, "Text", "", kDepth + 1, {}, {300, 80});
    talk._TextLabel = &text;
    talk._TE = &text.GetGameObject().AddComponent<engine::Typewriter>();
    // Silent until its first line.
    ui.SetActive(false);
    return &root;
  });
}

}  // namespace qv
