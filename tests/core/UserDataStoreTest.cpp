#include <gtest/gtest.h>

#include <string>

#include "core/MyEncrypt.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/TempSaveDir.h"

namespace {

using qv::UserDataStore;
using State = UserDataStore::LoadState;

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
  EXPECT_EQ(qv::RecordJson::Dump(result.record), qv::RecordJson::Dump(record));
}

TEST_F(UserDataStoreTest, TextWithoutRankDataLoadsWithCountersAtZero) {
  engine::Prefs::SetString("UserData_TypeB",
                           qv::MyEncrypt::Encrypt(R"({"_Nick":"old","_Coin":12})").value());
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
  };
  for (const std::string& text : cases) {
    engine::TempSaveDir fresh;
    engine::LogCapture log;
    engine::Prefs::SetString("UserData_TypeB", text);
    engine::Prefs::Save();

    auto result = UserDataStore::Load();
    EXPECT_EQ(result.state, State::Damaged) << text;
    EXPECT_EQ(result.damagedKey, "UserData_TypeB_Damaged");
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.record._Nick, "") << "the owner keeps a fresh record";
    EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), text) << "entry untouched";
    EXPECT_EQ(log.Count("UserData_TypeB_Damaged"), 1) << text;
    EXPECT_EQ(log.Lines().at(0).level, engine::LogLevel::Error);

    engine::Prefs::Close();
    EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB_Damaged"), text) << "written to disk";
  }
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).size() >= 6u);
}

TEST_F(UserDataStoreTest, LaterSaveReplacesTheEntryLoudlyAndKeepsTheCopy) {
  engine::Prefs::SetString("UserData_TypeB", "41tRwK73hQz59garbage");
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
  EXPECT_EQ(UserDataStore::Load().damagedKey, "UserData_TypeB_Damaged_2") << "same text, same copy";
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB_Damaged"), "41tRwK73hQz59garbage");
}

}  // namespace
