/*
 * Follows coins from the burst that throws them to the pickup that pays them. The plain tests call
 * the static arithmetic without a battle; the others use the battle's pools with character and pet
 * frozen, and mostly call OnTriggerStay directly so that a pickup happens at a known moment. A
 * pickup adds the amount with its bonus to the user's record and to the battle's _GetCoin, shows a
 * text and marks the coin with _isDespawn, which keeps it from paying twice until the pool hands
 * it out again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/Monster.h"
#include "battle/Pet.h"
#include "battle/PetAI.h"
#include "battle/Player.h"
#include "combat/Coin.h"
#include "combat/CoinMaker.h"
#include "combat/GetCoinEffect.h"
#include "core/SimpleScript.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// The highest draw is one below the count given, and counts of 1 or less give no coins. Shares are
// whole-number divisions with a minimum of 1: 100 over 7 pays 14 each and leaves 2 unpaid, while 2
// over 5 pays 1 each.
TEST(CoinBurst, CountsAndShares) {
  struct Case {
    std::int32_t coinCount;
    std::int32_t lowest;
    std::int32_t highest;
  };
  for (const Case c :
       {Case{10, 3, 9}, Case{3, 1, 2}, Case{2, 0, 1}, Case{1, 0, 0}, Case{0, 0, 0}, Case{-4, 0, 0}}) {
    std::set<std::int32_t> seen;
    // The widest case has seven possible values, so 400 draws make it practically certain that
    // both ends turn up.
    for (int draw = 0; draw < 400; ++draw) seen.insert(CoinMaker::DrawCoinCount(c.coinCount));
    EXPECT_EQ(*seen.begin(), c.lowest) << c.coinCount;
    EXPECT_EQ(*seen.rbegin(), c.highest) << c.coinCount;
  }
  struct Share {
    std::int32_t coin;
    std::int32_t n;
    std::int32_t each;
  };
  for (const Share s : {Share{100, 7, 14}, Share{100, 3, 33}, Share{2, 5, 1}, Share{0, 4, 1}})
    EXPECT_EQ(CoinMaker::CoinValue(s.coin, s.n), s.each) << s.coin << " over " << s.n;
}

// Because 15 % of 10 stays just under 1.5, the bonus is 1 and the coin pays 11; exact arithmetic
// would round 1.5 to 2 and pay 12. A negative bonus takes nothing away.
TEST(CoinBonus, SinglePrecisionHalfToEven) {
  struct Case {
    float incCoin;
    std::int32_t coin;
    std::int32_t paid;
  };
  // 15 % of 10 is just under 1.5 in floats; 2.5 goes to 2 and 3.5 to 4.
  for (const Case c : {Case{15, 10, 11}, Case{25, 10, 12}, Case{50, 7, 11}, Case{0, 10, 10},
                       Case{-20, 10, 10}, Case{100, 1234, 2468}}) {
    CharData hero;
    hero._PassiveData._IncCoin = c.incCoin;
    EXPECT_EQ(Coin::ApplyIncCoinPassive(hero, c.coin), c.paid) << c.incCoin << " on " << c.coin;
  }
}

class Coins : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // Set before the map is entered so that the battle has a pet, which MyPet() takes from the
    // front of the list.
    Record().freePetValue = 1;
    EnterEmptyMap();
    // Nobody walks into the coins unless a case says so.
    Me().SetFreeze(true);
    MyPet().SetFreeze(true);
    // Shrinks the sphere the pet's AI senses with, so that coins 5 units away do not draw it in.
    MyPet().GetComponentInChildren<PetAI>(true)->GetComponent<engine::SphereCollider>()->SetRadius(0.01f);
    // A static total that would otherwise carry over from the test before.
    MainSceneMgr::_GetCoin = 0;
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static Pet& MyPet() { return *Mgr()._PetList.front(); }
  static engine::Collider& BodyOf(Unit& unit) {
    return *unit.GetTransform().Find("Collider")->GetGameObject().GetComponent<engine::SphereCollider>();
  }
  static engine::Vector3 Away() { return Me().GetTransform().Position() + engine::Vector3{0, 0, 5}; }
  // A landed coin of that value, straight from the battle pool.
  static Coin& Landed(std::int32_t value) {
    Coin& coin = *Mgr()._Pool->Spawn(Coin::kPath, Away())->GetComponent<Coin>();
    coin.SetGetCoin(value);
    // Set by hand to skip the throw, since a coin that has not landed cannot be taken.
    coin._JumpDone = true;
    return coin;
  }
  static std::vector<Coin*> LiveCoins() {
    std::vector<Coin*> live;
    for (Coin* coin : Mgr()._Pool->GetComponentsInChildren<Coin>())
      if (!coin->_isDespawn) live.push_back(coin);
    return live;
  }
  static std::vector<std::string> CoinTexts() {
    std::vector<std::string> texts;
    for (GetCoinEffect* effect : Mgr()._UIPool->GetComponentsInChildren<GetCoinEffect>())
      texts.push_back(effect->_Label->Text());
    return texts;
  }
};

// A count of 10 gives 3 to 9 coins, and all of them carry the same share, such as 14 each for
// seven coins from 100. The reference turns empty once the maker has destroyed itself.
TEST_F(Coins, ABurstSpillsItsCoinsOverTimeThenTheMakerGoes) {
  engine::GameObject* maker = SimpleScript::MakeObjectWithParent(CoinMaker::kPath, Away());
  ASSERT_NE(maker, nullptr);
  engine::Ref<engine::GameObject> alive = maker;
  maker->GetComponent<CoinMaker>()->SetCoinMaker(100, 10);
  RunSeconds(1.2);
  const std::vector<Coin*> coins = LiveCoins();
  ASSERT_GE(coins.size(), 3u);
  ASSERT_LE(coins.size(), 9u);
  for (Coin* coin : coins) EXPECT_EQ(coin->_GetCoin, 100 / static_cast<int>(coins.size()));
  EXPECT_FALSE(alive);
}

// A count of 1 can only draw zero coins, so the reward of 500 is not dropped at all and the maker
// leaves within two frames.
TEST_F(Coins, ABurstOfOneCoinCountDropsNothing) {
  engine::Ref<engine::GameObject> maker = SimpleScript::MakeObjectWithParent(CoinMaker::kPath, Away());
  maker->GetComponent<CoinMaker>()->SetCoinMaker(500, 1);
  RunFrames(2);
  EXPECT_TRUE(LiveCoins().empty());
  EXPECT_FALSE(maker);
}

TEST_F(Coins, TheOwnCharacterTakesALandedCoinWithItsBonus) {
  hero_->_PassiveData._IncCoin = 25;
  const std::int64_t before = Record()._Coin;
  // Saving first makes the stored text current, so if it is unchanged after the pickup, the pickup
  // did not save.
  UserMgr::Singleton->SaveUserData();
  const std::string stored = engine::Prefs::GetString(UserDataStore::kKey);
  Coin& coin = Landed(10);
  coin.OnTriggerStay(BodyOf(Me()));
  // 25 % of 10 is 2.5, which rounds to the even 2, so the coin pays 12.
  EXPECT_EQ(Record()._Coin, before + 12);
  // Credited in the record only: the save is the clear's business.
  EXPECT_EQ(engine::Prefs::GetString(UserDataStore::kKey), stored);
  EXPECT_EQ(MainSceneMgr::_GetCoin, 12);
  EXPECT_TRUE(coin._isDespawn);
  EXPECT_FALSE(coin.GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(coin.GetTransform().Position().y, Coin::kDespawnHeight);
  EXPECT_EQ(CoinTexts(), std::vector<std::string>{"+ 12"});
}

// The pet's own bonus is 0 and would pay 7. The character's 50 % adds 3.5, rounded to 4, which
// gives 11.
TEST_F(Coins, ThePetTakesItWithTheActiveCharactersBonus) {
  hero_->_PassiveData._IncCoin = 50;
  MyPet()._CharData->_PassiveData._IncCoin = 0;
  Landed(7).OnTriggerStay(BodyOf(MyPet()));
  EXPECT_EQ(MainSceneMgr::_GetCoin, 11);
}

// Both touches and an extra Despawn come without a frame in between, so the coin's own flag has to
// stop the second credit and the second text.
TEST_F(Coins, CharacterAndPetInOneStepAreCreditedOnce) {
  const std::int64_t before = Record()._Coin;
  Coin& coin = Landed(10);
  coin.OnTriggerStay(BodyOf(Me()));
  coin.OnTriggerStay(BodyOf(MyPet()));
  coin.Despawn();
  EXPECT_EQ(Record()._Coin, before + 10);
  EXPECT_EQ(MainSceneMgr::_GetCoin, 10);
  EXPECT_EQ(CoinTexts().size(), 1u);
}

TEST_F(Coins, MonstersAndUnlandedCoinsLeaveItLying) {
  engine::GameObject* mob = SimpleScript::MakeObjectWithParent("Mob/Slime_01", Away());
  ASSERT_NE(mob, nullptr);
  Unit& monster = *mob->GetComponent<Unit>();
  Coin& coin = Landed(10);
  coin.OnTriggerStay(BodyOf(monster));
  // The same coin is put back in flight, and now even the character that could otherwise take it
  // must leave it.
  coin._JumpDone = false;
  coin.OnTriggerStay(BodyOf(Me()));
  EXPECT_FALSE(coin._isDespawn);
  EXPECT_EQ(MainSceneMgr::_GetCoin, 0);
}

TEST_F(Coins, AnUntakenCoinBlinksOutOnItsOwn) {
  Coin& coin = *Mgr()._Pool->Spawn(Coin::kPath, Away())->GetComponent<Coin>();
  // Shortens the wait before SetGetCoin starts the coin, so that it expires well within the loop's
  // 120 frames.
  coin._HideCount = 0.5f;
  coin.SetGetCoin(10);
  bool blinked = false;
  for (int frame = 0; frame < 120 && !coin._isDespawn; ++frame) {
    RunFrames(1);
    // Blinking means that the picture is off while the coin still counts as live; the hidden
    // picture after the despawn must not be mistaken for it.
    blinked = blinked || (!coin._isDespawn && !coin._CoinObj->GetGameObject().ActiveSelf());
  }
  EXPECT_TRUE(blinked);
  EXPECT_TRUE(coin._isDespawn);
  EXPECT_FALSE(Mgr()._Pool->IsSpawned(&coin.GetGameObject()));
  EXPECT_FALSE(coin._SC->Enabled());
  // Reused from the pool it plays again with its new value.
  Coin& again = *Mgr()._Pool->Spawn(Coin::kPath, Away())->GetComponent<Coin>();
  // The pool returns the same object, so the checks below show that SetGetCoin clears the old
  // despawn flag and switches the picture back on.
  EXPECT_EQ(&again, &coin);
  again.SetGetCoin(3);
  EXPECT_FALSE(again._isDespawn);
  EXPECT_TRUE(again._CoinObj->GetGameObject().ActiveSelf());
  EXPECT_EQ(MainSceneMgr::_GetCoin, 0);
}

TEST_F(Coins, TheTextShowsTheAmountForOneSecond) {
  engine::GameObject* text = Mgr()._UIPool->Spawn(Coin::kEffectPath);
  ASSERT_NE(text, nullptr);
  text->GetComponent<GetCoinEffect>()->SetGetCoinEffect(1234);
  EXPECT_EQ(CoinTexts(), std::vector<std::string>{"+ 1,234"});
  // The text lasts 1 s, so it must still be out at 0.9 s and back in the pool at 1.1 s.
  RunSeconds(0.9);
  EXPECT_TRUE(Mgr()._UIPool->IsSpawned(text));
  RunSeconds(0.2);
  EXPECT_FALSE(Mgr()._UIPool->IsSpawned(text));
}

// The monster hangs 2 units up when it falls, so coins found below a height of 1 show that they
// start from the ground and not from its body.
TEST_F(Coins, AFallenMonsterScattersItsRewardOnTheGround) {
  MainSceneMgr::_LoopAdventure = -1;
  const std::string code = "Dungeon_Slime_01";
  engine::GameObject* object = engine::Instantiate(
      "Mob/" + TableRegistry::_Monster_DB->GetRow(code)->_PrefabName, Away() + engine::Vector3{0, 2, 0});
  ASSERT_NE(object, nullptr);
  Monster& monster = *object->GetComponent<Monster>();
  monster.SetMobCode(1, code, MyCharType::Monster);
  Mgr()._MonsterList.emplace_back(&object->GetTransform());
  RunFrames(1);
  AttackerData blow;
  blow._isBullet = true;
  blow.Damage = 1000000;
  monster.SetDamage(blow);
  RunSeconds(0.5);
  const std::vector<Coin*> coins = LiveCoins();
  // Up to three coins of the reward of 11, thrown from the ground under the monster.
  ASSERT_FALSE(coins.empty());
  ASSERT_LE(coins.size(), 3u);
  // The reward of 11 is divided without a remainder: three coins carry 3 each, two carry 5.
  for (Coin* coin : coins) EXPECT_EQ(coin->_GetCoin, 11 / static_cast<int>(coins.size()));
  for (Coin* coin : coins) EXPECT_LT(coin->GetTransform().Position().y, 1.0f);
}

}  // namespace
}  // namespace qv
