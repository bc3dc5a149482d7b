#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/AlertType.h"
#include "engine/object/Component.h"
#include "engine/ui/Label.h"

namespace qv {

// The alert box (Normal or Red, "UI/Alert_UI") and the self-hiding note ("UI/AutoHide_Alert_UI").
// While a boxed alert is open under the UI root, a new alert drops itself when it is created:
// it is never shown, though its sound still plays.
class AlertUI : public engine::Component {
 public:
  static constexpr std::string_view kAlertPath = "UI/Alert_UI";
  static constexpr std::string_view kAutoHidePath = "UI/AutoHide_Alert_UI";
  static constexpr std::string_view kAutoHideName = "AutoHide_Alert";
  static constexpr std::string_view kDroppedLog = "이미 AlertUI가 있어서 삭제합니다.";
  // How long a note stays before it fades, and the fade (real seconds).
  static constexpr float kNoteSeconds = 1.5f;
  static constexpr float kNoteFadeSeconds = 0.5f;

  AlertType _Type = AlertType::Normal;
  engine::Ref<engine::Label> _TextLabel;
  // 0: the normal frame, 1: the red frame; both hidden in the template.
  std::vector<engine::Ref<engine::GameObject>> _Window;

  void ShowText(AlertType type, std::string text);
  void ShowText(std::string text) { ShowText(AlertType::Normal, std::move(text)); }
  // The box's close controls and the note's fade end here.
  void TouchClose();

  bool IsDropped() const { return dropped_; }

  void Awake() override;

  static void RegisterTemplates();

 private:
  bool dropped_ = false;
};

}  // namespace qv
