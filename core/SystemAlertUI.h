#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/ui/Label.h"

namespace qv {

// The two-button confirmation dialog "UI/SystemAlert_UI". A caller creates it, sets its texts
// and adds the confirming operation to the static DoneMethod; cancel only closes.
//
// Handlers belong to the dialog that was newest when they were added: when a second dialog
// opens, the first keeps its own handlers, so each done button runs only its own dialog's
// operations, and a dialog's removal empties only its own handlers.
class SystemAlertUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/SystemAlert_UI";

  // The newest dialog's handlers, called in the order added.
  static inline engine::Event<> DoneMethod;
  static inline engine::Event<> CancleMethod;

  engine::Ref<engine::Label> _Title;
  engine::Ref<engine::Label> _Text;

  void SetSystemAlert(std::string title, std::string text);
  void TouchDone();
  void TouchCancle();

  void Awake() override;
  void OnDestroy() override;

  static void RegisterTemplates();

 private:
  void Close(engine::Event<>& newestHandlers, engine::Event<>& ownHandlers);

  // The handlers taken over from the static events when a newer dialog opened.
  engine::Event<> ownDone_;
  engine::Event<> ownCancle_;
  std::uint64_t serial_ = 0;
  bool closed_ = false;
};

}  // namespace qv
