/*
 * Shows the free pet in the lobby, meters its remaining runs and leads to the screens around it.
 * MakePet places a still picture of the pet and, for players without the package, a gauge that
 * follows it. The gauge reads the run count from the user data held by UserMgr, and a rewarded ad
 * refills that count. Holding the package event code switches all this off: another pet is shown,
 * the make button goes away and no end notice appears. The screens are built from one shared
 * template function and must be registered before they are opened by path.
 */
#include "battle/EndFreePetUI.h"
#include "battle/FreePetStamina.h"
#include "battle/MakeFreePetBtn.h"
#include "battle/MakeFreePetUI.h"
#include "battle/PetMgr.h"

#include <string>

#include "battle/Pet.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "shops/GachaMainUI.h"
#include "shops/MyAdMgr.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr const char* kPackageCode = "package_1";
constexpr const char* kPackageShopPath = "UI/Lobby/Shop/PackageShopUI";
constexpr int kGaugeDepth = 6;
constexpr int kScreenDepth = 40;

// Without a config row the allowance is 0, which the gauge shows as an empty bar.
int Allowance() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_Free_Pet_MaxValue : 0;
}

// SetJustSprite is called right after creation, as the pet is here for display only. A missing
// prefab or Pet component is passed over.
void MakeStillPet(const char* path, engine::GameObject& anchor) {
  if (engine::GameObject* pet = SimpleScript::MakeObjectWithParent(path, &anchor))
    if (auto* unit = pet->GetComponent<Pet>()) unit->SetJustSprite();
}

// Builds the gauge and wires its references and ad button. The touch hint's object is kept in
// touchHereObj so that CheckAd can switch it on and off.
engine::GameObject* BuildGauge() {
  engine::GameObject& root = engine::GameObject::Create("FreePetStamina");
  root.AddComponent<SetWorldPostionToUIScreenScript>().AddPos = {0.0f, -70.0f, 0.0f};
  FreePetStamina& gauge = root.AddComponent<FreePetStamina>();
  engine::GameObject& bar = engine::GameObject::Create("Progress", &root);
  engine::ProgressBar& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Hp_Back", kGaugeDepth, {90, 10},
                         engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Hp_Blue", kGaugeDepth + 1, {90, 10});
  gauge._Progress = &progress;
  gauge._Value = &TemplateParts::Text(root, "Value", "", kGaugeDepth + 2, {0, 18}, {120, 24});
  TemplateParts::CaptionButton(root, "AdBtn", "FreePet_Ad_01", kGaugeDepth + 2, {0, -26})
      .onClick.Add(&gauge, &FreePetStamina::TouchAdBtn);
  engine::Label& hint =
      TemplateParts::Text(root, "TouchHere", MyUtil::GetLocalizeTextWithKey("FreePet_Touch_01"),
                          kGaugeDepth + 2, {0, -56}, {240, 24});
  gauge.touchHereObj = &hint.GetGameObject();
  return &root;
}

// One layout serves both notices; the screen type needs a TouchDestroyUI method for the close
// button. With a shop button the two sit at x = -120 and 120, otherwise the close button is
// centred at 0.
template <class Screen>
engine::GameObject* BuildInfoScreen(const char* name, const char* titleKey, const char* textKey,
                                    bool withShop) {
  engine::GameObject& root = TemplateParts::Screen(name, kScreenDepth);
  TemplateParts::Backdrop(root, 0);
  Screen& screen = root.AddComponent<Screen>();
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey(titleKey), 2, {0, 120}, {560, 50});
  TemplateParts::Text(root, "Info", MyUtil::GetLocalizeTextWithKey(textKey), 2, {0, 20}, {560, 140});
  TemplateParts::CaptionButton(root, "CloseBtn", "FreePet_Close_01", 3, {withShop ? -120.0f : 0.0f, -120})
      .onClick.Add(&screen, &Screen::TouchDestroyUI);
  // The compile-time test lets this template accept a screen type that has no ShowPackageShop; the
  // runtime flag then decides whether the button appears.
  if constexpr (requires(Screen & s) { s.ShowPackageShop(); })
    if (withShop)
      TemplateParts::CaptionButton(root, "ShopBtn", "FreePet_Shop_01", 3, {120, -120})
          .onClick.Add(&screen, &Screen::ShowPackageShop);
  return &root;
}

}  // namespace

// ---- PetMgr ----

void PetMgr::OnDestroy() {
  // Only the registered instance clears the reference, so a manager destroyed after another has
  // taken its place does not unregister the newer one.
  if (Singleton.Get() == this) Singleton.Reset();
}

void PetMgr::ClearPet() {
  if (engine::GameObject* gauge = _FreePetStamina.Get()) engine::Destroy(gauge);
  _FreePetStamina.Reset();
  // Only the children of each anchor are destroyed. The anchors themselves stay, because MakePet
  // finds its anchor by name on the next call.
  for (engine::Transform* child : _transform().Children())
    for (engine::Transform* picture : child->Children()) engine::Destroy(&picture->GetGameObject());
}

void PetMgr::MakePet() {
  // Clearing first makes repeated calls replace the pet and gauge instead of stacking a second
  // set. It also means that a missing anchor leaves the place empty.
  ClearPet();
  engine::Transform* anchor = _transform().Find(kAnchor);
  if (!anchor) return;
  if (MyUtil::CheckEventCode(kPackageCode)) {
    // Package owners no longer need the make button, so it is removed from the main UI, and the
    // early return below keeps the gauge from being created.
    if (engine::GameObject* ui = MyUtil::GetMainUI())
      if (auto* button = ui->GetComponentInChildren<MakeFreePetBtn>(true))
        engine::Destroy(&button->GetGameObject());
    MakeStillPet("Pet/RedGon_01", anchor->GetGameObject());
    return;
  }
  MakeStillPet("Pet/BlueGon_01", anchor->GetGameObject());
  // While the gacha screen exists the pet is shown without its gauge; _FreePetStamina then stays
  // empty from ClearPet.
  if (GachaMainUI::Singleton) return;
  _FreePetStamina = SimpleScript::MakeObjectWithParent(FreePetStamina::kPath, MyUtil::GetMainUI());
  if (engine::GameObject* gauge = _FreePetStamina.Get())
    if (auto* follow = gauge->GetComponent<SetWorldPostionToUIScreenScript>())
      follow->SetTarget(anchor->GetGameObject());
}

// Package owners never see the notice. The code is checked once, before the one-second wait.
engine::Routine PetMgr::ShowEndFreePetInfo() {
  if (MyUtil::CheckEventCode(kPackageCode)) co_return;
  co_await engine::WaitSeconds(1.0f);
  SimpleScript::MakeObjectWithParent(EndFreePetUI::kPath, MyUtil::GetMainUI());
}

// ---- FreePetStamina ----

void FreePetStamina::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void FreePetStamina::ReloadInfo() {
  ShowStamina();
  CheckAd();
}

void FreePetStamina::ShowStamina() {
  if (!UserMgr::Singleton) return;
  // The reference makes the clamp write back into the user data: a stored -1 becomes 0 there too,
  // not just on the label. Nothing is saved to storage at this point.
  int& left = UserMgr::Singleton->_QVUserData.freePetValue;
  if (left <= 0) left = 0;
  const int allowance = Allowance();
  // No allowance in the content: an empty bar rather than a division by zero.
  if (_Progress)
    _Progress->SetValue(allowance > 0 ? static_cast<float>(left) / static_cast<float>(allowance) : 0.0f);
  if (_Value) _Value->SetText("(" + std::to_string(left) + "/" + std::to_string(allowance) + ")");
}

void FreePetStamina::CheckAd() {
  if (!touchHereObj || !UserMgr::Singleton) return;
  // The hint shows only when no runs are left. Testing for zero or below keeps this right even if
  // ShowStamina has not clamped the count yet.
  touchHereObj->SetActive(UserMgr::Singleton->_QVUserData.freePetValue <= 0);
}

void FreePetStamina::TouchAdBtn() {
  MyAdMgr* ads = MyAdMgr::Instance.Get();
  if (!ads) return;
  // The gauge may be destroyed while the ad plays, for instance by ClearPet, so the callback holds
  // a Ref instead of a bare this. The refill is still granted and saved then; only the redraw is
  // skipped.
  engine::Ref<FreePetStamina> self = this;
  ads->ShowRewardedAd(engine::AdNetwork::Backup, [self] {
    UserMgr* owner = UserMgr::Singleton.Get();
    if (!owner) return;
    // The refill sets the count to the full allowance rather than adding to it: with 1 of 5 left
    // the result is 5, not 6.
    owner->_QVUserData.freePetValue = Allowance();
    // Earned by watching: saved at once, so a closed app keeps it.
    owner->SaveUserData();
    if (FreePetStamina* gauge = self.Get()) {
      gauge->ShowStamina();
      gauge->CheckAd();
    }
  });
}

// Registers the gauge and both notice screens together, so this one call is enough for MakePet,
// ShowEndFreePetInfo and the make button to open them.
void FreePetStamina::RegisterTemplates() {
  engine::Resources::Register(kPath, BuildGauge);
  engine::Resources::Register(MakeFreePetUI::kPath, [] {
    return BuildInfoScreen<MakeFreePetUI>("MakeFreePetUI", "FreePet_Title_01", "FreePet_Info_01", false);
  });
  engine::Resources::Register(EndFreePetUI::kPath, [] {
    return BuildInfoScreen<EndFreePetUI>("EndFreePetUI", "FreePet_End_Title_01", "FreePet_End_Info_01", true);
  });
}

// ---- the buttons and screens ----

void MakeFreePetBtn::TouchBtn() {
  SimpleScript::MakeObjectWithParent(MakeFreePetUI::kPath, MyUtil::GetMainUI());
}

void MakeFreePetUI::TouchDestroyUI() { engine::Destroy(&_gameObject()); }

void EndFreePetUI::TouchDestroyUI() { engine::Destroy(&_gameObject()); }

// The shop is opened under the main UI, not under this notice, so it survives the notice being
// closed right after.
void EndFreePetUI::ShowPackageShop() {
  SimpleScript::MakeObjectWithParent(kPackageShopPath, MyUtil::GetMainUI());
  TouchDestroyUI();
}

}  // namespace qv
