#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/AlertUI.h"
#include "core/ETCMenuUI.h"
#include "core/ListPurge.h"
#include "core/MyEncrypt.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Grid.h"
#include "engine/ui/UiRoot.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "meta/MessageSlot.h"
#include "meta/MessageUI.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

// A 1,000-entry mailbox builds ten rows a frame; every frame of the build should stay under 2 ms.
// One iteration is one frame of the build; "max_frame_ms" is the slowest frame seen. The list,
// hidden while it fills, wakes all its rows at once when it is shown ("show_frame_ms"); their
// Start calls run in the frame after ("after_show_ms"), also timed. RelWithDebInfo, shared
// 15-core machine, runs of 300 frames, minimum (worst) of 3 repetitions before, 5 after, not
// interleaved. Before (load 2): build
// frames 0.51 (0.63) ms on average, show 5.7 (6.8) ms, after the show 0.11 (0.22) ms, slowest
// frame 12.0 (14.7) ms. After (load 1-3): build frames 0.27 (0.41) ms, show 0.50 (0.95) ms,
// after the show 0.06 (0.09) ms, slowest frame 0.50 (2.9) ms. Idle rows now follow their
// parent's activity, so showing the list visits the grid and its thousand row roots only; the
// slowest build frames were glibc merging the previous screen's freed blocks at the first
// large request, now done in the frame that frees them. One repetition in five still saw one
// frame above 2 ms (machine noise not ruled out).
// This round (load 17-20, interleaved with the build before it, 5 runs each): slowest frame
// 0.61 ms at best both before and after, a median of 4.4 ms both; the recurring 4.2-4.5 ms is
// one 4 ms scheduler tick lost to the load, seen in wall time, not CPU time.
// BM_MailboxRebuildFirstFrame times the first frame of a rebuild (a re-opening after the mailbox
// changed). It used to destroy the previous 1,000 rows in that frame: 13.3-21.9 ms (load 3-20).
// Now an empty grid takes the old one's place and the old rows go sixteen a frame while the new
// ones are built (interleaved, 3 runs each, load 17-18): first frame 0.385-0.404 ms (median
// 0.385) against 13.3-16.7 ms (median 16.3) before; the slowest frame of 40 whole rebuilds
// 0.71-1.05 ms (median 0.87), the frame that shows the list 0.30-0.36 ms. Before the engine
// merged freed blocks after every frame freeing more than a handful of objects, the purge's
// blocks piled up until the new grid's child list grew (rows 129, 257, 513), and those frames
// took 1.2-2.8 ms.
// BM_MailboxCloseFrame: the frame the screen goes in with 1,000 rows and its save (interleaved,
// 4 runs each, load 17-19): 38.4-41.4 ms (median 39.3) with the transaction written in the
// frame, 25.3-37.0 ms (median 31.2) with it on the writer thread, 28.9-32.1 ms (median 29.1)
// after the cipher's Base64 was written in place (its share 2.5-6.8 ms before, 0.65-0.78 ms
// after). What is left in the frame: the JSON text, 1.6-1.8 ms at best, and destroying the
// screen's 10,000 objects, the other 26-29 ms; the screen goes only with the lobby, in the frame
// the scene switches.

namespace {

constexpr int kEntries = 1000;

// The lobby's mailbox of 1,000 entries under a UI root; null, with the benchmark skipped, when
// the data folder does not load.
engine::GameObject* MailboxLobby(benchmark::State& state, engine::TestEngine& test) {
  const char* data = std::getenv("QV_DATA_DIR");
  const std::filesystem::path dataDir = data ? data : "data";
  if (!qv::TableStore::Load(dataDir)) {
    state.SkipWithError("set QV_DATA_DIR to the data folder");
    return nullptr;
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
  return root.Get();
}

void BM_MailboxBuildFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  engine::Ref<engine::GameObject> root = MailboxLobby(state, test);
  if (!root) return;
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

// A re-opening after the mailbox changed rebuilds the list: its first frame takes the old rows
// (about 10,000 objects) out of the screen, and they are destroyed a few a frame while the new
// ones are built. One iteration is that first frame; "max_frame_ms" is the slowest frame of all
// the rebuilds, first frame included.
void BM_MailboxRebuildFirstFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  engine::Ref<engine::GameObject> root = MailboxLobby(state, test);
  if (!root) return;
  engine::Ref<qv::MessageUI> screen =
      engine::Instantiate(qv::MessageUI::kPath, root.Get())->GetComponent<qv::MessageUI>();
  auto built = [&screen] { return screen->_List->GetTransform().ChildCount() >= kEntries; };
  for (int frame = 0; frame < 200 && !built(); ++frame) test.RunFrames(1);
  bool grow = true;
  double slowest = 0;
  double show = 0;
  double purge = 0;
  for (auto _ : state) {
    state.PauseTiming();
    screen->GetGameObject().SetActive(false);
    // One entry more, then one fewer: the count changes every time, so every opening rebuilds.
    auto& list = qv::UserMgr::Singleton->_QVUserData._MessageList;
    if (grow) {
      auto item = std::make_shared<qv::ItemData>();
      item->_ItemCode = "Item_000001";
      qv::UserMgr::Singleton->AddItemToMessage(item, 1);
    } else {
      list.pop_back();
    }
    grow = !grow;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    screen->GetGameObject().SetActive(true);
    test.RunFrames(1);
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, first.count());
    state.PauseTiming();
    // The rest of the rebuild, and the old rows' purge, frame by frame.
    for (int frame = 0; frame < 200 && (!built() || qv::ListPurge::Current() != nullptr); ++frame) {
      const bool wasBuilt = built();
      const bool purging = qv::ListPurge::Current() != nullptr;
      const auto frameStart = std::chrono::steady_clock::now();
      test.RunFrames(1);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - frameStart;
      slowest = std::max(slowest, took.count());
      if (!wasBuilt && built()) show = std::max(show, took.count());
      else if (purging) purge = std::max(purge, took.count());
    }
    state.ResumeTiming();
  }
  state.counters["max_frame_ms"] = slowest;
  state.counters["show_frame_ms"] = show;
  state.counters["purge_frame_ms"] = purge;
}
BENCHMARK(BM_MailboxRebuildFirstFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

// The mailbox screen goes with the lobby and saves the record (1,000 entries in it): one
// iteration is the frame it is destroyed in. "dump_ms", "cipher_ms" and "write_ms" split one
// save of the same record into its JSON text, its cipher and its preference transaction.
void BM_MailboxCloseFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  engine::Ref<engine::GameObject> root = MailboxLobby(state, test);
  if (!root) return;
  engine::Settings::Set(engine::Settings::kSaveKey, "01234567890123456789012345678901");
  double dump = 0;
  double cipher = 0;
  double write = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Ref<qv::MessageUI> screen =
        engine::Instantiate(qv::MessageUI::kPath, root.Get())->GetComponent<qv::MessageUI>();
    for (int frame = 0; frame < 200 && screen->_List->GetTransform().ChildCount() < kEntries; ++frame)
      test.RunFrames(1);
    state.ResumeTiming();
    engine::Destroy(&screen->GetGameObject());
    test.RunFrames(1);
    state.PauseTiming();
    for (int frame = 0; frame < 200 && qv::ListPurge::Current() != nullptr; ++frame) test.RunFrames(1);
    const auto t0 = std::chrono::steady_clock::now();
    const std::string text = qv::RecordJson::Dump(qv::UserMgr::Singleton->_QVUserData);
    const auto t1 = std::chrono::steady_clock::now();
    const std::optional<std::string> sealed = qv::MyEncrypt::Encrypt(text);
    const auto t2 = std::chrono::steady_clock::now();
    engine::Prefs::SetString(qv::UserDataStore::kKey, sealed.value_or(""));
    engine::Prefs::Save();
    const auto t3 = std::chrono::steady_clock::now();
    dump = std::max(dump, std::chrono::duration<double, std::milli>(t1 - t0).count());
    cipher = std::max(cipher, std::chrono::duration<double, std::milli>(t2 - t1).count());
    write = std::max(write, std::chrono::duration<double, std::milli>(t3 - t2).count());
    state.ResumeTiming();
  }
  state.counters["dump_ms"] = dump;
  state.counters["cipher_ms"] = cipher;
  state.counters["write_ms"] = write;
}
BENCHMARK(BM_MailboxCloseFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// One entry claimed from the built 1,000-entry mailbox, with room for it: one iteration is the
// claim and the frame after it (the claim saves the record). Interleaved, 3 runs each, load 26-28:
// 8.9-9.3 ms (median 9.05) with the save's transaction, cipher and all in the frame; 2.31-2.35 ms
// (median 2.32) with the transaction on the writer thread and the Base64 written in place. The
// JSON text of the record (about 1.6 ms) and its cipher (0.7 ms) stay in the frame.
void BM_MailboxClaimOneFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  engine::Ref<engine::GameObject> root = MailboxLobby(state, test);
  if (!root) return;
  engine::Settings::Set(engine::Settings::kSaveKey, "01234567890123456789012345678901");
  qv::UserMgr::Singleton->_QVUserData._CurrentInventorySlotCount = 100000;
  engine::Ref<qv::MessageUI> screen =
      engine::Instantiate(qv::MessageUI::kPath, root.Get())->GetComponent<qv::MessageUI>();
  for (int frame = 0; frame < 200 && screen->_List->GetTransform().ChildCount() < kEntries; ++frame)
    test.RunFrames(1);
  int next = 0;
  for (auto _ : state) {
    auto* slot =
        screen->_List->GetTransform().GetChild(next++)->GetGameObject().GetComponent<qv::MessageSlot>();
    slot->TouchGetBtn();
    test.RunFrames(1);
  }
  engine::Prefs::Flush();
}
BENCHMARK(BM_MailboxClaimOneFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
