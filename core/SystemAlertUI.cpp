/*
 * Runs a two-button dialog whose callers attach handlers through static events, while each open
 * dialog still fires just its own. Awake numbers the dialog, hands the handlers gathered so far to
 * the previous owner and takes the events over. A press goes through Close, which raises the
 * static events for the newest dialog and the kept copies for an older one. Handlers must be added
 * after the dialog is created, because Awake empties both events.
 */
#include "core/SystemAlertUI.h"

#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Button.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 900;

// The dialog whose handlers the static events hold (0: none).
std::uint64_t g_ownerSerial = 0;
engine::Ref<SystemAlertUI> g_owner;
std::uint64_t g_lastSerial = 0;

const bool kResetRegistered = engine::StaticReset::Register([] {
  SystemAlertUI::DoneMethod.Clear();
  SystemAlertUI::CancleMethod.Clear();
  g_ownerSerial = 0;
  g_owner.Reset();
  g_lastSerial = 0;
});

}  // namespace

void SystemAlertUI::Awake() {
  (void)kResetRegistered;
  serial_ = ++g_lastSerial;
  // OnDestroy sets the owner serial to 0, and dialogs count from 1, so a removed owner fails this
  // test. Example: dialog 1 holds handler A when dialog 2 wakes; A is copied into dialog 1, the
  // events are emptied and the owner becomes 2.
  if (SystemAlertUI* previous = g_owner.Get(); previous && g_ownerSerial == previous->serial_) {
    previous->ownDone_ = DoneMethod;
    previous->ownCancle_ = CancleMethod;
  }
  // Handlers added while no dialog was open belong to none.
  DoneMethod.Clear();
  CancleMethod.Clear();
  g_owner = this;
  g_ownerSerial = serial_;
}

void SystemAlertUI::OnDestroy() {
  ownDone_.Clear();
  ownCancle_.Clear();
  // An older dialog must leave the static events alone, since they hold a newer dialog's handlers.
  if (g_ownerSerial == serial_) {
    DoneMethod.Clear();
    CancleMethod.Clear();
    g_ownerSerial = 0;
  }
}

void SystemAlertUI::SetSystemAlert(std::string title, std::string text) {
  if (_Title) _Title->SetText(std::move(title));
  if (_Text) _Text->SetText(std::move(text));
}

void SystemAlertUI::Close(engine::Event<>& newestHandlers, engine::Event<>& ownHandlers) {
  // A second press before the dialog is gone must not confirm twice.
  if (closed_) return;
  // Set before the handlers run, so a handler that leads back to either touch method returns at
  // once.
  closed_ = true;
  if (g_ownerSerial == serial_) newestHandlers.Raise();
  else ownHandlers.Raise();
  engine::Destroy(&GetGameObject());
}

void SystemAlertUI::TouchDone() { Close(DoneMethod, ownDone_); }

void SystemAlertUI::TouchCancle() { Close(CancleMethod, ownCancle_); }

void SystemAlertUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("SystemAlert_UI", kPanelDepth);
    auto& dialog = root.AddComponent<SystemAlertUI>();
    TemplateParts::Backdrop(root, 0);
    TemplateParts::Picture(root, "Window", "SystemAlert_Window", 1, {680, 420});
    dialog._Title = &TemplateParts::Text(root, "Title", "", 2, {0, 160}, {640, 60});
    dialog._Text = &TemplateParts::Text(root, "Text", "", 2, {0, 30}, {620, 180});
    TemplateParts::CaptionButton(root, "Done", "SystemAlertUI_Done", 3, {-130, -140})
        .onClick.Add(&dialog, &SystemAlertUI::TouchDone);
    TemplateParts::CaptionButton(root, "Cancle", "SystemAlertUI_Cancle", 3, {130, -140})
        .onClick.Add(&dialog, &SystemAlertUI::TouchCancle);
    return &root;
  });
}

}  // namespace qv
