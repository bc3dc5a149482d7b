/*
 * Checks how the player record is stored in the preferences and read back, including what happens
 * to text that cannot be read. Load reports Empty, Loaded or Damaged; for Damaged it copies the
 * text to a side entry and leaves the main entry alone until the next Save replaces it. Closing
 * the preferences makes the following read come from disk instead of from an open store. The last
 * test kills a child process in the middle of its saves and checks that a whole record is left.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "core/MyEncrypt.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/TempSaveDir.h"

namespace {

using qv::UserDataStore;
using State = UserDataStore::LoadState;

// Both members are made anew for each test, so no test sees the entries or log lines of another.
class UserDataStoreTest : public ::testing::Test {
 protected:
  engine::TempSaveDir dir_;
  engine::LogCapture log_;
};

TEST_F(UserDataStoreTest, NoSavedTextLoadsNothing) {
  auto result = UserDataStore::Load();
  EXPECT_EQ(result.state, State::Empty);
  EXPECT_FALSE(engine::Prefs::HasKey(UserDataStore::kDamagedKey));
}

TEST_F(UserDataStoreTest, SaveThenLoadGivesTheSameJsonFormFromDisk) {
  qv::QVUserData record;
  record._Nick = "검사";
  record._Cash = 77;
  record._MyRankData.raidClearCount = 4;
  ASSERT_TRUE(UserDataStore::Save(record));
  std::string stored = engine::Prefs::GetString("UserData_TypeB");
  EXPECT_TRUE(stored.starts_with("41tRwK73hQz59"));

  engine::Prefs::Close();  // the next read opens the file again
  auto result = UserDataStore::Load();
  ASSERT_EQ(result.state, State::Loaded);
  // The records are compared through their JSON form, which covers all the fields that are written
  // out without naming them one by one.
  EXPECT_EQ(qv::RecordJson::Dump(result.record), qv::RecordJson::Dump(record));
}

TEST_F(UserDataStoreTest, TextWithoutRankDataLoadsWithCountersAtZero) {
  // The text has only two fields and no rank data at all, as opposed to rank data with zeros in
  // it. Missing parts must load as defaults and not count as damage.
  engine::Prefs::SetString("UserData_TypeB", qv::MyEncrypt::Encrypt(R"({"_Nick":"old","_Coin":12})").value());
  auto result = UserDataStore::Load();
  ASSERT_EQ(result.state, State::Loaded);
  EXPECT_EQ(result.record._Nick, "old");
  EXPECT_EQ(result.record._Coin, 12);
  EXPECT_EQ(result.record._MyRankData.stageClearCount, 0);
  EXPECT_EQ(result.record._MyRankData.raidClearCount, 0);
  EXPECT_EQ(result.record._MyRankData.lastFloor, 0);
}

TEST_F(UserDataStoreTest, UnreadableEntryIsKeptInASideEntryAndLogged) {
  const std::string cases[] = {
      "short",
      "41tRwK73hQz59 not base64 !",
      "41tRwK73hQz59AAAAAAAAAAAAAAAAAAAAAA==",
      qv::MyEncrypt::Encrypt("not json at all").value(),
      qv::MyEncrypt::Encrypt("[1,2,3]").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_Coin":"many"})").value(),
      // Integers outside their type or with a fraction never load as a wrapped value.
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_Coin":1.5e19})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_Coin":-9223372036854775809})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_Cash":18446744073709551615})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_CurrentCharIndex":2147483648})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_LoginDay":0.5})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_MyLeagueData":{"_Lv":2.5}})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_CharList":[{"_Level":2.5}]})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_MyBlackSmith":{"_Level":1e10}})").value(),
      qv::MyEncrypt::Encrypt(R"({"_Nick":"x","_Inventory":[{"_Count":3.25}]})").value(),
  };
  for (const std::string& text : cases) {
    // Each case needs an empty store. With a shared one, the second text would find the side entry
    // taken by the first and get a numbered key instead of the one expected here.
    engine::TempSaveDir fresh;
    engine::LogCapture log;
    engine::Prefs::SetString("UserData_TypeB", text);
    engine::Prefs::Save();

    auto result = UserDataStore::Load();
    EXPECT_EQ(result.state, State::Damaged) << text;
    EXPECT_EQ(result.damagedKey, "UserData_TypeB_Damaged");
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.record._Nick, "") << "the owner keeps a fresh record";
    // Load only copies. The unreadable text stays in the main entry, so nothing is lost if the
    // game ends before its next save.
    EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), text) << "entry untouched";
    EXPECT_EQ(log.Count("UserData_TypeB_Damaged"), 1) << text;
    EXPECT_EQ(log.Lines().at(0).level, engine::LogLevel::Error);

    // Reopening shows that Load wrote the side entry to disk by itself: this test makes no save
    // after calling it.
    engine::Prefs::Close();
    EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB_Damaged"), text) << "written to disk";
  }
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).size() >= 6u);
}

TEST_F(UserDataStoreTest, LaterSaveReplacesTheEntryLoudlyAndKeepsTheCopy) {
  engine::Prefs::SetString("UserData_TypeB", "41tRwK73hQz59garbage");
  // Load has to come before Save here, because it is Load that makes the copy and sets the pending
  // key. Save then uses that key to log the replacement, and clears it.
  ASSERT_EQ(UserDataStore::Load().state, State::Damaged);
  EXPECT_EQ(UserDataStore::PendingDamagedKey(), "UserData_TypeB_Damaged");

  qv::QVUserData fresh;
  fresh._Nick = "new";
  ASSERT_TRUE(UserDataStore::Save(fresh));
  EXPECT_TRUE(log_.Contains("replaced by the new one"));
  EXPECT_EQ(UserDataStore::PendingDamagedKey(), "");
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB_Damaged"), "41tRwK73hQz59garbage");
  EXPECT_EQ(UserDataStore::Load().record._Nick, "new");

  // A second, different unreadable text gets its own side entry; the first copy stays.
  engine::Prefs::SetString("UserData_TypeB", "41tRwK73hQz59other");
  EXPECT_EQ(UserDataStore::Load().damagedKey, "UserData_TypeB_Damaged_2");
  // Loading the same text again finds its copy and reuses the key. Without that comparison each
  // start of the game would add another side entry, _3 after _2 and so on.
  EXPECT_EQ(UserDataStore::Load().damagedKey, "UserData_TypeB_Damaged_2") << "same text, same copy";
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB_Damaged"), "41tRwK73hQz59garbage");
}

}  // namespace

namespace {

// A game killed while it saves keeps a whole record: the one before the save or the new one.
TEST(UserDataStoreCrash, KillDuringSavesLeavesAWholeRecord) {
  // A child process saves without pause and reports each finished save through a pipe, until the
  // parent kills it. The file is kept across the four attempts, so each one continues from the
  // record the last one left.
  engine::TempSaveDir dir;
  const auto file = dir.Path() / "prefs.sqlite";
  std::int64_t acknowledged = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // The store is closed before the fork, because an SQLite connection must not be carried into a
    // child process. Parent and child each open the file for themselves.
    engine::Prefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      engine::Prefs::Open(file);
      qv::QVUserData record = UserDataStore::Load().record;
      record._Nick = "crash";
      // Only the first attempt adds all 300 items. Later ones load them with the record and add
      // none. The size makes a save long enough to be hit by the kill.
      for (int i = static_cast<int>(record._Inventory.size()); i < 300; ++i) {
        record._Inventory.push_back(std::make_shared<qv::InventoryData>());
      }
      for (;;) {
        ++record._Coin;
        // Every item carries the same number as _Coin, so a mixture of two saves would show up as
        // a count that differs from it.
        for (auto& entry : record._Inventory) entry->_Count = static_cast<std::int32_t>(record._Coin);
        if (!UserDataStore::Save(record)) std::_Exit(2);
        // The number is sent only after Save has returned true, so whatever the parent reads has
        // already been stored.
        if (write(fds[1], &record._Coin, sizeof record._Coin) != sizeof record._Coin) std::_Exit(3);
      }
    }
    // The parent gives up its own writing end. While it stayed open, the reads after the kill
    // would wait forever instead of reporting the end of the data.
    close(fds[1]);
    std::int64_t coin = 0;
    std::int64_t wanted = acknowledged + 3;
    while (acknowledged < wanted && read(fds[0], &coin, sizeof coin) == sizeof coin) {
      acknowledged = coin;
    }
    // Waits 0, 900, 1800 and 2700 microseconds in the four attempts, so that the kill falls at
    // different points of a save.
    usleep(static_cast<useconds_t>(attempt * 900));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &coin, sizeof coin) == sizeof coin) acknowledged = coin;
    close(fds[0]);

    engine::Prefs::Open(file);
    auto loaded = UserDataStore::Load();
    ASSERT_EQ(loaded.state, State::Loaded);
    // If 10 was the last number reported, the file may hold 10 or 11: save 11 can be complete
    // although the child died before reporting it. Less than 10 would be a lost save, and more
    // than 11 is impossible.
    EXPECT_GE(loaded.record._Coin, acknowledged);
    EXPECT_LE(loaded.record._Coin, acknowledged + 1);
    ASSERT_EQ(loaded.record._Inventory.size(), 300u);
    for (const auto& entry : loaded.record._Inventory) {
      EXPECT_EQ(entry->_Count, loaded.record._Coin);
    }
    // The next child counts on from the stored number, which can be one above the last one
    // reported. Its target of three more saves has to start from there too.
    acknowledged = loaded.record._Coin;
  }
}

}  // namespace
