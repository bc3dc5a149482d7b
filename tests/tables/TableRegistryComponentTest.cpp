/*
 * Runs the registry as a component inside engine scenes, where its own wake fills the static table
 * fields. SetUp loads the tables into the store, each test adds a TableRegistry to an object, and
 * the checks compare the field with the store's table. The fields point at tables the store keeps,
 * so they stay usable after the object that filled them is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Reads the configuration in its Awake, as managers of the first scene do.
class EarlyReader : public engine::Component {
 public:
  // Assigned after AddComponent has returned, so this works only where Awake waits until the
  // scene's builder is done.
  int* maxItemLevel = nullptr;
  void Awake() override { *maxItemLevel = MyUtil::GetConfigDB()->_MaxItemLevel; }
};

class RegistryInScenes : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(TableStore::Load(dataDir));
  }
};

TEST_F(RegistryInScenes, WakeOfTheComponentSetsTheFields) {
  EXPECT_FALSE(TableRegistry::_Config_DB.IsSet());
  GameObject::Create("Tables").AddComponent<TableRegistry>();
  // No frame runs in between, so outside a scene load the wake has to happen within AddComponent.
  ASSERT_TRUE(TableRegistry::_Config_DB.IsSet());
  EXPECT_EQ(&*TableRegistry::_Config_DB, TableStore::Find("Config_Db"));
}

TEST_F(RegistryInScenes, TablesOutliveTheRegistrysScene) {
  int seen = 0;
  SceneManager::Register("WithTables", [&seen](engine::Scene&) {
    // The reader is made first; the registry still wakes before it.
    GameObject::Create("Reader").AddComponent<EarlyReader>().maxItemLevel = &seen;
    GameObject::Create("Tables").AddComponent<TableRegistry>();
  });
  SceneManager::Register("Without", [](engine::Scene&) { GameObject::Create("Other"); });
  LoadSceneNow("WithTables");
  // Starts at 0, so 1 or more shows that the reader's Awake ran and found a row.
  EXPECT_GE(seen, 1);
  const Config_DbRow* row = MyUtil::GetConfigDB();
  ASSERT_NE(row, nullptr);

  LoadSceneNow("Without");
  RunFrames(2);
  EXPECT_EQ(GameObject::Find("Tables"), nullptr);
  ASSERT_TRUE(TableRegistry::_Config_DB.IsSet());
  // The same address, not just equal values: unloading the scene neither freed nor reloaded the
  // row.
  EXPECT_EQ(MyUtil::GetConfigDB(), row);
  EXPECT_EQ(row->_MaxItemLevel, seen);
}

TEST_F(RegistryInScenes, SecondRegistryWakesTheFieldsAgain) {
  GameObject& first = GameObject::Create("First");
  first.AddComponent<TableRegistry>();
  engine::Destroy(&first);
  RunFrames(1);
  GameObject::Create("Second").AddComponent<TableRegistry>();
  EXPECT_EQ(&*TableRegistry::_Config_DB, TableStore::Find("Config_Db"));
}

}  // namespace
}  // namespace qv
