/*
 * Builds the developer object in code and registers the builders as templates. Build hangs a
 * button and a hidden panel under the CustomData root and binds the panel's buttons to TestMode,
 * AdminTool or DevPanel on the same tree. DevPanel's own handlers reach the panel and the score
 * writer through references that Build fills in. RegisterTemplates has to run before the paths are
 * instantiated.
 */
#include "dev/DevPanel.h"

#include <string>

#include "battle/Unit.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "dev/AdminMgr.h"
#include "dev/AdminTool.h"
#include "dev/CustomGanZi.h"
#include "dev/TestGetItemUI.h"
#include "dev/TestMode.h"
#include "dev/instantiate.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "meta/QuestUI.h"

namespace qv {

namespace {

// Above every screen of the game, so the developer button stays at hand over open boards.
constexpr int kButtonDepth = 330;
// Higher than the button's 330, so the open panel covers it, and lower than the item browser's
// 350, which opens from here.
constexpr int kPanelDepth = 340;
// The admin tool's rows are placed by hand on the same steps: x at -330, -110, 110 and 330, y 84
// apart.
constexpr float kColumn = 220.0f;
constexpr float kRow = 84.0f;

// A grid of buttons, four a row from the top left.
struct Grid {
  engine::GameObject& panel;
  // Counts the buttons added so far, so the order of the Add calls is the layout.
  int next = 0;
  // The sixth button has next = 5: column 1, row 1, so x = -0.5 * 220 = -110 and y = 250 - 84 =
  // 166. The thirteenth, in row 3, lands at y = -2, just above the admin tool's first row at -80.
  engine::Button& Add(std::string name, std::string_view caption) {
    const int column = next % 4;
    const int row = next / 4;
    ++next;
    return TemplateParts::CaptionButton(
        panel, std::move(name), caption, 2,
        {(static_cast<float>(column) - 1.5f) * kColumn, 250.0f - static_cast<float>(row) * kRow});
  }
};

engine::GameObject* Build() {
  engine::GameObject& root = engine::GameObject::Create("CustomData");
  CustomData& switches = root.AddComponent<CustomData>();
  std::string error;
  // A failed read is logged and the build goes on, so the developer object exists either way.
  if (!switches.ReadSwitches(CustomData::SwitchesFile(), error))
    engine::Log::Error("CustomData: the switches in " + CustomData::SwitchesFile().string() +
                       " do not read (" + error + "); every switch stays off");

  engine::GameObject& cheat = engine::GameObject::Create("TestMode", &root);
  switches._CheatUI = &cheat;
  // The button handlers below take the addresses of these two components, so they are made before
  // the buttons.
  TestMode& test = cheat.AddComponent<TestMode>();
  DevPanel& dev = cheat.AddComponent<DevPanel>();
  cheat.AddComponent<engine::Panel>().SetDepth(kButtonDepth);
  TemplateParts::CaptionButton(cheat, "DevBtn", "Dev_Panel_01", 2, {540, 250})
      .onClick.Add(&dev, &DevPanel::TogglePanel);

  engine::GameObject& panel = TemplateParts::Screen("DevPanel", kPanelDepth);
  panel.GetTransform().SetParent(&cheat.GetTransform(), false);
  TemplateParts::Backdrop(panel, 0);
  dev._Panel = &panel;
  Grid grid{panel};
  grid.Add("GetMoney", "Dev_Coin_01").onClick.Add(&test, &TestMode::GetMoney);
  grid.Add("GetCrystal", "Dev_Cash_01").onClick.Add(&test, &TestMode::GetCrystal);
  grid.Add("GetKey", "Dev_Key_01").onClick.Add(&test, &TestMode::GetKey);
  grid.Add("LevelUp", "Dev_LevelUp_01").onClick.Add(&test, &TestMode::CurrentCharLevelUp);
  grid.Add("Enchant", "Dev_Enchant_01").onClick.Add(&test, &TestMode::StartEnchantItem);
  grid.Add("Bullet", "Dev_Bullet_01").onClick.Add(&test, &TestMode::SetBullet);
  grid.Add("ItemBrowser", "Dev_ItemBrowser_01").onClick.Add(&test, &TestMode::ShowGetItemUI);
  grid.Add("Farm", "Dev_Farm_01").onClick.Add(&test, &TestMode::CustomBtn);
  grid.Add("Dump", "Dev_Dump_01").onClick.Add(&test, &TestMode::GetStringForServer);
  grid.Add("Wipe", "Dev_Wipe_01").onClick.Add(&test, &TestMode::StartReset);
  grid.Add("Coupons", "Dev_Coupons_01").onClick.Add(&dev, &DevPanel::MakeCouponFile);
  grid.Add("Scores", "Dev_Scores_01").onClick.Add(&dev, &DevPanel::LogItemScores);
  grid.Add("QuestFull", "Dev_QuestFull_01").onClick.Add(&dev, &DevPanel::FillQuest);

  // The admin tool's row: dates with the day offset, the version nudge, the Monday marker.
  AdminTool& admin = panel.AddComponent<AdminTool>();
  admin._CurrentDateLabel = &TemplateParts::Text(panel, "CurrentDateLabel", "", 2, {-330, -80}, {200, 50});
  admin._DateLabel = &TemplateParts::Text(panel, "DateLabel", "", 2, {-110, -80}, {200, 50});
  engine::Button& later = TemplateParts::CaptionButton(panel, "A", "Dev_DayLater_01", 2, {110, -80});
  // Both day buttons call one handler and pass their own object, which is what tells the two
  // apart.
  later.onClick.Add(&admin, &AdminTool::TouchEditDate, &later.GetGameObject());
  engine::Button& earlier = TemplateParts::CaptionButton(panel, "B", "Dev_DayEarlier_01", 2, {330, -80});
  earlier.onClick.Add(&admin, &AdminTool::TouchEditDate, &earlier.GetGameObject());
  admin._CustomVerLabel = &TemplateParts::Text(panel, "CustomVerLabel", "1.05", 2, {-330, -164}, {200, 50});
  engine::Button& up = TemplateParts::CaptionButton(panel, "Up", "Dev_VerUp_01", 2, {-110, -164});
  up.onClick.Add(&admin, &AdminTool::TouchCustomVer, &up.GetGameObject());
  engine::Button& down = TemplateParts::CaptionButton(panel, "Down", "Dev_VerDown_01", 2, {110, -164});
  down.onClick.Add(&admin, &AdminTool::TouchCustomVer, &down.GetGameObject());
  TemplateParts::CaptionButton(panel, "ResetPvpRank", "Dev_ResetDay_01", 2, {330, -164})
      .onClick.Add(&admin, &AdminTool::ResetPvpRank);
  TemplateParts::CaptionButton(panel, "CloseBtn", "Dev_Close_01", 2, {0, -260})
      .onClick.Add(&dev, &DevPanel::TogglePanel);

  dev._GanZi = &panel.AddComponent<CustomGanZi>();
  panel.AddComponent<instantiate>().SpawnedParticle = Unit::kHitEffect;
  // Hidden until the first TogglePanel.
  panel.SetActive(false);
  return &root;
}

engine::GameObject* BuildCouponWriter() {
  engine::GameObject& root = engine::GameObject::Create("AdminMgr");
  root.AddComponent<AdminMgr>();
  return &root;
}

// The key under which RegisterTemplates stores the builder and MakeCouponFile looks it up.
constexpr std::string_view kCouponWriterPath = "Dev/AdminMgr";

}  // namespace

// Serves the developer button and the panel's close button alike by flipping the current state.
void DevPanel::TogglePanel() {
  if (engine::GameObject* panel = _Panel.Get()) panel->SetActive(!panel->ActiveSelf());
}

void DevPanel::MakeCouponFile() {
  engine::GameObject* writer = engine::Instantiate(kCouponWriterPath, &GetGameObject());
  // One file per press: the writer has done its work after its first frame.
  if (writer != nullptr) engine::Destroy(writer, 0.1f);
}

// Just sets the flag; CustomGanZi::Update does the work and clears it, so several presses before
// that update give one table.
void DevPanel::LogItemScores() {
  if (CustomGanZi* ganzi = _GanZi.Get()) ganzi->_Check = true;
}

void DevPanel::FillQuest() {
  // Looked up by name at each press, since the board is not built here and may be closed.
  engine::GameObject* shown = engine::GameObject::Find("QuestUI(Clone)");
  QuestUI* board = shown != nullptr ? shown->GetComponent<QuestUI>() : nullptr;
  if (board == nullptr) {
    engine::Log::Warning("DevPanel: the daily quest board is not open; nothing to fill");
    return;
  }
  board->TouchFull();
}

// Also registers the item browser, which TestMode::ShowGetItemUI makes by its path.
void DevPanel::RegisterTemplates() {
  engine::Resources::Register(std::string(CustomData::kObjectPath), Build);
  engine::Resources::Register(std::string(kCouponWriterPath), BuildCouponWriter);
  TestGetItemUI::RegisterTemplates();
}

}  // namespace qv
