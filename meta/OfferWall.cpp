/*
 * Shows a wall of offered apps and reports the ones the player goes to install. CPI::Start
 * registers the wall and starts GetList, which fetches the offers and makes one CPI_Slot for each
 * that can be shown. A touch on a slot opens the store and passes the package back to the
 * registered wall, whose InstallApp sends the report. Under the list stands a fixed row of store
 * links that needs no answer from the server. Server answers are parsed inside a try, so a
 * malformed one ends in a warning.
 */
#include "meta/OfferWall.h"

#include <string>

#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace qv {

namespace {

constexpr int kScreenDepth = 410;
constexpr std::string_view kStorePrefix = "market://details?id=";
// This game's account at the offer-wall service.
constexpr std::string_view kCpiAccount = "qv";
// The maker's other games in the store-link row.
constexpr std::string_view kOtherGames[] = {"com.qv.tower", "com.qv.farm"};

}  // namespace

void CPI::Start() {
  // A second wall lists too but leaves the first one registered.
  if (CPI* live = instance.Get(); !live || live == this) {
    instance = this;
    // Must be set before GetList starts, because the request carries it.
    user_id = UserMgr::Singleton ? UserMgr::Singleton->_QVUserData._UniqueId : std::string();
  }
  StartRoutine("GetList", GetList());
}

void CPI::OnDestroy() {
  // Only the registered wall clears the entry, so closing a second wall does not cut the slots off
  // from the first.
  if (instance.Get() == this) instance.Reset();
}

// Runs in steps: show the loading mark, wait for the answer, parse it, add the rows, hide the
// mark. The code after co_await runs only once the request has ended, so the error check has to
// come before the text is read.
engine::Routine CPI::GetList() {
  if (engine::GameObject* loading = _Loading.Get()) loading->SetActive(true);
  engine::HttpRequest reply = engine::Http::GetFrom(
      engine::Settings::OfferWallUrl(), kListPath,
      {{"Type", "GetList_V2"}, {"ID", cpi_id}, {"User", user_id}, {"MyPackage", my_Package_ID}});
  co_await reply;
  // A failed or broken list shows nothing; the loading mark stays.
  if (reply.isError()) {
    engine::Log::Warning("CPI: the offer list could not be read (" + reply.Result().error + ")");
    co_return;
  }
  try {
    cpi_list = RecordJson::Parse<CPIList>(reply.text()).list;
  } catch (const RecordJsonError& error) {
    engine::Log::Warning(std::string("CPI: the offer list is not a list of offers (") + error.what() + ")");
    co_return;
  }
  engine::Grid* grid = _List.Get();
  for (const CPIData& offer : cpi_list) {
    // An offer with Result 0 stays in cpi_list but gets no row. Of three offers with results 1, 0
    // and 1, the first and third are shown.
    if (offer.Result == 0 || !grid) continue;
    engine::GameObject* row = SimpleScript::MakeObjectWithParent(kSlotPath, &grid->GetGameObject());
    // The rows share one template, so if one cannot be made the rest are not tried; the rows
    // already added stay.
    if (!row) break;
    row->GetTransform().SetLocalScale({1, 1, 1});
    if (auto* slot = row->GetComponent<CPI_Slot>()) slot->SetCPIData(offer);
  }
  // The rows were added after the grid was built, so it is asked to lay them out anew.
  if (grid) grid->repositionNow = true;
  // Reached after any readable answer, so an empty list ends with no rows and no loading mark.
  if (engine::GameObject* loading = _Loading.Get()) loading->SetActive(false);
}

// Remembers the package and reports it with the same account, game and user ids the list was asked
// with. The player sees nothing of the outcome.
void CPI::InstallApp(std::string package) {
  install_package_id = std::move(package);
  engine::HttpRequest reply = engine::Http::GetFrom(engine::Settings::OfferWallUrl(), kListPath,
                                                    {{"Type", "SetPoint"},
                                                     {"ID", cpi_id},
                                                     {"MyPackage", my_Package_ID},
                                                     {"User", user_id},
                                                     {"Package", install_package_id}});
  // The request is passed as a parameter, so the coroutine keeps its own copy. The lambda object
  // is gone at the end of this statement, and a capture would be read after its end once the
  // routine resumes.
  StartRoutine("InstallReport", [](engine::HttpRequest sent) -> engine::Routine {
    co_await sent;
    if (sent.isError()) co_return;
    // The answer is parsed only to find out whether it reads; its contents are dropped.
    try {
      (void)RecordJson::Parse<RewardData>(sent.text());
    } catch (const RecordJsonError& error) {
      engine::Log::Warning(std::string("CPI: the install report's answer does not read (") + error.what() +
                           ")");
    }
  }(reply));
}

void CPI::DestroyUI() { engine::Destroy(&_gameObject()); }

// Fills the row from one offer and keeps a copy for the later touch. The reward text is the same
// for every offer, as it comes from the template and not from the data.
void CPI_Slot::SetCPIData(const CPIData& data) {
  if (engine::Label* reward = _RewardLabel.Get()) reward->SetText(_RewardValue);
  myCPIData = data;
  if (engine::Label* title = _TitleLabel.Get()) title->SetText(data.AppName);
  if (engine::Sprite* icon = DownloadTex.Get()) icon->SetSpriteName(data.Icon);
  // Stays empty until an offer is set, which is how DownLoadGame knows there is nothing to open.
  DownloadURL = std::string(kStorePrefix) + data.Package;
}

// The report goes out at the touch, right after the store is asked to open. If no wall is
// registered the store still opens and nothing is reported.
void CPI_Slot::DownLoadGame() {
  if (DownloadURL.empty()) return;
  engine::Device::OpenUrl(DownloadURL);
  if (CPI* wall = CPI::Instance()) wall->InstallApp(myCPIData.Package);
}

void VARNOKListSlot::TouchOpenURL() { engine::Device::OpenUrl(std::string(kStorePrefix) + _Package); }

// Registers two templates: the row under kSlotPath, which GetList makes by that path for each
// shown offer, and the wall itself. A change of kSlotPath's row must keep the CPI_Slot component,
// or the rows stay blank.
void CPI::RegisterTemplates() {
  engine::Resources::Register(std::string(kSlotPath), [] {
    engine::GameObject& row = engine::GameObject::Create("CPI_Slot");
    auto& slot = row.AddComponent<CPI_Slot>();
    slot._RewardValue = MyUtil::GetLocalizeTextWithKey("CPI_Reward_01");
    slot._TitleLabel = &TemplateParts::Text(row, "Title", "", 3, {-120, 0}, {260, 30});
    slot._RewardLabel = &TemplateParts::Text(row, "Reward", "", 3, {110, 0}, {180, 30});
    engine::GameObject& icon = engine::GameObject::Create("Icon", &row);
    icon.GetTransform().SetLocalPosition({-290, 0, 0});
    slot.DownloadTex = &TemplateParts::Picture(icon, "TEX", "", 3, {48, 48});
    TemplateParts::CaptionButton(row, "DownloadBtn", "CPI_Install_01", 4, {270, 0})
        .onClick.Add(&slot, &CPI_Slot::DownLoadGame);
    return &row;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("CPI", kScreenDepth);
    TemplateParts::Backdrop(root, 0);
    auto& wall = root.AddComponent<CPI>();
    wall.cpi_id = std::string(kCpiAccount);
    // The ids are set while the wall is built, so they are in place before Start sends the first
    // request.
    wall.my_Package_ID = engine::Settings::StorePackageId();
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 560}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("CPI_Title_01"), 2, {0, 250}, {400, 40});
    engine::GameObject& list = engine::GameObject::Create("List", &ui);
    wall._List = &TemplateParts::Column(list, "Grid", {0, 180}, {700, 60});
    engine::GameObject& loading =
        TemplateParts::Text(root, "Loading", MyUtil::GetLocalizeTextWithKey("Chat_Loading_01"), 5, {0, 0},
                            {300, 30})
            .GetGameObject();
    // Hidden until GetList switches it on.
    loading.SetActive(false);
    wall._Loading = &loading;
    // The maker's other games, a store link each.
    TemplateParts::Text(ui, "OtherGames", MyUtil::GetLocalizeTextWithKey("CPI_OtherGames_01"), 2,
                        {-250, -190}, {200, 30});
    // The links run from left to right, 200 apart: the first at -60, the second at 140. A further
    // game would land at 340, so the row's width limits the list.
    float x = -60;
    int n = 1;
    for (std::string_view package : kOtherGames) {
      engine::Button& link =
          TemplateParts::CaptionButton(ui, "OtherGame_" + std::to_string(n++), "CPI_Store_01", 3, {x, -190});
      auto& slot = link.GetGameObject().AddComponent<VARNOKListSlot>();
      // TouchOpenURL appends this to the store prefix without a check, so it has to be set here.
      slot._Package = std::string(package);
      link.onClick.Add(&slot, &VARNOKListSlot::TouchOpenURL);
      x += 200;
    }
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -250})
        .onClick.Add(&wall, &CPI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
