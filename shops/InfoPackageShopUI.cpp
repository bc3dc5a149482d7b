/*
 * Offers the package shop in a small panel at the side of the lobby. Start decides whether the
 * panel may stay; after that its buttons open the shop, toggle a tick, or close it. Opening the
 * shop also closes the panel.
 */
#include "shops/InfoPackageShopUI.h"

#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/TutorialScript.h"
#include "shops/PackageShopUI.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 300;

// A small panel without a backdrop: the town stays usable around it.
engine::GameObject* BuildPopup() {
  engine::GameObject& root = TemplateParts::Screen("InfoPackageShopUI", kPanelDepth);
  root.GetTransform().SetLocalPosition({380, -120, 0});
  auto& popup = root.AddComponent<InfoPackageShopUI>();
  TemplateParts::Picture(root, "BG", "Popup_BG", 1, {260, 200});
  TemplateParts::Text(root, "Text", MyUtil::GetLocalizeTextWithKey("PackageInfo_01"), 2, {0, 60}, {240, 40});
  TemplateParts::CaptionButton(root, "OpenBtn", "PackageInfo_Open_01", 3, {0, 10})
      .onClick.Add(&popup, &InfoPackageShopUI::TouchOpenPackageUI);
  engine::Button& check =
      TemplateParts::CaptionButton(root, "CheckBtn", "PackageInfo_Check_01", 3, {-60, -50});
  check.onClick.Add(&popup, &InfoPackageShopUI::TouchCheck);
  // The mark is a child of the check button, so its position is relative to that button. It is
  // built visible, and Start hides it.
  engine::GameObject& mark =
      TemplateParts::Picture(check.GetGameObject(), "V", "Check_V", 4, {30, 30}).GetGameObject();
  popup._VObj = &mark;
  TemplateParts::CaptionButton(root, "CloseBtn", "PackageInfo_Close_01", 3, {60, -50})
      .onClick.Add(&popup, &InfoPackageShopUI::DestroyUI);
  return &root;
}

}  // namespace

void InfoPackageShopUI::Start() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // An empty nickname stands for a game that has not started. With no user manager there is
  // nothing to ask, so the panel leaves in that case too.
  if (owner == nullptr || owner->_QVUserData._Nick.empty() || TutorialScript::_On) {
    DestroyUI();
    return;
  }
  if (engine::GameObject* mark = _VObj.Get()) mark->SetActive(false);
}

void InfoPackageShopUI::TouchOpenPackageUI() {
  // The shop is made under the main UI, not under this panel, so it stays when the panel is
  // destroyed on the next line.
  SimpleScript::MakeObjectWithParent(PackageShopUI::kPath, MyUtil::GetMainUI());
  DestroyUI();
}

// The tick is kept in the mark's own active state: the first press shows it, the second hides it.
// The sound plays even if the mark is gone.
void InfoPackageShopUI::TouchCheck() {
  if (engine::GameObject* mark = _VObj.Get()) mark->SetActive(!mark->ActiveSelf());
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Touch_01");
}

void InfoPackageShopUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void InfoPackageShopUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildPopup); }

}  // namespace qv
