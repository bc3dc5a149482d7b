/*
 * Carries out the menu bar's buttons: it opens screens, loads scenes and toggles templates under
 * the current screen root. Start finds that root once and keeps it in _MainUI. The mailbox and
 * inventory go through the hooks instead, since the lobby manager holds the references to those
 * screens. Templates and the blacksmith scene are checked before use, so a failed check leaves the
 * current screen in place.
 */
#include "core/MainBtn.h"

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "MainBtn";

// The last part of a template path, as its instances are named before "(Clone)".
std::string_view TemplateName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

MainBtn::Hooks& MainBtn::GetHooks() {
  static Hooks hooks;
  return hooks;
}

void MainBtn::Start() {
  using Owner = MyUtil::MainUIOwner;
  for (Owner owner : {Owner::LobbyMainUI, Owner::BlackSmithUI, Owner::GachaMainUI}) {
    // There is no break, so if several owners answer, the last in the list wins; if none does,
    // _MainUI stays as it was.
    if (std::optional<engine::GameObject*> root = MyUtil::GetMainUI(owner)) _MainUI = *root;
  }
}

void MainBtn::ShowLobbyScreen(const std::function<engine::Ref<engine::GameObject>*()>& slotOf,
                              std::string_view path, std::string_view what) {
  engine::Ref<engine::GameObject>* slot = slotOf ? slotOf() : nullptr;
  if (slot == nullptr) {
    engine::Log::Warning(std::string(kWho) + ": the " + std::string(what) + " opens only in the lobby");
    return;
  }
  // A screen that already exists is shown again, which keeps its state and avoids a second copy.
  if (engine::GameObject* open = slot->Get()) {
    open->SetActive(true);
    return;
  }
  if (!ScreenCheck::TemplateReady(path, kWho)) return;
  *slot = SimpleScript::MakeObjectWithParent(path, MyUtil::GetMainUI());
}

void MainBtn::ShowMyMessageUI() { ShowLobbyScreen(GetHooks().lobbyMessageUI, kMessageUIPath, "mailbox"); }

void MainBtn::ShowMyInventory() { ShowLobbyScreen(GetHooks().lobbyInventory, kInventoryPath, "inventory"); }

void MainBtn::TouchBlackSmithBtn() {
  if (!ScreenCheck::SceneReady(kBlackSmithScene, kWho)) return;
  MyUtil::LoadSceneWithLoading(kBlackSmithScene);
}

void MainBtn::GoToLobby() {
  // The hook has to run before the load is requested, so that the next lobby finds the fade
  // already set.
  if (GetHooks().setLobbyFadeIn) GetHooks().setLobbyFadeIn();
  MyUtil::LoadSceneWithLoading(kLobbyScene);
}

void MainBtn::ShowEquipmentGachaUI() {
  engine::GameObject* root = _MainUI.Get();
  if (root == nullptr) {
    engine::Log::Warning(std::string(kWho) + ": no screen root for the gacha menu in this scene");
    return;
  }
  // Checked before the children are destroyed; the other way round, a missing template would leave
  // the root empty.
  if (!ScreenCheck::TemplateReady(kGachaMenuPath, kWho)) return;
  engine::DestroyChildren(root);
  SimpleScript::MakeObjectWithParent(kGachaMenuPath, root);
}

void MainBtn::MakeUI(const std::string& templatePath) {
  if (GetHooks().resetPositionBGCam) GetHooks().resetPositionBGCam();
  engine::GameObject* root = _MainUI.Get();
  if (root == nullptr) {
    engine::Log::Warning(std::string(kWho) + ": no screen root to open " + templatePath + " under");
    return;
  }
  // Only the template's own screen closes the root: a name test by substring would also take
  // "PackageShopUI(Clone)" for "ShopUI".
  const engine::Transform& children = root->GetTransform();
  const std::string ownName = std::string(TemplateName(templatePath)) + "(Clone)";
  // Only the first child is compared. For "UI/Gacha/GachaMenuUI" the name looked for is
  // "GachaMenuUI(Clone)"; if another screen comes first, nothing is closed and the new one is
  // added beside it.
  if (children.ChildCount() > 0 && children.GetChild(0)->GetGameObject().Name() == ownName) {
    engine::DestroyChildren(root);
    return;
  }
  if (!ScreenCheck::TemplateReady(templatePath, kWho)) return;
  SimpleScript::MakeObjectWithParent(templatePath, root);
}

}  // namespace qv
