/*
 * Drives a loaded stage battle step by step and reads back what the HUD draws, then does the same
 * for a few map objects that shelter, talk or leave log lines. The fixture enters an adventure
 * stage first, so the objects behind Hud(), Mgr() and Me() exist before a case touches them. A
 * case writes state straight into the battle, stage or character data, runs one display method or
 * some frames, and compares label texts, active flags and tween flags. Localised texts are
 * expected through the same key lookup as the HUD's, so those checks do not depend on one
 * language's wording. Waits are part of the checks, since several displays change a frame or some
 * seconds after the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/BodyCollider.h"
#include "battle/Elf_01.h"
#include "battle/FindItemMaker.h"
#include "battle/LogText.h"
#include "battle/Master.h"
#include "battle/SafeZone.h"
#include "combat/CharShout.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "stages/TalkUI.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class HudDisplays : public DirectorTest {
 protected:
  // The base prepares the fixture before Enter runs. Each case then starts inside the same stage,
  // with a fresh HUD state to change.
  void SetUp() override {
    DirectorTest::SetUp();
    Enter(Adventure("Stage_1_2_1"));
  }
  static MainUIMgr& Hud() { return *MainUIMgr::Singleton; }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  // The child and its Label must exist: both pointers are dereferenced at once, so use this for
  // paths the prefab is known to have.
  static std::string Text(engine::Transform& parent, const char* child) {
    return parent.Find(child)->GetGameObject().GetComponent<engine::Label>()->Text();
  }
  static std::string Loc(const char* key) { return MyUtil::GetLocalizeTextWithKey(key); }
};

TEST_F(HudDisplays, CountdownTurnsRedInItsLastTenSecondsAndBlinksAfterTheClear) {
  struct Case {
    int seconds;
    const char* shown;
    bool red;
  };
  // Taken before the first case, because the label does not return to this colour once it has
  // turned red.
  const engine::Color normal = Hud()._LateTimeLabel->GetColor();
  // The order carries the test. 11 comes once before 10 and once after it: the first stays normal,
  // the second stays red, so red is kept even when the time rises again. 180 seconds shows the
  // minute split, 180 / 60 = 3 and no rest.
  for (Case c : {Case{180, "03:00", false}, Case{11, "00:11", false}, Case{10, "00:10", true},
                 Case{11, "00:11", true}}) {
    Mgr()._LateSec = c.seconds;
    // The label is refreshed by the running battle and not by the assignment, hence one frame per
    // case.
    RunFrames(1);
    EXPECT_EQ(Hud()._LateTimeLabel->Text(), c.shown);
    const engine::Color colour = Hud()._LateTimeLabel->GetColor();
    if (c.red) {
      EXPECT_EQ(colour.r, 1.0f);
      EXPECT_EQ(colour.g, 0.0f);
    } else {
      EXPECT_EQ(colour.g, normal.g) << c.seconds;
    }
  }
  // The label is already red here, which shows that the colour and the blinking are separate: the
  // tween waits for the clear flag.
  EXPECT_FALSE(Hud()._LateTimeTweenAlpha->Enabled());
  Mgr()._MapClear = true;
  RunFrames(1);
  EXPECT_TRUE(Hud()._LateTimeTweenAlpha->Enabled());
}

TEST_F(HudDisplays, TitlesFollowTheMode) {
  struct Case {
    StageMode mode;
    const char* code;
    std::string title;
  };
  // Both adventure codes show 1 before the dash, although they start with 101 and 1001; the middle
  // number follows it as it stands and the last one is not shown. The delivery title ignores its
  // code, and a raid leaves both labels empty.
  for (const Case& c :
       {Case{StageMode::Adventure, "Stage_101_3_1", "Stage 1-3"},
        Case{StageMode::Adventure, "Stage_1001_10_2", "Stage 1-10"},
        Case{StageMode::Delivery, "Stage_1_2_1", Loc("Delivery_Alert_04")}, Case{StageMode::Raid, "", ""}}) {
    // ShowStageName receives only a code, so the mode has to reach it through the shared stage
    // data.
    MainSceneMgr::_StageData->_StageMode = c.mode;
    Hud().ShowStageName(c.code);
    EXPECT_EQ(Hud()._StageTitleLabel->Text(), c.title) << c.code;
    if (c.mode == StageMode::Raid) {
      EXPECT_EQ(Hud()._StageNameLabel->Text(), "");
    }
  }
  // The floor goes into the name label, with a thousands separator, and the title is cleared. The
  // stage data still holds the raid mode from the last case.
  Hud().ShowDungeonFloor(1234);
  EXPECT_EQ(Hud()._StageTitleLabel->Text(), "");
  EXPECT_EQ(Hud()._StageNameLabel->Text(), Loc("DungeonFloor_01") + "[ff3333] 1,234F");
}

TEST_F(HudDisplays, HpExperienceAndComboShowTheirNumbers) {
  // The bonus is set to zero so that the bar divides by 20000 alone: 12345 / 20000 = 0.61725.
  hero_->_HP = 12345;
  hero_->_PassiveData._MaxHP = 20000;
  hero_->_PassiveData._IncMaxHP = 0;
  Hud().SetMyHpUI();
  Hud().SetMyHpUI();  // one routine, the latest
  RunFrames(1);
  engine::GameObject& hp = *Hud()._MyHpUI;
  EXPECT_FLOAT_EQ(hp.GetComponent<engine::ProgressBar>()->Value(), 0.61725f);
  EXPECT_EQ(Text(hp.GetTransform(), "HP"), "12,345");

  const int need = TableRegistry::_Char_DB->GetRow(hero_->GetCharDBCode())->_MaxExp;
  ASSERT_GT(need, 0);
  struct Case {
    int exp;
    const char* percent;
  };
  // 14 of 30 is 46.67%: cut, not rounded.
  ASSERT_EQ(need, 30);
  // Twice the need, 60 of 30, is held at 100% instead of showing 200%, and zero experience still
  // prints a number.
  for (Case c : {Case{14, "46%"}, Case{need * 2, "100%"}, Case{0, "0%"}}) {
    hero_->_Exp = c.exp;
    Hud().ReloadCharExp();
    EXPECT_EQ(Hud()._ExpPercentLabel->Text(), c.percent) << c.exp;
  }
  EXPECT_EQ(Hud()._CurrentLvLabel->Text(), "Lv." + std::to_string(hero_->_Level));
  // A level without a row has no need: shown full.
  hero_->_Level = 9999;
  Hud().ReloadCharExp();
  EXPECT_EQ(Hud()._ExpPercentLabel->Text(), "100%");

  // One below the target, because AddCombo raises the counter itself; 1,234 then also proves the
  // separator.
  Mgr()._UserCombo = 1233;
  Mgr().AddCombo();
  EXPECT_TRUE(Hud()._ComboUI->ActiveSelf());
  EXPECT_EQ(Hud()._ComboLabel->Text(), "1,234 Combo");
}

TEST_F(HudDisplays, LogLinesStackNewestFirstAndThePanelHidesSevenSecondsLater) {
  // The map's own opening lines are laid out first.
  RunSeconds(0.2);
  Hud().ShowLog(MyLogType::System, "one");
  Hud().ShowLog(MyLogType::GetItem, "two");
  Hud().ShowLog(MyLogType::GetEquipment, "three");
  const std::vector<std::string> lines = Hud().LogLines();
  // At least three, not exactly three: lines from the stage's start may sit behind the new ones,
  // so just the front of the list is compared.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"three", "two", "one"}));
  // The count stands at 3 right after the calls and is back at 0 within 0.05 s. The grid's
  // children are read after that, when the new lines have their places.
  EXPECT_EQ(Hud()._LogCount, 3);
  EXPECT_TRUE(Hud()._MyLogUI->ActiveSelf());
  RunSeconds(0.05);
  EXPECT_EQ(Hud()._LogCount, 0);
  std::vector<std::string> titles;
  // The grid keeps the same newest-first order as LogLines, and the type given to ShowLog decides
  // the colour tag and the bracketed heading.
  for (engine::Transform* line : Hud()._LogGridObj->GetTransform().Children())
    if (titles.size() < 3)
      titles.push_back(line->GetGameObject().GetComponent<LogText>()->_TitleLabel->Text());
  EXPECT_EQ(titles, (std::vector<std::string>{"[FF6E38FF][" + Loc("장비 획득") + "]",
                                              "[38d3ff][" + Loc("아이템 획득") + "]",
                                              "[ffef38][" + Loc("시스템") + "]"}));
  // Together with the 0.05 s above this makes 6.95 s, just short of seven; the next 0.2 s reach
  // 7.15 s and cross it.
  RunSeconds(6.9);
  EXPECT_TRUE(Hud()._MyLogUI->ActiveSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(Hud()._MyLogUI->ActiveSelf());
  // A clear map keeps it up.
  Mgr()._MapClear = true;
  // The panel has just been hidden, so this line must first bring it back. The 7.5 s wait then
  // passes the usual hiding time.
  Hud().ShowLog(MyLogType::System, "four");
  RunSeconds(7.5);
  EXPECT_TRUE(Hud()._MyLogUI->ActiveSelf());
}

TEST_F(HudDisplays, BannersShowAFrameLaterAndFadeAtThreeSeconds) {
  engine::GameObject& banner = *Hud()._NexeWaveUI;
  Hud().StartRoutine("ShowNextWaveUI", Hud().ShowNextWaveUI());
  // Starting the routine does not show the banner yet; it appears with the next frame. A caller
  // that needs it visible at once would have to wait a frame as well.
  EXPECT_FALSE(banner.ActiveSelf());
  RunFrames(1);
  EXPECT_TRUE(banner.ActiveSelf());
  EXPECT_FALSE(banner.GetComponent<engine::TweenAlpha>()->Enabled());
  // Three seconds plus a small margin for frame rounding. The fade tween must be off before this
  // wait, or its being on afterwards would prove nothing.
  RunSeconds(3.05);
  EXPECT_TRUE(banner.GetComponent<engine::TweenAlpha>()->Enabled());
}

TEST_F(HudDisplays, DevilTalkPlaysOneConversationLineByLine) {
  Hud().StartRoutine("ShowDevilTalk", Hud().ShowDevilTalk());
  RunSeconds(0.55);
  ASSERT_TRUE(Hud()._DevilTalkUI->ActiveSelf());
  const std::string first = Hud()
                                ._DevilTalkUI->GetTransform()
                                .Find("UI/Talk")
                                ->GetGameObject()
                                .GetComponent<engine::Label>()
                                ->Text();
  // Which of the seven conversations plays is decided at run time, so the first line shown is
  // compared with the opening line of each to find its number. Zero means that no opening line
  // matched, and the case stops there.
  int conversation = 0;
  for (int r = 1; r <= 7; ++r)
    if (Loc(("Devil_Stage_Talk_0" + std::to_string(r) + "_01").c_str()) == first) conversation = r;
  ASSERT_GT(conversation, 0) << first;
  const std::string prefix = "Devil_Stage_Talk_0" + std::to_string(conversation) + "_";
  // About 4.55 s after the start the second line of that same conversation must be up; a line from
  // another one would not match the prefix.
  RunSeconds(4.0);
  EXPECT_EQ(Hud()
                ._DevilTalkUI->GetTransform()
                .Find("UI/Talk")
                ->GetGameObject()
                .GetComponent<engine::Label>()
                ->Text(),
            Loc((prefix + "02").c_str()));
  // At about 13 s the routine has ended by itself. The panel's tween then runs backwards, which is
  // how the talk leaves the screen.
  RunSeconds(8.5);
  EXPECT_FALSE(Hud().IsRoutineRunning("ShowDevilTalk"));
  EXPECT_FALSE(Hud()
                   ._DevilTalkUI->GetTransform()
                   .Find("UI")
                   ->GetGameObject()
                   .GetComponent<engine::TweenPosition>()
                   ->IsForward());
}

TEST_F(HudDisplays, AGuideLineFollowsItsPairAndASecondPairTakesOverAtOnce) {
  engine::GameObject& a = engine::GameObject::Create("A");
  engine::GameObject& b = engine::GameObject::Create("B");
  engine::GameObject& c = engine::GameObject::Create("C");
  a.GetTransform().SetPosition({1, 0, 0});
  b.GetTransform().SetPosition({2, 0, 0});
  c.GetTransform().SetPosition({3, 0, 0});
  Hud().ShowLine(a.GetTransform(), b.GetTransform());
  engine::LineRenderer& line = *Hud()._LineRenderer;
  EXPECT_TRUE(line.Enabled());
  // Point 1 of the line belongs to the first transform passed, so its x is 1 for A and becomes 3
  // once C takes that place.
  EXPECT_EQ(line.GetPosition(1).x, 1.0f);
  // No frame runs between this call and the check, so ShowLine itself must place the new pair and
  // not leave it to the routine's next step.
  Hud().ShowLine(c.GetTransform(), b.GetTransform());
  EXPECT_EQ(line.GetPosition(1).x, 3.0f);
  Hud().HideLine();
  // Hiding is checked a frame later, as the line may stay enabled until then.
  RunFrames(1);
  EXPECT_FALSE(line.Enabled());
}

TEST_F(HudDisplays, BuffValuesStopAtTheShorterList) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  ASSERT_FALSE(config->_StageBuffValue.empty());
  // Put behind the grid's own icons, this one is expected to have no value in the config list. Its
  // text must survive, which shows that the fill ends with the values and does not clear what is
  // left.
  engine::GameObject& extra = engine::GameObject::Create("Extra", Hud()._BuffIconGrid.Get());
  engine::GameObject::Create("Value", &extra).AddComponent<engine::Label>().SetText("kept");
  Hud().ShowBuffValue();
  engine::Transform& grid = Hud()._BuffIconGrid->GetTransform();
  EXPECT_EQ(Text(*grid.GetChild(0), "Value"), std::to_string(config->_StageBuffValue[0]) + "%");
  EXPECT_EQ(Text(extra.GetTransform(), "Value"), "kept");
}

TEST_F(HudDisplays, SafeZonesShieldOnlyPlayerUnits) {
  engine::GameObject& zone = engine::GameObject::Create("Zone");
  zone.GetTransform().SetPosition({50, 0, 50});
  zone.AddComponent<engine::SphereCollider>().SetRadius(1.5f);
  zone.GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
  zone.AddComponent<SafeZone>();
  // The collider sits on the object that _Collider belongs to; the zone is handed this one and has
  // to find the player from it.
  engine::Collider& body = *Me()._Collider->GetGameObject().GetComponent<engine::Collider>();
  // The handlers are called directly, so the check of the unit's side is tested without depending
  // on physics.
  zone.GetComponent<SafeZone>()->OnTriggerEnter(body);
  EXPECT_TRUE(Me()._SafeMode);
  zone.GetComponent<SafeZone>()->OnTriggerExit(body);
  EXPECT_FALSE(Me()._SafeMode);
  Me()._Type = MyCharType::Monster;
  zone.GetComponent<SafeZone>()->OnTriggerEnter(body);
  EXPECT_FALSE(Me()._SafeMode);
  // Put back before the walk below, since a monster would get no shelter there.
  Me()._Type = MyCharType::Player;
  // Walking in for real: the map's own shelter.
  engine::Transform* shelter = Mgr()._Map->GetTransform().Find("SafeZone/Zone_0");
  ASSERT_NE(shelter, nullptr);
  Me().GetTransform().SetPosition(shelter->Position());
  // The move alone calls nothing; the frames let physics notice the overlap and report it to the
  // zone.
  RunFrames(3);
  EXPECT_TRUE(Me()._SafeMode);
}

TEST_F(HudDisplays, AMirroredMasterKeepsItsShoutReadable) {
  engine::GameObject* master = engine::Instantiate(Master::kPath);
  master->GetTransform().SetLocalScale({-1, 1, 1});
  master->GetComponent<Master>()->Shout();
  engine::Transform& shout = *master->GetTransform().Find("Shout");
  EXPECT_TRUE(shout.GetGameObject().ActiveSelf());
  // The parent's -1 times the shout's own -1 gives +1, so the text reads from left to right again.
  EXPECT_EQ(shout.LocalScale().x, -1.0f);
  const std::string said = shout.GetGameObject().GetComponent<CharShout>()->_MainText->Text();
  EXPECT_TRUE(said == Loc("Master_Talk_Die_01") || said == Loc("Master_Talk_Die_02") ||
              said == Loc("Master_Talk_Die_03"))
      << said;
}

TEST_F(HudDisplays, TheElfGreetsOnlyTheOwnSide) {
  engine::GameObject* elf = engine::Instantiate(Elf_01::kPath);
  // The talk bubble is there after the elf's first frame, so it cannot be asserted straight after
  // Instantiate.
  RunFrames(1);
  Elf_01& talker = *elf->GetComponent<Elf_01>();
  ASSERT_TRUE(talker._TalkUI);
  engine::Collider& body = *Me()._Collider->GetGameObject().GetComponent<engine::Collider>();
  TalkUI& bubble = *talker._TalkUI->GetComponent<TalkUI>();
  // The monster has to come first: the bubble is still hidden then, so a greeting given to the
  // wrong side would show.
  Me()._Type = MyCharType::Monster;
  talker.OnTriggerEnter(body);
  EXPECT_FALSE(bubble._UI->ActiveSelf());
  Me()._Type = MyCharType::Player;
  talker.OnTriggerEnter(body);
  EXPECT_TRUE(bubble._UI->ActiveSelf());
  const std::string greeting = bubble._TextLabel->Text();
  EXPECT_TRUE(greeting == Loc("Elf_Talk_01") || greeting == Loc("Elf_Talk_02") ||
              greeting == Loc("Elf_Talk_03"))
      << greeting;
  // The cut-scene's own line.
  talker.Talk("Elf_Talk_02");
  EXPECT_EQ(bubble._TextLabel->Text(), Loc("Elf_Talk_02"));
}

TEST_F(HudDisplays, GatherMarkersSitNearDistinctAnchorsAndLogOnce) {
  struct Case {
    int anchors;
    int most;
  };
  // Five anchors allow at most three markers. Two anchors allow at most two, because an anchor is
  // not used twice.
  for (Case c : {Case{5, 3}, Case{2, 2}}) {
    engine::GameObject& map = engine::GameObject::Create("Gather");
    // Anchors stand 10 apart, so dividing a marker's x by 10 and rounding names its anchor: a
    // marker at 21.4 gives 2.14 and belongs to anchor 2.
    for (int i = 0; i < c.anchors; ++i)
      engine::GameObject::Create("Anchor_" + std::to_string(i), &map)
          .GetTransform()
          .SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
    FindItemMaker& maker = map.AddComponent<FindItemMaker>();

    maker.StartRoutine("ShowFindItemIcon", maker.ShowFindItemIcon());
    RunSeconds(1.0);
    std::set<int> near;
    int markers = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects())
      if (root && root->Name() == "FindItem_Here(Clone)") {
        ++markers;
        near.insert(static_cast<int>(std::lround(root->GetTransform().Position().x / 10.0f)));
        // Removed at once, so that the second round does not count markers of the first.
        engine::Destroy(root);
      }
    EXPECT_GE(markers, 1);
    EXPECT_LE(markers, c.most);
    // A shared anchor would enter the set once but raise the count twice, so equal sizes mean
    // distinct anchors.
    EXPECT_EQ(static_cast<int>(near.size()), markers);
    const std::vector<std::string> lines = Hud().LogLines();
    // The HUD is the same in both rounds and keeps its lines: one after the first round, two after
    // the second, however many markers appeared.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Loc("채집이 가능한 스팟을 찾았다.")),
              c.anchors == 5 ? 1 : 2);
    engine::Destroy(&map);
    RunFrames(1);
  }
}

}  // namespace
}  // namespace qv
