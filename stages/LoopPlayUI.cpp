/*
 * Counts down on screen and then starts the next dungeon run without a touch. Start launches
 * IE_Count, which redraws the bar and label each frame and calls ReEnter when the time is used up.
 * ReEnter checks and takes the keys, prepares the stage and loads the scene.
 * MainSceneMgr::_LoopDungeonIndex carries the loop from run to run, and both stopping and lacking
 * keys set it to -1.
 */
#include "stages/LoopPlayUI.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "stages/NextMapMgr.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 380;
}

void LoopPlayUI::Start() { StartRoutine("IE_Count", IE_Count()); }

engine::Routine LoopPlayUI::IE_Count() {
  float time = kSeconds;
  while (time > 0.0f) {
    // The bar fills as time runs out: with 2 of 5 seconds left it stands at 1 - 2/5 = 0.6.
    if (engine::ProgressBar* bar = _TimeProgressBar.Get()) bar->SetValue(1.0f - time / kSeconds);
    if (engine::Label* label = _TimeLabel.Get())
      label->SetText(std::to_string(SimpleScript::ConvertInt(time)) + "s");
    co_await engine::NextFrame{};
    // Subtracted after the wait, so the first frame still shows the full time.
    time -= engine::Time::deltaTime;
  }
  // The loop ends before it can draw a time of zero or less, so the last text is set here.
  if (engine::Label* label = _TimeLabel.Get()) label->SetText("0s");
  ReEnter();
}

bool LoopPlayUI::ReEnter() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  const int cost = config != nullptr ? config->_CostDungeonKey : 0;
  // Holding exactly the cost is enough: 3 keys pay for a cost of 3.
  if (owner == nullptr || MyUtil::GetItemCountFromInventory(kKeyCode) < cost) {
    MainSceneMgr::_LoopDungeonIndex = -1;
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoKey_01");
    return false;
  }
  // Keys, stage data and stats are all settled before the save, and the save comes before the
  // scene load, so the spent keys are on record when the new run begins.
  owner->RemoveItem(kKeyCode, cost);
  MainSceneMgr::_StageData = MyUtil::GetNewDungeonStageData(MainSceneMgr::_LoopDungeonIndex);
  MyUtil::ReloadCharStat();
  owner->SaveUserData();
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
  return true;
}

void LoopPlayUI::TouchEnd() {
  // Clearing the index ends the loop itself; destroying the panel alone would leave the block
  // remembered.
  MainSceneMgr::_LoopDungeonIndex = -1;
  engine::Destroy(&_gameObject());
}

void LoopPlayUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("LoopPlayUI", kPanelDepth);
    auto& panel = root.AddComponent<LoopPlayUI>();
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {420, 200}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("LoopPlay_Dungeon_01"), 2, {0, 70},
                        {380, 36});
    panel._FloorRangeLabel = &TemplateParts::Text(ui, "FloorRange", "", 2, {0, 35}, {380, 30});
    TemplateParts::Picture(ui, "TimeBG", "Gauge_BG", 2, {300, 20});
    engine::Sprite& fill = TemplateParts::Picture(ui, "Time", "Gauge_Time", 3, {300, 20});
    auto& bar = fill.GetGameObject().AddComponent<engine::ProgressBar>();
    bar.foreground = &fill;
    panel._TimeProgressBar = &bar;
    // This text is a fixed placeholder that the first step of IE_Count overwrites from kSeconds.
    panel._TimeLabel = &TemplateParts::Text(ui, "TimeLabel", "5s", 4, {0, -30}, {120, 30});
    TemplateParts::CaptionButton(ui, "EndBtn", "LoopPlay_Stop_01", 4, {0, -75})
        .onClick.Add(&panel, &LoopPlayUI::TouchEnd);
    return &root;
  });
}

}  // namespace qv
