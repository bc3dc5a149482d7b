/*
 * Plays the real lobby scene, built from the content in QV_DATA_DIR, and checks what a visit
 * resets, shows and leaves behind. Each test starts the game anew in SetUp, then loads the scene
 * and steps one frame through Visit, and reads the outcome from the LobbyMainUI singleton, from
 * lookups by object name or from the log. Several tests visit, change a static, a setting or the
 * saved record, and visit again, because the lobby picks these up while it is being made. The
 * crowd and walker tests build their objects by hand instead and seed the town's own random
 * source, so their results repeat.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "battle/Hero.h"
#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/FIFO.h"
#include "core/MainBtn.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/GameServices.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"
#include "online/LobbyBtn.h"
#include "online/LobbyCharAutoMove.h"
#include "online/LobbyCharMgr.h"
#include "online/LobbyMainUI.h"
#include "online/LobbyPeopleMgr.h"
#include "online/LobbyScene.h"
#include "shops/CharData.h"
#include "stages/AutoTalk.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "stages/StageMode.h"
#include "stages/TalkType.h"

namespace {

using engine::GameObject;
using qv::LobbyMainUI;

// The game's start-up over the shipped data, then the lobby scene itself.
class LobbySceneTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    // The zone is fixed before the engine starts, so local-time conversions give the same result
    // on every machine. tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    // A fatal check: without the variable the set-up stops here, before a null pointer reaches
    // LoadContent, and GoogleTest skips the test body.
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::GameStartup::LoadContent(dataDir));
    qv::GameStartup::Register();
    qv::GameStartup::MakePersistentObjects();
  }
  // Loads the lobby and runs its first frame (the start steps).
  LobbyMainUI& Visit() {
    LoadSceneNow("LobbyScene");
    RunFrames(1);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a reference.
    EXPECT_TRUE(LobbyMainUI::Singleton);
    // The reference is good only while this scene stands. Loading another scene clears the
    // singleton, so a test that visits again must take the new result.
    return *LobbyMainUI::Singleton;
  }
  // Counts only direct children of the main UI, by the name an instance of the FIFO template
  // carries. 0 means no fade was asked for, 1 that one is on screen.
  static int FadeOverlays(const LobbyMainUI& lobby) {
    int count = 0;
    for (engine::Transform* child : lobby._MainUI->GetTransform().Children())
      count += child->GetGameObject().Name() == "FIFO(Clone)" ? 1 : 0;
    return count;
  }
  // Changes the record in memory and saves it in the same step, so the stored copy and the live
  // one agree before the next visit. It needs a live UserMgr, so call it after a visit.
  static void Record(const std::function<void(qv::QVUserData&)>& change) {
    qv::QVUserData& record = qv::UserMgr::Singleton->_QVUserData;
    if (record._Nick.empty()) record._Nick = "tester";  // a record without a name is not saved
    change(record);
    qv::UserMgr::Singleton->SaveUserData();
  }
};

TEST_F(LobbySceneTest, TheLobbyIsTheRootOfItsScreensAndGoesWithItsScene) {
  LobbyMainUI& lobby = Visit();
  EXPECT_EQ(qv::MyUtil::GetMainUI(), lobby._MainUI.Get());
  EXPECT_EQ(lobby._MainUI->Name(), "MainUI");
  EXPECT_TRUE(lobby._TouchAnotherCharList.empty());
  EXPECT_EQ(FadeOverlays(lobby), 0);  // reached straight, not from another scene
  // Kept so that identity can be compared after the three further scene loads below.
  const engine::Ref<qv::UserMgr> owner = qv::UserMgr::Singleton;
  // The scene's builder does nothing, so a lobby object still reachable after this load would have
  // outlived its own scene.
  engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
  LoadSceneNow("Elsewhere");
  EXPECT_FALSE(LobbyMainUI::Singleton);
  EXPECT_EQ(qv::MyUtil::GetMainUI(), nullptr);
  Visit();
  Visit();
  // Each visit's own copy removed itself: the first owner keeps the record.
  EXPECT_EQ(qv::UserMgr::Singleton.Get(), owner.Get());
  // The lookup by name must lead to the same survivor, not to a duplicate made by a later visit.
  EXPECT_EQ(engine::GameObject::Find("UserMgr"), &owner->GetGameObject());
}

TEST_F(LobbySceneTest, ThePostEffectFollowsTheSettingFromTheNextVisitOn) {
  Visit();
  EXPECT_TRUE(GameObject::Find("PostEffect") != nullptr);
  // The setting reads the other way round from its name: 1 switches the effect off.
  engine::Prefs::SetInt("PostEffect", 1);
  EXPECT_TRUE(GameObject::Find("PostEffect") != nullptr);  // stays until the scene is made again
  Visit();
  EXPECT_EQ(GameObject::Find("PostEffect"), nullptr);  // made switched off (Find sees active objects)
}

TEST_F(LobbySceneTest, ComingBackFromAnotherSceneFadesInOnce) {
  Visit();
  // The flag is static, so a request made in one scene lasts until the next lobby is made. That
  // lobby answers it with one overlay and clears it, which keeps a later visit from fading in
  // again.
  LobbyMainUI::_FadeIn = true;
  LobbyMainUI& lobby = Visit();
  EXPECT_EQ(FadeOverlays(lobby), 1);
  EXPECT_FALSE(LobbyMainUI::_FadeIn);
  // The menu bar's way back asks for the same.
  qv::MainBtn::GetHooks().setLobbyFadeIn();
  EXPECT_TRUE(LobbyMainUI::_FadeIn);
}

TEST_F(LobbySceneTest, EveryVisitResetsTheBattleLoopTheTimeScaleAndTheTransitPicture) {
  Visit();
  // These three are statics and would carry over into the lobby if the visit did not set them.
  // Each gets a value different from the one expected afterwards, so no check below can pass just
  // because nothing happened.
  engine::Time::timeScale = 0.0001f;
  qv::MainSceneMgr::_LoopAdventure = 3;
  qv::NextMapMgr::_LoadingOn = false;
  LobbyMainUI& lobby = Visit();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(qv::MainSceneMgr::_LoopAdventure, -1);
  EXPECT_TRUE(qv::NextMapMgr::_LoadingOn);
  ASSERT_FALSE(lobby._DoveEffect.empty());
  // One seed from 0 to 99 is shared by the whole list, so the dove effects play the same pattern.
  // The value is unsigned, so only the upper end needs a check.
  const std::uint32_t seed = lobby._DoveEffect.front()->RandomSeed();
  EXPECT_LE(seed, 99u);
  for (const auto& doves : lobby._DoveEffect) EXPECT_EQ(doves->RandomSeed(), seed);
  // Only the first effect is expected to be on and the last to be off, so the list must hold at
  // least two.
  EXPECT_TRUE(lobby._DoveEffect.front()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(lobby._DoveEffect.back()->GetGameObject().ActiveSelf());
}

TEST_F(LobbySceneTest, TheReviewDialogComesOnEveryVisitUntilAnswered) {
  // An empty object is enough, since the test looks only for the name its instance gets under the
  // main UI.
  engine::Resources::Register("UI/Review_UI", [] { return &GameObject::Create("Review_UI"); });
  struct Case {
    int review;
    bool opened;
    bool shown;
  };
  // The first case comes twice because having seen the dialog must not stop it while Review is
  // still 0. After that Review 1 hides it although the stage is open, and a stage that is not open
  // hides it although Review is 0.
  for (Case c : {Case{0, true, true}, Case{0, true, true}, Case{1, true, false}, Case{0, false, false}}) {
    SCOPED_TRACE(std::to_string(c.review) + (c.opened ? " opened" : " not opened"));
    // This visit makes sure the record has its owner before the change. The visit after the change
    // is the one that is checked.
    Visit();
    engine::Prefs::SetInt("Review", c.review);
    Record([&](qv::QVUserData& record) {
      // The record carries over from case to case, so the stage is taken out first. It is then in
      // the list once or not at all.
      std::erase(record._OpenStageList, "Stage_1_6_1");
      if (c.opened) record._OpenStageList.push_back("Stage_1_6_1");
    });
    LobbyMainUI& lobby = Visit();
    EXPECT_EQ(lobby._MainUI->GetTransform().Find("Review_UI(Clone)") != nullptr, c.shown);
  }
}

TEST_F(LobbySceneTest, ThePowerGoesToItsLeaderboardAsAWholeNumberWhenSignedIn) {
  Visit();
  // The first visit happens without a sign-in and must leave the leaderboard empty, so the score
  // found later can only come from the second visit.
  EXPECT_FALSE(engine::GameServices::BestScore("attack_point").has_value());
  engine::GameServices::SignIn();
  Visit();
  const std::shared_ptr<qv::CharData> hero = qv::MyUtil::GetCurrentCharData();
  ASSERT_NE(hero, nullptr);
  const float power = qv::MyUtil::GetUniquePointWithPassive(hero->_PassiveData);
  // Guards the comparison below: with a power of zero, a score of zero would prove nothing.
  ASSERT_GT(power, 0.0f);
  // The cast cuts off the fraction instead of rounding, so a power of 812.9 is expected as 812.
  EXPECT_EQ(engine::GameServices::BestScore("attack_point"), static_cast<std::int64_t>(power));
}

TEST_F(LobbySceneTest, TheFarmButtonLeavesForTheTransitWithoutItsPicture) {
  Visit();
  auto* buildings = GameObject::Find("UI Root/Buildings")->GetComponent<qv::LobbyBtn>();
  // The stage request and the transit flag are set during the call itself, while the scene changes
  // only in the next frame. The checks follow that order.
  buildings->GotoFarm();
  ASSERT_NE(qv::MainSceneMgr::_StageData, nullptr);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageMode, qv::StageMode::MyFarm);
  EXPECT_FALSE(qv::NextMapMgr::_LoadingOn);
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "NextMap");
}

TEST_F(LobbySceneTest, ABuildingWithoutDetailAndAGiftSpotWithoutAnchorOnlyLog) {
  LobbyMainUI& lobby = Visit();
  auto* buildings = GameObject::Find("UI Root/Buildings")->GetComponent<qv::LobbyBtn>();
  // The object is created with nothing under it, so there is no detail to show. The button must
  // then keep its stored detail null.
  GameObject& bare = GameObject::Create("Bare");
  buildings->ShowMasterDetailBoard(&bare);
  EXPECT_EQ(buildings->_MasterDetailBtn.Get(), nullptr);
  EXPECT_TRUE(Logs().Contains("LobbyBtn: the building Bare has no DetailBtn"));
  engine::DestroyChildren(lobby._AdGiftBoxObj.Get());
  // The frame lets the removed children go before the count is taken. That count is the baseline
  // MakeAdGiftBox must leave unchanged when it finds no anchor.
  RunFrames(1);
  const int effects = lobby._EffectUI->GetTransform().ChildCount();
  lobby.MakeAdGiftBox();
  EXPECT_EQ(lobby._EffectUI->GetTransform().ChildCount(), effects);
  EXPECT_TRUE(Logs().Contains("the gift box spot has no anchor"));
}

TEST_F(LobbySceneTest, TheMastersDetailFlipsAndTheBoardsHideIt) {
  Visit();
  auto* buildings = GameObject::Find("UI Root/Buildings")->GetComponent<qv::LobbyBtn>();
  GameObject* master = GameObject::Find("UI Root/Buildings/MasterBtn");
  buildings->ShowMasterDetailBoard(master);
  ASSERT_NE(buildings->_MasterDetailBtn.Get(), nullptr);
  EXPECT_TRUE(buildings->_MasterDetailBtn->ActiveSelf());
  // One call does two things here: it hides the open detail and brings up EquipPotionUI. Code that
  // opens the board another way would have to hide the detail itself.
  buildings->ShowWorldMapUI();
  EXPECT_FALSE(buildings->_MasterDetailBtn->ActiveSelf());
  // The loadout opens in the lobby's screen layer.
  EXPECT_NE(GameObject::Find("UI Root/MainUI/EquipPotionUI(Clone)"), nullptr);
}

// Waypoints at x -5 and 5 under a fresh object.
std::vector<engine::Ref<engine::Transform>> TwoPoints() {
  // Each call makes a new pair of points 10 units apart. The caller gets references to their
  // transforms, while the objects belong to the scene and do not go away with the crowd or walker
  // that uses them.
  GameObject& list = GameObject::Create("Points");
  std::vector<engine::Ref<engine::Transform>> points;
  for (float x : {-5.0f, 5.0f}) {
    GameObject& point = GameObject::Create("Point", &list);
    point.GetTransform().SetLocalPosition({x, 0, 0});
    points.emplace_back(&point.GetTransform());
  }
  return points;
}

TEST_F(LobbySceneTest, TheTownShowsTheActiveHeroWithoutArms) {
  Visit();
  // The figure is not there right after the visit's first frame, or need not be, so two more pass
  // before it is looked up.
  RunFrames(2);
  qv::LobbyCharMgr* town = qv::LobbyCharMgr::Find();
  ASSERT_NE(town, nullptr);
  ASSERT_TRUE(town->_Char);
  EXPECT_EQ(town->_Char->Name(), qv::MyUtil::GetCurrentCharData()->GetCharCode() + "(Clone)");
  EXPECT_NE(town->_Char->GetComponent<qv::LobbyCharAutoMove>(), nullptr);
  const qv::Player* hero = town->_Char->GetComponent<qv::Player>();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->_WeaponObj);
  // The weapon object still exists and stays linked to the player. It is hidden by a scale of
  // zero, so code that reads _WeaponObj keeps working in town.
  EXPECT_EQ(hero->_WeaponObj->GetTransform().LocalScale().x, 0.0f);
  EXPECT_NE(GameObject::Find("PeopleMgr")->GetComponent<qv::LobbyPeopleMgr>(), nullptr);
  // A new look rebuilds the figure.
  qv::MyUtil::GetCurrentCharData()->_Skin.push_back("Char_01_1");
  // The index counts from 0, so 1 picks the look just added behind the one the hero already had.
  qv::MyUtil::GetCurrentCharData()->_CurrentSkinIndex = 1;
  town->ReloadCharObj();
  RunFrames(2);
  ASSERT_TRUE(town->_Char);
  EXPECT_EQ(town->_Char->Name(), "Char_01_1(Clone)");
  // A third child would mean that the old figure was left standing beside the new one.
  EXPECT_EQ(town->GetTransform().ChildCount(), 2) << "the waypoints and one figure";
}

TEST_F(LobbySceneTest, TheCrowdHoldsOneToItsLargestCount) {
  Visit();
  for (int largest : {1, 5}) {
    std::set<std::size_t> sizes;
    // The size of a crowd is random, so thirty seeds are tried for each limit to meet both the
    // smallest and the largest size. With a limit of 1 the two must be the same.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      qv::LobbyCharAutoMove::TownRandom().Seed(seed);
      GameObject& people = GameObject::Create("Crowd");
      auto& crowd = people.AddComponent<qv::LobbyPeopleMgr>();
      // The limit and the points are set between AddComponent and the first frame, because the
      // people are made when that frame starts the component.
      crowd._MaxPeopleCount = largest;
      crowd._PosList = TwoPoints();
      RunFrames(1);
      sizes.insert(people.GetComponentsInChildren<qv::Hero>().size());
      engine::Destroy(&people);
    }
    // A set is sorted, so its first element is the smallest crowd seen and its last the largest.
    EXPECT_EQ(*sizes.begin(), 1u) << largest;
    EXPECT_EQ(*sizes.rbegin(), static_cast<std::size_t>(largest)) << largest;
  }
}

TEST_F(LobbySceneTest, TownspeopleTalkAndDrawNothingFromTheSharedSource) {
  // Outside the lobby scene, where the master's talk and the lobby's own draws would mix in.
  qv::LobbyCharAutoMove::TownRandom().Seed(3);
  // The two sources get separate seeds: 3 for the town and 77 for the shared one. Only the shared
  // one is compared at the end.
  engine::Random::InitState(77);
  GameObject& people = GameObject::Create("Crowd");
  auto& crowd = people.AddComponent<qv::LobbyPeopleMgr>();
  crowd._MaxPeopleCount = 5;
  crowd._PosList = TwoPoints();
  RunFrames(1);
  const auto talkers = people.GetComponentsInChildren<qv::AutoTalk>();
  ASSERT_FALSE(talkers.empty());
  EXPECT_EQ(talkers.size(), people.GetComponentsInChildren<qv::Hero>().size()) << "one bubble each";
  for (const qv::AutoTalk* talk : talkers) {
    EXPECT_EQ(talk->_Type, qv::TalkType::People);
    EXPECT_EQ(talk->_TalkDataCount, qv::MyUtil::GetTalkDBCount("People_Talk_"));
  }
  // Twenty seconds of walking and talking: at least one line said, the battles' draws untouched.
  RunSeconds(20.0f);
  EXPECT_TRUE(std::any_of(talkers.begin(), talkers.end(), [](const qv::AutoTalk* t) { return t->_TalkObj; }));
  // A fresh generator with the same seed gives the number the shared source would give first. Had
  // the townspeople drawn even once from it, its next number would be the second in the sequence
  // and the two would differ.
  engine::RandomGenerator expected;
  expected.Seed(77);
  EXPECT_EQ(engine::Random::Generator().NextUInt(), expected.NextUInt());
  engine::Destroy(&people);
}

TEST_F(LobbySceneTest, WalkersFaceTheirWayAndTheHeroWalksFasterThanTheCrowd) {
  // The arguments are the start and the end of the walk. Going from 2 to -1 gives 1 and from -1 to
  // 2 gives -1, so the artwork looks left at its normal scale and is mirrored to look right.
  EXPECT_EQ(qv::LobbyCharAutoMove::FacingX(2, -1), 1.0f) << "heading left";
  EXPECT_EQ(qv::LobbyCharAutoMove::FacingX(-1, 2), -1.0f) << "heading right";
  struct Case {
    float moveTime, shortest, longest;
  };
  // The two ranges do not overlap: the hero's slowest walk takes 2 seconds and the crowd's
  // quickest takes 6 over the same kind of points.
  for (const Case& c :
       {Case{qv::LobbyCharMgr::kMoveTime, 1.5f, 2.0f}, Case{qv::LobbyPeopleMgr::kMoveTime, 6.0f, 11.0f}}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      qv::LobbyCharAutoMove::TownRandom().Seed(seed);
      GameObject& walker = GameObject::Create("Walker");
      auto& move = walker.AddComponent<qv::LobbyCharAutoMove>();
      move.SetPosListWithMoveTime(TwoPoints(), c.moveTime);
      RunFrames(1);
      const engine::TweenPosition* walk = move.Tween();
      ASSERT_NE(walk, nullptr);
      EXPECT_GE(walk->duration, c.shortest);
      EXPECT_LE(walk->duration, c.longest);
      // The seed decides which way the walker goes, so the expected facing is worked out from the
      // ends of the tween itself.
      EXPECT_EQ(walker.GetTransform().LocalScale().x,
                qv::LobbyCharAutoMove::FacingX(walk->from.x, walk->to.x));
      engine::Destroy(&walker);
    }
  }
}

}  // namespace
