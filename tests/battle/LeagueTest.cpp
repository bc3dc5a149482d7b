/*
 * Enters the league arena in its modes and checks who is spawned, with which stats, at which
 * point, and when the fighting starts. On entry the map's PlayerMaker builds a list of bots, takes
 * partner and opponents from it and places the fighters on its child points. The cases compare the
 * units in the battle's player list with that bot list; the own character comes first there.
 * Balance factors, bot equipment and the mirror flag are shared state that entry reads, so a case
 * sets them before EnterLeague and the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/AI.h"
#include "battle/Char_Info.h"
#include "battle/Player.h"
#include "battle/PlayerMaker.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "online/MyLeagueMode.h"
#include "online/ServerPlayer.h"
#include "tables/Config_Db.h"
#include "tables/LeagueDummy_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// The league arena entered as the league lobby sends the player; the balance row is kept as the
// table has it and put back after each case.
class LeagueArena : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    Record()._MyLeagueData._Lv = 1;
    // The row belongs to the shared table and is edited in place, which is why the const is cast
    // away and the old values are copied here. Without the copy a changed factor would reach later
    // tests.
    config_ = const_cast<Config_DbRow*>(MyUtil::GetConfigDB());
    savedBalance_ = config_->_Pvp_Balance;
    dummy_ = const_cast<LeagueDummy_DbRow*>(TableRegistry::_LeagueDummy_DB->GetRow("League_Lv1"));
    savedDummy_ = *dummy_;
    savedClone_ = CustomData::_ClonePVP;
  }
  void TearDown() override {
    config_->_Pvp_Balance = savedBalance_;
    *dummy_ = savedDummy_;
    CustomData::_ClonePVP = savedClone_;
    DirectorTest::TearDown();
  }
  void EnterLeague(MyLeagueMode mode) {
    auto request = std::make_shared<StageData>();
    request->_StageMode = StageMode::League;
    request->_LeagueMode = mode;
    Enter(request);
    // One frame more lets the spawned units start and settle before a case reads them.
    RunFrames(1);
  }
  // Needs an entered map that has the spawner's object, as the result of Find is used unchecked.
  static PlayerMaker& Maker() {
    return *Mgr()
                ._Map->GetTransform()
                .Find(PlayerMaker::kObjectName)
                ->GetGameObject()
                .GetComponent<PlayerMaker>();
  }
  static std::vector<engine::Vector3> Points() {
    std::vector<engine::Vector3> points;
    for (engine::Transform* p : Maker().GetTransform().Children()) points.push_back(p->Position());
    return points;
  }
  // Empty entries are left out, so an index counts the units that exist and not slots of the
  // player list. Take it before the fighting removes units if the order matters.
  static std::vector<Player*> Fighters() {
    std::vector<Player*> units;
    for (const auto& unit : Mgr()._PlayerList)
      if (unit) units.push_back(unit.Get());
    return units;
  }
  static Player* Own() { return Mgr().GetMyCharPlayer(); }

  // Both row pointers lead into the live tables; the saved members beside them are full copies.
  Config_DbRow* config_ = nullptr;
  std::vector<float> savedBalance_;
  LeagueDummy_DbRow* dummy_ = nullptr;
  LeagueDummy_DbRow savedDummy_;
  bool savedClone_ = false;
};

TEST_F(LeagueArena, EvenBalanceKeepsTheOwnStatsWithTheirBonusAndCountsNoOpponentBonus) {
  config_->_Pvp_Balance = {1.0f, 1.0f, 1.0f};
  // Copied by value, so the comparison after the match is against the old numbers even if the
  // record's character were changed.
  const Passive before = hero_->_PassiveData;
  const int hpBefore = hero_->_HP;
  EnterLeague(MyLeagueMode::OneVsOne);
  ASSERT_EQ(Fighters().size(), 2u);
  const CharData& mine = *Own()->_CharData;
  EXPECT_NE(&mine, hero_.get());
  EXPECT_EQ(mine._PassiveData._ATK, before._ATK);
  EXPECT_EQ(mine._PassiveData._DEF, before._DEF);
  // The bonus hit points are folded into the maximum, and the fighter starts full.
  EXPECT_EQ(mine._HP, before._MaxHP + before._IncMaxHP);
  EXPECT_EQ(mine._PassiveData._MaxHP, mine._HP);
  Player* opponent = Fighters()[1];
  EXPECT_EQ(opponent->_Type, MyCharType::Monster);
  // Which bot becomes the opponent is not fixed, so the list is searched for one with the same
  // numbers. Its maximum is matched without the bonus, which is what sets an opponent apart from
  // the own side.
  bool found = false;
  for (const auto& bot : Maker()._LeaguePlayerList.List)
    found = found || (bot->Passive._MaxHP == opponent->_CharData->_HP &&
                      bot->Passive._ATK == opponent->_CharData->_PassiveData._ATK);
  EXPECT_TRUE(found);
  // The match runs; the record's own character is not touched.
  RunSeconds(8);
  EXPECT_EQ(hero_->_HP, hpBefore);
  EXPECT_EQ(hero_->_PassiveData._MaxHP, before._MaxHP);
  EXPECT_EQ(hero_->_PassiveData._ATK, before._ATK);
}

TEST_F(LeagueArena, BalanceFactorsScaleAttackDefenceAndHitPoints) {
  // In order: attack, defence, hit points. The hit points are summed first, (100 + 20) * 3 = 360,
  // and the bonus is then cleared so that it cannot count twice. Attack and defence keep value and
  // bonus apart, so 11 and 3 become 22 and 6. The critical value has no factor.
  config_->_Pvp_Balance = {2.0f, 0.5f, 3.0f};
  CharData c;
  c._PassiveData._MaxHP = 100;
  c._PassiveData._IncMaxHP = 20;
  c._PassiveData._ATK = 11;
  c._PassiveData._IncATK = 3;
  c._PassiveData._DEF = 10;
  c._PassiveData._IncDEF = 5;
  c._PassiveData._CRI = 7.0f;
  PlayerMaker::SetPVPBalance(c);
  EXPECT_EQ(c._HP, 360);
  EXPECT_EQ(c._PassiveData._MaxHP, 360);
  EXPECT_EQ(c._PassiveData._IncMaxHP, 0);
  EXPECT_EQ(c._PassiveData._ATK, 22);
  EXPECT_EQ(c._PassiveData._IncATK, 6);
  EXPECT_EQ(c._PassiveData._DEF, 5);
  EXPECT_EQ(c._PassiveData._IncDEF, 2);  // 2.5 rounds half to even
  EXPECT_FLOAT_EQ(c._PassiveData._CRI, 7.0f);
}

TEST_F(LeagueArena, BotsWithoutEquipmentCarryTheirLevelBundleAlone) {
  // The lists keep their length and just their entries change, so code that picks by index still
  // finds one. It has to happen before entry, when the bots are built.
  for (auto* list : {&dummy_->_Equip_Weapon, &dummy_->_Equip_Shield, &dummy_->_Equip_Accessori})
    list->assign(list->size(), "none");
  EnterLeague(MyLeagueMode::OneVsOne);
  const auto& bots = Maker()._LeaguePlayerList.List;
  ASSERT_EQ(bots.size(), 20u);
  for (const auto& bot : bots) {
    EXPECT_EQ(bot->Nick, "Bot");
    EXPECT_EQ(bot->_PlayTime, "-1");
    EXPECT_TRUE(bot->EquipItemData.empty());
    // The part after the last underscore is cut off and the level put in its place: a skin
    // Char_02_1 at level 3 is looked up as Char_02_Lv3.
    const std::string base = bot->SkinCode.substr(0, bot->SkinCode.rfind('_'));
    const Passive level = MyUtil::GetCharPassiveDB(base + "_Lv" + std::to_string(bot->Lv));
    EXPECT_EQ(bot->Passive._MaxHP, level._MaxHP) << bot->SkinCode << " " << bot->Lv;
    EXPECT_EQ(bot->Passive._ATK, level._ATK);
    EXPECT_EQ(bot->Passive._DEF, level._DEF);
    EXPECT_FLOAT_EQ(bot->Passive._MoveSpeed, level._MoveSpeed);
  }
}

TEST_F(LeagueArena, TwoAgainstTwoTakesThreeBotsAndEveryFighterItsOwnPoint) {
  config_->_Pvp_Balance = {1.0f, 1.0f, 1.0f};
  EnterLeague(MyLeagueMode::TwoVsTwo);
  const std::vector<Player*> fighters = Fighters();
  ASSERT_EQ(fighters.size(), 4u);
  const auto& bots = Maker()._LeaguePlayerList.List;
  // Partner = bot 0 with its bonus counted, opponents = bots 1 and 2 without.
  EXPECT_EQ(fighters[1]->_Type, MyCharType::Player);
  EXPECT_TRUE(fighters[1]->_AI->_DodgeBullet);
  EXPECT_EQ(fighters[1]->_CharData->_PassiveData._ATK, bots[0]->Passive._ATK);
  // The partner's hit points include the bonus, whereas the opponents below get the bare maximum.
  EXPECT_EQ(fighters[1]->_CharData->_HP, bots[0]->Passive._MaxHP + bots[0]->Passive._IncMaxHP);
  // The own character takes no bot, so fighter 2 is bot 1 and fighter 3 is bot 2.
  for (std::size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(fighters[i]->_Type, MyCharType::Monster);
    EXPECT_EQ(fighters[i]->_CharData->_HP, bots[i - 1]->Passive._MaxHP);
    // rfind from position 0 can match just at the start, so this asks whether the object's name
    // begins with the skin code.
    EXPECT_EQ(fighters[i]->GetGameObject().Name().rfind(bots[i - 1]->SkinCode, 0), 0u);
  }
  const std::vector<engine::Vector3> points = Points();
  // A fighter may stand up to 1 unit off its point on x and z. The set collects the point indices
  // found, so four fighters sharing a point would leave fewer than four.
  std::set<std::size_t> used;
  for (Player* fighter : fighters) {
    const engine::Vector3 at = fighter->GetTransform().Position();
    // Placed at height 0; the bodies settle on the ground in the frame since.
    EXPECT_NEAR(at.y, 0.0f, 0.25f);
    for (std::size_t p = 0; p < points.size(); ++p)
      if (std::fabs(at.x - points[p].x) <= 1.0f && std::fabs(at.z - points[p].z) <= 1.0f) used.insert(p);
  }
  EXPECT_EQ(used.size(), 4u);
  // Placing a fighter takes its point off the list; four fighters use up the four points.
  EXPECT_TRUE(Maker()._PositionList.empty());
}

TEST_F(LeagueArena, EveryBarShowsItsFightersLeagueTitle) {
  // Codes count from zero and keys from one, padded to two digits: 0 gives 01 and 9 gives 10,
  // while 99 gives 100 with three.
  for (const auto& [code, key] :
       {std::pair{0, "LeagueTitle/LeagueTitle_01"}, std::pair{9, "LeagueTitle/LeagueTitle_10"},
        std::pair{99, "LeagueTitle/LeagueTitle_100"}})
    EXPECT_EQ(MyUtil::GetLeagueTitle(code), MyUtil::GetLocalizeTextWithKey(key)) << code;
  Record()._MyLeagueData._TitleCode = 2;
  EnterLeague(MyLeagueMode::TwoVsTwo);
  // Returns a marker text when the bar or its title is absent, so the comparison fails with a
  // readable value.
  const auto title = [](const Player& unit) {
    const Char_Info* bar = unit._CharInfoUI.Get();
    const engine::Transform* label = bar ? bar->_UI->GetTransform().Find("Title") : nullptr;
    return label ? label->GetGameObject().GetComponent<engine::Label>()->Text() : std::string("(no bar)");
  };
  const std::string third = MyUtil::GetLocalizeTextWithKey("LeagueTitle/LeagueTitle_03");
  // Guards the next check: if the lookup returned the bare key, equal strings would not prove that
  // a real title is shown.
  ASSERT_NE(third, "LeagueTitle/LeagueTitle_03") << "the titles have texts";
  EXPECT_EQ(title(*Own()), third);
  const std::vector<Player*> fighters = Fighters();
  ASSERT_EQ(fighters.size(), 4u);
  // Bots hold the first title.
  for (std::size_t i = 1; i < fighters.size(); ++i)
    EXPECT_EQ(title(*fighters[i]), MyUtil::GetLeagueTitle(0)) << i;
}

TEST_F(LeagueArena, FightersWaitSixSecondsThenStartAttackingOneByOne) {
  EnterLeague(MyLeagueMode::FreeForAll);
  const std::vector<Player*> fighters = Fighters();
  ASSERT_EQ(fighters.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(fighters[i]->_Type, MyCharType::FreeForAll);
  // Counted from the spawner's first frame, which Enter has run.
  double clock = 1.0 / 60.0;
  std::vector<double> starts;
  std::set<Player*> started;
  // At most nine seconds of frames; the loop ends early once the four have begun. The insert
  // succeeds the first time a fighter is seen attacking, so later frames add no second start time.
  for (int frame = 0; frame < 60 * 9 && started.size() < 4; ++frame) {
    RunFrames(1);
    clock += 1.0 / 60.0;
    for (Player* f : fighters)
      if (!f->_AtkStop && started.insert(f).second) starts.push_back(clock);
    // About five seconds in, nobody may have started yet.
    if (frame == 60 * 5) {
      EXPECT_TRUE(started.empty());
    }
  }
  ASSERT_EQ(starts.size(), 4u);
  // The first start is allowed between 6.01 and 6.5 s. The 1.5 frames on either side, 0.025 s,
  // absorb the rounding to whole frames.
  EXPECT_GE(starts[0], 6.01 - 1.5 / 60.0);
  EXPECT_LE(starts[0], 6.5 + 1.5 / 60.0);
  // Starts were recorded in time order, so a gap is not negative; just its upper end needs a
  // check.
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_LE(starts[i] - starts[i - 1], 0.5 + 1.5 / 60.0);
  for (Player* f : fighters) EXPECT_FALSE(f->_Freeze);
}

TEST_F(LeagueArena, NoFreePointPutsTheFighterAtTheCentreAndTheMirrorNeedsASecondCharacter) {
  // The mirror is asked for while the record has no second character. The match must still get an
  // opponent and leave a note in the log, which the capture has to be open for before entry.
  CustomData::_ClonePVP = true;
  engine::LogCapture capture;
  EnterLeague(MyLeagueMode::OneVsOne);
  ASSERT_EQ(Fighters().size(), 2u);
  EXPECT_EQ(Fighters()[1]->_CharData->_PassiveData._MaxHP > 0, true);
  bool mirrorNote = false;
  for (const std::string& line : capture.Texts())
    mirrorNote = mirrorNote || line.find("mirror") != std::string::npos;
  EXPECT_TRUE(mirrorNote);
  PlayerMaker& maker = Maker();
  engine::GameObject& spot = engine::GameObject::Create("Spot");
  spot.GetTransform().SetPosition({3, 0, -2});
  engine::GameObject& early = engine::GameObject::Create("Early");
  early.GetTransform().SetPosition({0, 4, 0});
  // The list is replaced by a single point, so the first call uses it up and the second finds
  // none.
  maker._PositionList = {&spot.GetTransform()};
  maker.SetRandomPos(early.GetTransform());
  // Height 4 is replaced by 0, while x and z land within 1 unit of the point at 3 and -2.
  EXPECT_FLOAT_EQ(early.GetTransform().Position().y, 0.0f);
  EXPECT_LE(std::fabs(early.GetTransform().Position().x - 3.0f), 1.0f);
  EXPECT_LE(std::fabs(early.GetTransform().Position().z + 2.0f), 1.0f);
  EXPECT_TRUE(maker._PositionList.empty());
  engine::GameObject& late = engine::GameObject::Create("Late");
  late.GetTransform().SetPosition({5, 2, 5});
  maker.SetRandomPos(late.GetTransform());
  // Without a free point the fighter goes to the map's own x and z, still at height 0, and its old
  // place at 5, 5 is forgotten.
  const engine::Vector3 centre = Mgr()._Map->GetTransform().Position();
  EXPECT_FLOAT_EQ(late.GetTransform().Position().x, centre.x);
  EXPECT_FLOAT_EQ(late.GetTransform().Position().y, 0.0f);
  EXPECT_FLOAT_EQ(late.GetTransform().Position().z, centre.z);
}

TEST_F(LeagueArena, TheMirrorFightsTheOwnSecondCharacter) {
  auto second = Owned("Char_02", 3, {"Char_02_1"});
  // The second character's stats are rebuilt before entry, because the mirror fighter is made from
  // them and the attack check below reads them.
  MyUtil::ReloadCharStat();
  CustomData::_ClonePVP = true;
  EnterLeague(MyLeagueMode::OneVsOne);
  ASSERT_EQ(Fighters().size(), 2u);
  EXPECT_EQ(Fighters()[1]->GetGameObject().Name().rfind("Char_02_1", 0), 0u);
  EXPECT_EQ(Fighters()[1]->_CharData->_PassiveData._ATK, second->_PassiveData._ATK);
}

}  // namespace
}  // namespace qv
