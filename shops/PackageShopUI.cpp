/*
 * Builds the package shop screen from the offer data and switches between its lists of packages.
 * BuildScreen makes a page and a tab for each list, both named after the list, and fills the page
 * with slots named after their product ids. Those object names steer the screen: a pressed tab
 * hands its own name to ShowList, which looks for the page of that name. ShowList lets the slots
 * of that page hide themselves before it decides about the notice, so ReloadUI only has to run it
 * again for the current list.
 */
#include "shops/PackageShopUI.h"

#include <vector>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/MonthPackageUI.h"
#include "shops/PackageShopSlot.h"
#include "shops/ShopOffers.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 500;
const bool kResetRegistered = engine::StaticReset::Register([] { PackageShopUI::Instance.Reset(); });

// The object takes the product id as its name, which is how the slot knows its product. The slot's
// fields are filled here, so package data has to be complete before the slot is built.
void BuildSlot(engine::GameObject& list, const ShopOffers::Package& package) {
  engine::GameObject& root = engine::GameObject::Create(package.productId, &list);
  TemplateParts::Picture(root, "BG", "Shop_Slot", 4, {220, 300});
  // The name first: it is the slot's caption.
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("PackageShop_" + package.productId), 6,
                      {0, 120}, {210, 40});
  // The slot reads its amounts back from the label texts A, B and C under Info, so renaming or
  // moving these objects would leave the grant without its amounts.
  engine::GameObject& info = engine::GameObject::Create("Info", &root);
  TemplateParts::Text(info, "A", package.a, 6, {0, 60}, {200, 36});
  TemplateParts::Text(info, "B", package.b, 6, {0, 20}, {200, 36});
  TemplateParts::Text(info, "C", package.c, 6, {0, -20}, {200, 36});
  auto& slot = root.AddComponent<PackageShopSlot>();
  slot._Sale = package.sale;
  slot._DoneHide = package.doneHide;
  slot.saleLabel = &TemplateParts::Text(root, "Sale", "", 6, {0, -70}, {200, 36});
  TemplateParts::Text(root, "Price", package.price, 6, {0, -110}, {200, 36});
  root.AddComponent<engine::Button>().onClick.Add(&slot, &PackageShopSlot::TouchBuy);
}

engine::GameObject* BuildScreen() {
  const std::vector<ShopOffers::PackageList> lists = ShopOffers::PackageShopFromData();
  engine::GameObject& root = TemplateParts::Screen("PackageShopUI", kPanelDepth);
  auto& screen = root.AddComponent<PackageShopUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Picture(root, "BG", "Popup_BG", 1, {1100, 660});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("PackageShop_Title_01"), 2, {0, 290},
                      {600, 50});
  engine::GameObject& holder = engine::GameObject::Create("List", &root);
  holder.GetTransform().SetLocalPosition({-360, 60, 0});
  // Tabs run to the right in list order, 160 apart: the first sits at -440, the second at -280,
  // the third at -120.
  float tabX = -440.0f;
  for (const ShopOffers::PackageList& list : lists) {
    engine::GameObject& page = engine::GameObject::Create(list.name, &holder);
    auto& cells = page.AddComponent<engine::Grid>();
    cells.cellWidth = 240.0f;
    cells.cellHeight = 320.0f;
    cells.maxPerLine = 4;
    for (const ShopOffers::Package& package : list.packages) BuildSlot(page, package);
    engine::Button& tab =
        TemplateParts::CaptionButton(root, list.name, "PackageShop_List_" + list.name, 3, {tabX, 230});
    // The tab passes itself as sender, and its name equals the page's name; that match is what
    // lets TouchListBtn find the page.
    tab.onClick.Add(&screen, &PackageShopUI::TouchListBtn, &tab.GetGameObject());
    tabX += 160.0f;
  }
  screen._List = &holder;
  engine::GameObject& notice =
      TemplateParts::Text(root, "AllBuyInfo", MyUtil::GetLocalizeTextWithKey("PackageShop_AllBuy_01"), 3,
                          {0, 0}, {600, 60})
          .GetGameObject();
  notice.SetActive(false);
  screen.allBuyInfo = &notice;
  MonthPackageUI::Build(root);
  TemplateParts::CaptionButton(root, "PackageShopCloseBtn", "PackageShop_Close_01", 3, {460, 290})
      .onClick.Add(&screen, &PackageShopUI::TouchClose);
  return &root;
}

}  // namespace

void PackageShopUI::Awake() {
  (void)kResetRegistered;
  Instance = this;
}

void PackageShopUI::Start() { ShowList("A"); }

void PackageShopUI::OnDestroy() {
  // A newer screen may already have put itself into Instance in its Awake; the old one must not
  // clear that reference when it goes.
  if (Instance.Get() == this) Instance.Reset();
}

// Code is taken by value because ReloadUI passes CurrentList itself; the move then comes from a
// copy and not from the member being assigned.
void PackageShopUI::ShowList(std::string Code) {
  CurrentList = std::move(Code);
  engine::GameObject* holder = _List.Get();
  if (holder == nullptr) return;
  engine::GameObject* shown = nullptr;
  for (int i = 0; i < holder->GetTransform().ChildCount(); ++i) {
    engine::GameObject& child = holder->GetTransform().GetChild(i)->GetGameObject();
    // Each page is hidden first and the match shown after the loop, so a code without a page
    // leaves no page open.
    child.SetActive(false);
    if (child.Name() == CurrentList) shown = &child;
  }
  bool anyVisible = false;
  if (shown != nullptr) {
    shown->SetActive(true);
    for (PackageShopSlot* slot : shown->GetComponentsInChildren<PackageShopSlot>()) {
      // CheckDone may hide the slot, so its active flag is read only afterwards. One slot still
      // active is enough to keep the notice away.
      slot->CheckDone();
      anyVisible = anyVisible || slot->GetGameObject().ActiveSelf();
    }
    // Laid out after the checks, when it is settled which slots are hidden.
    if (auto* grid = shown->GetComponent<engine::Grid>()) grid->Reposition();
  }
  // The notice also appears for a list without slots and for a code that matches no page, as
  // anyVisible then stays false.
  if (engine::GameObject* notice = allBuyInfo.Get()) notice->SetActive(!anyVisible);
}

void PackageShopUI::TouchListBtn(engine::GameObject* sender) {
  if (sender == nullptr) return;
  ShowList(sender->Name());
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("OpenUI_01");
}

void PackageShopUI::ReloadUI() { ShowList(CurrentList); }

void PackageShopUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void PackageShopUI::RegisterTemplates() {
  // BuildScreen places the month package panel inside this screen, so its templates are registered
  // along with this one.
  MonthPackageUI::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), BuildScreen);
}

}  // namespace qv
