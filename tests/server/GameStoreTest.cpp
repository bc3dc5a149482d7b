/*
 * Lets sixteen threads write to one store at once, then opens the database file again to see that
 * the rank rows were kept. In each round all threads compete for one backup code and also write a
 * rank row of their own, so refused and accepted writes overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "server/GameStore.h"

namespace {

namespace fs = std::filesystem;
using qv::server::GameStore;

TEST(GameStore, WritesAtOnceAllLandAndARefusedOneSpoilsNoOther) {
  std::string pattern = (fs::temp_directory_path() / "qv-store-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  {
    // Lives in an inner scope so that it is closed before the file is opened again.
    GameStore store(fs::path(pattern) / "qv-server.sqlite");
    ASSERT_TRUE(store.IsOpen());
    constexpr int kThreads = 16;
    constexpr int kRounds = 20;
    std::atomic<int> firstClaims = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int round = 0; round < kRounds; ++round) {
          std::string id = "p" + std::to_string(t) + "-" + std::to_string(round);
          // Everyone asks for the same code in each round: one gets it, the others' writes stand.
          if (store.SaveBackup("SHARED" + std::to_string(round), id, "N", "QQ==")) ++firstClaims;
          EXPECT_TRUE(store.SetRank("krw", id, t * 100 + round, "N", "QQ=="));
        }
      });
    }
    for (auto& thread : threads) thread.join();
    // One winner for each of the 20 codes.
    EXPECT_EQ(firstClaims.load(), kRounds);
    EXPECT_EQ(store.Ranking("krw", 0, 1000).size(), static_cast<std::size_t>(kThreads * kRounds));
    EXPECT_TRUE(store.IsBackupCodeTaken("SHARED0"));
  }
  // Opened again, the file holds it all.
  GameStore again(fs::path(pattern) / "qv-server.sqlite");
  EXPECT_EQ(again.Ranking("krw", 0, 1000).size(), 320u);
  std::error_code ec;
  fs::remove_all(pattern, ec);
}

}  // namespace
