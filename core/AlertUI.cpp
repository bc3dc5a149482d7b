#include "core/AlertUI.h"

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 1000;

// A boxed alert (any look but the note) open among the active objects under the root.
bool BoxedAlertOpen(const AlertUI& self) {
  engine::GameObject* root = MyUtil::GetMainUI();
  if (!root) return false;
  for (AlertUI* alert : root->GetComponentsInChildren<AlertUI>())
    if (alert != &self && !alert->IsDropped() && alert->_Type != AlertType::AutoHide) return true;
  return false;
}

}  // namespace

void AlertUI::Awake() {
  // Every open alert counts, not only the first found: a note listed before an open box must
  // not let a second box through.
  if (!BoxedAlertOpen(*this)) return;
  engine::Log::Info(kDroppedLog);
  dropped_ = true;
  // Hidden at once, removed when the frame's work is done; ShowText still runs on it.
  GetGameObject().SetActive(false);
  engine::Ref<engine::GameObject> self(&GetGameObject());
  engine::Engine::Current().Post([self] { engine::Destroy(self.Get()); });
}

void AlertUI::ShowText(AlertType type, std::string text) {
  const char* sound = nullptr;
  int frame = -1;
  switch (type) {
    case AlertType::Normal:
      frame = 0;
      sound = "Alert_01";
      break;
    case AlertType::Red:
      frame = 1;
      sound = "Err_01";
      break;
    case AlertType::AutoHide: sound = "Touch_01"; break;
  }
  if (frame >= 0) {
    if (static_cast<std::size_t>(frame) < _Window.size() && _Window[static_cast<std::size_t>(frame)])
      _Window[static_cast<std::size_t>(frame)]->SetActive(true);
    else engine::Log::Error("AlertUI " + Name() + ": no frame " + std::to_string(frame) + " in _Window");
  }
  if (sound)
    if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(sound);
  if (_TextLabel) _TextLabel->SetText(std::move(text));
  else engine::Log::Error("AlertUI " + Name() + ": no _TextLabel");
}

void AlertUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void AlertUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kAlertPath), [] {
    engine::GameObject& root = TemplateParts::Screen("Alert_UI", kPanelDepth);
    auto& alert = root.AddComponent<AlertUI>();
    alert._Type = AlertType::Normal;
    // The backdrop keeps touches from the screen behind; the OK button closes the box.
    TemplateParts::Backdrop(root, 0);
    for (const char* name : {"Window_Normal", "Window_Red"}) {
      engine::Sprite& window =
          TemplateParts::Picture(root, name, std::string("Alert_") + name, 1, {640, 360});
      window.GetGameObject().SetActive(false);
      alert._Window.emplace_back(&window.GetGameObject());
    }
    alert._TextLabel = &TemplateParts::Text(root, "Text", "", 2, {0, 40});
    TemplateParts::CaptionButton(root, "OK", "AlertUI_OK", 3, {0, -110})
        .onClick.Add(&alert, &AlertUI::TouchClose);
    return &root;
  });

  engine::Resources::Register(std::string(kAutoHidePath), [] {
    engine::GameObject& root = TemplateParts::Screen("AutoHide_Alert_UI", kPanelDepth + 1);
    auto& alert = root.AddComponent<AlertUI>();
    alert._Type = AlertType::AutoHide;
    TemplateParts::Picture(root, "BG", "Alert_Note_BG", 0, {640, 90}, engine::Color(0, 0, 0, 0.7f));
    alert._TextLabel = &TemplateParts::Text(root, "Text", "", 1, {}, {620, 80});
    // Shows for a moment, fades, then goes (real time, so a paused game still clears it).
    auto& fade = root.AddComponent<engine::TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.delay = kNoteSeconds;
    fade.duration = kNoteFadeSeconds;
    fade.playOnEnable = true;
    fade.onFinished.Add(&alert, &AlertUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
