/*
 * Offers repeated runs of a stage and stores the chosen number in MainSceneMgr::_LoopAdventure.
 * The free choice sets it at once. The paid one goes through a confirm dialog, whose done
 * operation calls PayManyLoopPlay to take the cash first. Cancelling just raises a flag on this
 * object for its opener to read.
 */
#include "stages/CheckLoopPlay.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Sprite.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 400;
}  // namespace

int CheckLoopPlay::ManyLoopCost() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config != nullptr ? config->_Many_Loop_Play_Cost : 0;
}

SystemAlertUI* CheckLoopPlay::OpenManyLoopDialog() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  SystemAlertUI* dialog = made != nullptr ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (dialog == nullptr) return nullptr;
  // The price is formatted into the text here, while PayManyLoopPlay reads it again from the
  // config when the player confirms.
  dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                         MyUtil::GetLocalizeTextWithKey("LoopPlay_01", engine::Format::N0(ManyLoopCost())));
  return dialog;
}

void CheckLoopPlay::SetLoopPlay() {
  MainSceneMgr::_LoopAdventure = kFreeLoops;
  DestroyUI();
}

void CheckLoopPlay::TouchManyLoopPlay() {
  // DoneMethod is static and shared by system dialogs. Adding the payment without a dialog on
  // screen would leave it waiting for some other dialog's confirm.
  if (OpenManyLoopDialog() != nullptr) SystemAlertUI::DoneMethod.Add(this, &CheckLoopPlay::PayManyLoopPlay);
}

void CheckLoopPlay::PayManyLoopPlay() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // Short cash opens the go-to-shop prompt there; the offer stays.
  if (owner == nullptr || !owner->SubCash(ManyLoopCost())) return;
  // Reached only after SubCash has succeeded, so the fifty loops are never set without payment.
  MainSceneMgr::_LoopAdventure = kPaidLoops;
  DestroyUI();
}

// Also the handler of the once button: it closes the offer with _isCancel still false and leaves
// _LoopAdventure untouched.
void CheckLoopPlay::DestroyUI() { engine::Destroy(&_gameObject()); }

// Does not destroy the offer, so the flag can still be read from it.
void CheckLoopPlay::TouchCancel() { _isCancel = true; }

void CheckLoopPlay::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("CheckLoopPlay", kPanelDepth);
    auto& offer = root.AddComponent<CheckLoopPlay>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {600, 420}).GetGameObject();
    TemplateParts::Text(ui, "Text", MyUtil::GetLocalizeTextWithKey("CheckLoopPlay_01"), 2, {0, 130},
                        {540, 100});
    TemplateParts::CaptionButton(ui, "LoopBtn", "CheckLoopPlay_Loop_01", 3, {-120, 20})
        .onClick.Add(&offer, &CheckLoopPlay::SetLoopPlay);
    TemplateParts::CaptionButton(ui, "ManyLoopBtn", "CheckLoopPlay_ManyLoop_01", 3, {120, 20})
        .onClick.Add(&offer, &CheckLoopPlay::TouchManyLoopPlay);
    TemplateParts::CaptionButton(ui, "OnceBtn", "CheckLoopPlay_Once_01", 3, {-120, -80})
        .onClick.Add(&offer, &CheckLoopPlay::DestroyUI);
    TemplateParts::CaptionButton(ui, "CancelBtn", "SystemAlertUI_Cancle", 3, {120, -80})
        .onClick.Add(&offer, &CheckLoopPlay::TouchCancel);
    return &root;
  });
}

}  // namespace qv
