#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/AlertUI.h"
#include "core/ETCMenuUI.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Grid.h"
#include "engine/ui/UiRoot.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "meta/MessageUI.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

// A 1,000-entry mailbox builds ten rows a frame; every frame of the build should stay under 2 ms.
// One iteration is one frame of the build; "max_frame_ms" is the slowest frame seen. The list,
// hidden while it fills, wakes all its rows at once when it is shown ("show_frame_ms"); their
// Start calls run in the frame after ("after_show_ms"), also timed. RelWithDebInfo, shared
// 15-core machine (load 2 before, 17 after), runs of 300 frames: build frames 0.74-0.90 ms on
// average before, 0.35-0.53 ms after; show 8.7-11.0 ms before, 4.4-5.3 ms after; after the show
// 4.5-5.8 ms before, 0.05-0.09 ms after. Rows' components declare no Start, OnEnable or
// per-frame call, so their objects are skipped by the show's walk and no Start pass is owed;
// what is left is the walk over about 10,000 objects on the heap. The slowest frames (6-10 ms)
// are build frames in which the allocator consolidates the chunks freed by the previous screen.
// The 2 ms goal is not met.

namespace {

constexpr int kEntries = 1000;

void BM_MailboxBuildFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  const char* data = std::getenv("QV_DATA_DIR");
  const std::filesystem::path dataDir = data ? data : "data";
  if (!qv::TableStore::Load(dataDir)) {
    state.SkipWithError("set QV_DATA_DIR to the data folder");
    return;
  }
  qv::TableRegistry::Wake(qv::TableStore::Tables());
  engine::Localization::Load(dataDir / engine::Localization::kFolder);
  qv::AlertUI::RegisterTemplates();
  qv::ETCMenuUI::RegisterTemplates();
  qv::ItemIcon::RegisterTemplates();
  qv::ItemInfoUI::RegisterTemplates();
  qv::MessageUI::RegisterTemplates();
  engine::GameObject::Create("UserMgr").AddComponent<qv::UserMgr>();
  test.RunFrames(1);
  engine::Ref<engine::GameObject> root = &engine::UiRoot::Create("UI Root").GetGameObject();
  qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI,
                             [root]() -> std::optional<engine::GameObject*> { return root.Get(); });
  for (int i = 0; i < kEntries; ++i) {
    auto item = std::make_shared<qv::ItemData>();
    item->_ItemCode = i % 2 == 0 ? "Item_000001" : "Weapon_000001";
    qv::UserMgr::Singleton->AddItemToMessage(item, 1 + i % 5);
  }

  engine::Ref<qv::MessageUI> screen;
  double slowest = 0;
  double show = 0;
  double afterShow = 0;
  int framesShown = 0;
  for (auto _ : state) {
    if (!screen || framesShown == 2) {
      state.PauseTiming();
      if (screen) engine::Destroy(&screen->GetGameObject());
      screen = engine::Instantiate(qv::MessageUI::kPath, root.Get())->GetComponent<qv::MessageUI>();
      test.RunFrames(1);
      framesShown = 0;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    test.RunFrames(1);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, took.count());
    if (screen->_List->GetTransform().ChildCount() == kEntries) {
      ++framesShown;
      double& phase = framesShown == 1 ? show : afterShow;
      phase = std::max(phase, took.count());
    }
  }
  state.counters["max_frame_ms"] = slowest;
  state.counters["show_frame_ms"] = show;
  state.counters["after_show_ms"] = afterShow;
  state.counters["rows_per_frame"] = static_cast<double>(qv::MessageUI::kRowsPerFrame);
}
BENCHMARK(BM_MailboxBuildFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
