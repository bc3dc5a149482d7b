/*
 * Times saving and loading one large player record, in two pairs of benchmarks. The raw half of a
 * pair performs only the JSON, cipher and preference work, and the other half calls UserDataStore,
 * so comparing them shows what the store costs beyond that minimum. All four start from a
 * SaveBench, which supplies the engine, the save key and the record. The load benchmarks save once
 * before timing, because they read back what that save stored.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/MyEncrypt.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "engine/codec/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/TestEngine.h"

namespace {

// A late-game record: 20 characters with worn equipment, 300 inventory items with crystal
// slots, every achievement, a long stage and book history.
qv::QVUserData LateGameRecord() {
  qv::QVUserData record;
  record._Nick = "Veteran";
  record._UniqueId = "0123456789abcdef";
  record._StartTime = "12/27/2026 00:00:00";
  record._PlayTime = "48211";
  record._Coin = 98765432;
  record._Cash = 43210;
  record._CurrentInventorySlotCount = 300;
  // Varies the stats with n so that the bundles don't all repeat the same numbers. For n = 10 the
  // attack speed is 0.15 + 3 * 0.01 = 0.18 and the critical value is 0, since 10 % 5 is 0.
  const auto bundle = [](int n) {
    qv::Passive passive;
    passive._ATK = 120 + n;
    passive._DEF = 80 + n;
    passive._MaxHP = 900 + n;
    passive._ATKSpeed = 0.15f + static_cast<float>(n % 7) * 0.01f;
    passive._CRI = 0.05f * static_cast<float>(n % 5);
    passive._MoveSpeed = 0.1f;
    passive._IncCoin = 0.25f;
    passive._Miss = 0.02f;
    return passive;
  };
  for (int i = 0; i < 20; ++i) {
    auto character = std::make_shared<qv::CharData>();
    // The codes cycle through Char_1 to Char_9, so character 9 shares Char_1 with character 0.
    character->_CharBaseCode = "Char_" + std::to_string(i % 9 + 1);
    character->_Skin = {character->_CharBaseCode + "_0", character->_CharBaseCode + "_1"};
    character->_Name = "Hero " + std::to_string(i);
    character->_Level = 40 + i;
    character->_MaxLv = 60;
    character->_HP = 5200 + i;
    character->_PassiveData = bundle(i);
    for (int e = 0; e < 3; ++e) {
      auto worn = std::make_shared<qv::EquipItemData>();
      // The ids run from 1000 to 1059 without repeats and match those of the first 60 inventory
      // entries below, so what is worn also exists in the inventory. Changing either numbering
      // breaks that link.
      worn->_UniqueId = 1000 + i * 3 + e;
      character->_Equip_Item.push_back(worn);
    }
    character->_Equip_Potion = {"Item_000003", "Item_000004"};
    character->_Equip_Skill = {"Skill_01", "Skill_02", "Skill_03"};
    record._CharList.push_back(character);
  }
  for (int i = 0; i < 300; ++i) {
    auto entry = std::make_shared<qv::InventoryData>();
    // The item is written through without being created here, so this relies on InventoryData
    // making its own _ItemData.
    entry->_ItemData->_ItemCode = "Weapon_" + std::to_string(100000 + i % 24);
    entry->_ItemData->_Level = 1 + i % 10;
    entry->_ItemData->_UniquePoint = 10 + i % 90;
    entry->_ItemData->_EnchantATK = i % 13;
    entry->_ItemData->_EnchantCount = i % 6;
    entry->_ItemData->_PassiveData = bundle(i);
    for (int slot = 0; slot < 3; ++slot) {
      qv::AdditivePassive crystal;
      // The conditional spans the whole concatenation: slots 0 and 1 get Crystal_010210 and
      // Crystal_010211.
      crystal._ItemCode = slot == 2 ? "" : "Crystal_0102" + std::to_string(10 + slot);
      crystal._Passive = bundle(slot);
      entry->_ItemData->_AdditivePassive.push_back(crystal);
    }
    entry->_Count = 1 + i % 3;
    entry->_UniqueId = 1000 + i;
    record._Inventory.push_back(entry);
  }
  for (int i = 1; i <= 120; ++i) {
    // The stage group goes up at each multiple of 40: i = 39 gives Stage_1_39_1, i = 40 gives
    // Stage_2_0_1 and i = 120 gives Stage_4_0_1.
    record._OpenStageList.push_back("Stage_" + std::to_string(1 + i / 40) + "_" + std::to_string(i % 40) +
                                    "_1");
    record._EquipmentBookList.push_back("Weapon_" + std::to_string(100000 + i));
    record._MonsterBookList.push_back("Orc_0" + std::to_string(100 + i));
  }
  for (int i = 1; i <= 60; ++i) {
    auto achievement = std::make_shared<qv::MyAchievementData>();
    achievement->_AchievementCode = "Achievement_" + std::to_string(i);
    achievement->_Lv = 1 + i % 5;
    achievement->_Goal = 1000 * i;
    // Progress stays below the goal throughout; the last entry has 43,860 of 60,000.
    achievement->_CurrentValue = 731 * i;
    record._AchievementList.push_back(achievement);
    record._EventCodeList.push_back("event_" + std::to_string(i));
  }
  return record;
}

// One engine with an empty save folder and a usable save key.
struct SaveBench {
  // Members are initialised before this body runs, so the engine already exists when the key is
  // set. Keep the engine declared ahead of the record: it is then built first and destroyed last.
  SaveBench() { engine::Settings::Set(engine::Settings::kSaveKey, "01234567890123456789012345678901"); }
  engine::TestEngine test;
  qv::QVUserData record = LateGameRecord();
};

// What a save cannot do without: the JSON text of a tree made beforehand, one cipher pass with
// its Base64, one preference transaction.
void BM_SaveRawWork(benchmark::State& state) {
  SaveBench bench;
  // Built outside the loop, so turning the record into a tree is not part of the measured time.
  const engine::OrderedJson tree = qv::RecordJson::Write(bench.record);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = engine::Json::Dump(tree);
    bytes = text.size();
    // value() throws if encryption yields nothing, so a failed cipher pass ends the run instead of
    // being timed as a save.
    engine::Prefs::SetString(qv::UserDataStore::kKey, qv::MyEncrypt::Encrypt(text).value());
    benchmark::DoNotOptimize(engine::Prefs::Save());
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRawWork)->Unit(benchmark::kMillisecond);

// The record owner's save, from the live record.
void BM_SaveUserData(benchmark::State& state) {
  SaveBench bench;
  for (auto _ : state) benchmark::DoNotOptimize(qv::UserDataStore::Save(bench.record));
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMillisecond);

// What a load cannot do without: the stored text, one decipher pass, the JSON parse.
void BM_LoadRawWork(benchmark::State& state) {
  SaveBench bench;
  // Puts the record under the store's key before timing starts; the loop only reads it, so its
  // iterations all decode the same text.
  qv::UserDataStore::Save(bench.record);
  for (auto _ : state) {
    const std::string stored = engine::Prefs::GetString(qv::UserDataStore::kKey);
    const std::string text = qv::MyEncrypt::Decrypt(stored).value();
    benchmark::DoNotOptimize(engine::Json::Parse(text));
  }
}
BENCHMARK(BM_LoadRawWork)->Unit(benchmark::kMillisecond);

// The record owner's load, into a fresh record.
void BM_LoadUserData(benchmark::State& state) {
  SaveBench bench;
  qv::UserDataStore::Save(bench.record);
  for (auto _ : state) benchmark::DoNotOptimize(qv::UserDataStore::Load());
}
BENCHMARK(BM_LoadUserData)->Unit(benchmark::kMillisecond);

}  // namespace
