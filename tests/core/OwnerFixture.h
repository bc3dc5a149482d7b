/*
 * Starts each test with a live qv::UserMgr and gives derived tests helpers to fill and inspect its
 * record. SetUp loads the tables first, registers the scene that creates the owner, calls
 * BeforeStart and then loads that scene, so state prepared in BeforeStart is already there when
 * the owner starts. Tests afterwards change the singleton's record in place, while Saved reads the
 * stored copy from the device.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "core/MyServerTime.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/EngineTest.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "shops/CharData.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace coretest {

// A started record owner over the shipped tables, in UTC, with a named record and room for
// ten inventory entries.
class OwnerTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    // A fatal failure returns from SetUp at once, so no table is read from a null path.
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
    engine::SceneManager::Register("LobbyScene", [](engine::Scene&) {
      engine::GameObject::Create("UserMgr").AddComponent<qv::UserMgr>();
    });
    BeforeStart();
    LoadSceneNow("LobbyScene");
    RunFrames(1);
    ASSERT_TRUE(qv::UserMgr::Singleton);
    // Start-up or BeforeStart may have set these already; the defaults fill in an empty nick and a
    // zero slot count and leave other values alone.
    if (Record()._Nick.empty()) Record()._Nick = "tester";
    if (Record()._CurrentInventorySlotCount == 0) Record()._CurrentInventorySlotCount = 10;
  }
  // Runs before the owner's scene loads (templates, the clock, a stored record).
  virtual void BeforeStart() {}

  qv::UserMgr& Owner() { return *qv::UserMgr::Singleton; }
  qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }

  // What the device holds now.
  static qv::QVUserData Saved() {
    qv::UserDataStore::LoadResult result = qv::UserDataStore::Load();
    // The check is non-fatal because ASSERT cannot be used in a function that returns a value; the
    // record is returned whatever the state was.
    EXPECT_EQ(result.state, qv::UserDataStore::LoadState::Loaded);
    return result.record;
  }
  static bool AnythingSaved() { return !engine::Prefs::GetString("UserData_TypeB").empty(); }

  std::shared_ptr<qv::InventoryData> AddEntry(const std::string& code, int count) {
    auto entry = std::make_shared<qv::InventoryData>();
    entry->_ItemData->_ItemCode = code;
    entry->_Count = count;
    // Ids come from the list size: the first entry in an empty inventory gets 1000, the next 1001.
    // Removing an entry between two calls can therefore repeat an id.
    entry->_UniqueId = static_cast<int>(Record()._Inventory.size()) + 1000;
    Record()._Inventory.push_back(entry);
    return entry;
  }
  std::shared_ptr<qv::CharData> AddChar(int level, int maxLv) {
    auto character = std::make_shared<qv::CharData>();
    character->_CharBaseCode = "Char_01";
    character->_Skin = {"Char_01_0"};
    character->_Level = level;
    character->_MaxLv = maxLv;
    Record()._CharList.push_back(character);
    return character;
  }
};

}  // namespace coretest
