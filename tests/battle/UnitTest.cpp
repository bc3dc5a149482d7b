/*
 * Exercises the behaviour shared by players, monsters and bosses: taking damage, being pushed,
 * turning, walking, dying, and showing the health bar and speech. Most cases build a unit with
 * MakeUnit, send it a blow from Hit, and read the outcome from its fields and from the labels,
 * effects and sounds in the scene. Flashes, delayed blows and speech run over game time, so a
 * result is read either at once or after a stated wait. Labels and effects outlive the unit that
 * caused them, which is why they are compared with earlier counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/Char_Info.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Localization.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "tests/battle/BattleSceneFixture.h"

namespace qv {
namespace {

class UnitBase : public BattleSceneTest {
 protected:
  // The default attacker stands at x = 1, so a unit at the origin is pushed towards negative x.
  static AttackerData Hit(int damage, engine::Vector3 from = {1, 0, 0}, bool bullet = false) {
    AttackerData hit;
    hit.Damage = damage;
    hit.AtkerPosition = from;
    hit._isBullet = bullet;
    return hit;
  }
  static engine::Color AddColor(const Unit& unit) { return unit._CharMat.front()->GetColor("_AddColor"); }
};

TEST_F(UnitBase, OneHitPerSwingId) {
  Unit& target = MakeUnit(MyCharType::Monster, 10);
  EXPECT_TRUE(target.CheckDamageID(7));
  EXPECT_FALSE(target.CheckDamageID(7));
  EXPECT_TRUE(target.CheckDamageID(8));
  // Only the last accepted id is remembered: A, B, A are three hits.
  EXPECT_TRUE(target.CheckDamageID(7));

  // Two equal ids in a row would make the second swing look like the first, and CheckDamageID
  // would refuse it.
  Unit& swinger = MakeUnit(MyCharType::Player, 10);
  for (int i = 0; i < 20; ++i) {
    const std::int32_t before = swinger._UnitID;
    swinger.ChangeUnitID();
    EXPECT_NE(swinger._UnitID, before);
  }
}

TEST_F(UnitBase, DamageIntakeByCase) {
  struct Case {
    const char* name;
    MyCharType type;
    int hp;
    int damage;
    bool safe;
    bool bullet;
    float miss;
    int hpAfter;
    int missLabels;
    int invincibleLabels;
    int damageLabels;
    bool flashed;
    bool pushed;
    bool dead;
  };
  // A miss, dodged or with zero damage, still flashes and pushes; only the health is spared.
  // Overkill stops at 0 instead of going to -2. Safe mode stops the flash and the push as well,
  // and tells a monster from a player by the label.
  const Case cases[] = {
      {"zero misses", MyCharType::Monster, 10, 0, false, false, 0, 10, 1, 0, 0, true, true, false},
      {"negative shows nothing", MyCharType::Monster, 10, -1, false, false, 0, 10, 0, 0, 0, true, true,
       false},
      {"overkill", MyCharType::Monster, 3, 5, false, false, 0, 0, 0, 0, 1, true, true, true},
      {"safe monster", MyCharType::Monster, 10, 5, true, false, 0, 10, 0, 1, 0, false, false, false},
      {"safe player", MyCharType::Player, 10, 5, true, false, 0, 10, 0, 0, 0, false, false, false},
      {"bullet is never dodged", MyCharType::Player, 10, 4, false, true, 100, 6, 0, 0, 1, true, true, false},
      {"swing is dodged", MyCharType::Player, 10, 4, false, false, 100, 10, 1, 0, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unit& unit = MakeUnit(MyCharType::Player, c.hp);
    // The unit is built the same way for every row, and the type is overwritten afterwards, so the
    // rows differ only in the fields set here.
    unit._Type = c.type;
    unit._SafeMode = c.safe;
    unit._CharData->_PassiveData._Miss = c.miss;
    // Labels and effects of earlier rows may still be counted, so each row compares the increase
    // and not the total.
    const int missBefore = Labels("MissLabel");
    const int invincibleBefore = Labels("InvincibleDamageLabel");
    const int damageBefore = Labels("DamageLabel");
    const int effectsBefore = Effects("Hit_Effect_01");
    unit.SetDamage(Hit(c.damage, {1, 0, 0}, c.bullet));
    EXPECT_EQ(unit._CharData->_HP, c.hpAfter);
    EXPECT_EQ(Labels("MissLabel") - missBefore, c.missLabels);
    EXPECT_EQ(Labels("InvincibleDamageLabel") - invincibleBefore, c.invincibleLabels);
    EXPECT_EQ(Labels("DamageLabel") - damageBefore, c.damageLabels);
    EXPECT_EQ(AddColor(unit) == engine::Color::Red(), c.flashed);
    EXPECT_EQ(SoundPlayed("Damage_01"), c.flashed);
    // A safe monster shows the hit effect although it neither flashes nor moves; a safe player
    // shows nothing.
    const bool effectShown = c.flashed || (c.safe && c.type == MyCharType::Monster);
    EXPECT_EQ(Effects("Hit_Effect_01") - effectsBefore, effectShown ? 1 : 0);
    EXPECT_EQ(unit.GetTransform().Position().x < 0.0f, c.pushed);
    EXPECT_EQ(unit._IsDie, c.dead);
    // Death switches the collider's object off, so a body on the ground no longer takes part in
    // collisions.
    EXPECT_EQ(unit._Collider->GetGameObject().ActiveSelf(), !c.dead);
    engine::Destroy(&unit.GetGameObject());
    RunSeconds(0.2);  // flash over, sounds may play again
  }
}

TEST_F(UnitBase, FlashEndsAndRaidBossShakesInsteadOfMoving) {
  Unit& unit = MakeUnit(MyCharType::RaidBoss, 100);
  unit.SetDamage(Hit(5));
  EXPECT_FLOAT_EQ(unit.GetTransform().Position().x, 0.0f);
  // The shake moves the body child alone; the root, which a push would move, keeps its place.
  EXPECT_GT(unit._Body->LocalPosition().x, 0.04f);
  RunSeconds(0.2);
  // Black as an added colour adds nothing, so this is the normal look.
  EXPECT_EQ(AddColor(unit), engine::Color::Black());
  EXPECT_FLOAT_EQ(unit._Body->LocalPosition().x, 0.0f);
}

TEST_F(UnitBase, PushAlongXAwayFromTheAttacker) {
  Unit& level = MakeUnit(MyCharType::Monster, 100, 1.0f, {2, 0, 0});
  // The attacker has the same x and differs only in depth. The tie goes to negative x, and the
  // distance is a range from 0.25 to 0.45, not one fixed value.
  level.Push({2, 0, 5});
  const float moved = level.GetTransform().Position().x - 2.0f;
  EXPECT_LE(moved, -0.25f);
  EXPECT_GE(moved, -0.45f);
  Unit& right = MakeUnit(MyCharType::Monster, 100, 1.0f, {2, 0, 0});
  right.Push({1, 0, 0});
  EXPECT_GE(right.GetTransform().Position().x, 2.25f);
  // With 0 as the third argument the unit does not give way at all.
  Unit& still = MakeUnit(MyCharType::Monster, 100, 0.0f, {2, 0, 0});
  still.Push({5, 0, 0});
  EXPECT_FLOAT_EQ(still.GetTransform().Position().x, 2.0f);
}

TEST_F(UnitBase, FacingByYaw) {
  struct Case {
    float yaw;
    float bodyScaleX;
    float colliderRoll;
  };
  Unit& unit = MakeUnit(MyCharType::Monster, 10);
  // One unit goes through all the yaws, so the mirroring must also be undone. Yaws 90 and 180
  // mirror the body, 0 and 181 do not, which puts the change just after 180.
  for (Case c : {Case{0, 1, 0}, Case{180, -1, 180}, Case{181, 1, 0}, Case{90, -1, 180}}) {
    SCOPED_TRACE(c.yaw);
    unit.SetBodyAngle({0, c.yaw, 0});
    RunFrames(1);
    EXPECT_FLOAT_EQ(unit._Body->LocalScale().x, c.bodyScaleX);
    const engine::Vector3 angles = unit._Collider->LocalEulerAngles();
    // Brings the roll into 0 to 360 first, as -180 and 180 are the same turn: -180 + 360 = 180.
    EXPECT_NEAR(std::fmod(angles.z + 360.0f, 360.0f), c.colliderRoll, 0.01f);
  }
}

TEST_F(UnitBase, WalksForwardUnlessFrozenOrDead) {
  Unit& walker = MakeUnit(MyCharType::Monster, 10, 1.0f);
  walker.SetBodyAngle({0, 90, 0});  // facing +x
  RunFrames(6);
  EXPECT_GT(walker.GetTransform().Position().x, 0.01f);
  struct Case {
    bool freeze;
    bool die;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    Unit& unit = MakeUnit(MyCharType::Monster, 10, 1.0f, {0, 0, 5});
    unit.SetFreeze(c.freeze);
    if (c.die) unit.Die();
    // The velocity is read after every frame, so a short move that stops again would be noticed
    // too.
    for (int step = 0; step < 5; ++step) {
      RunFrames(1);
      EXPECT_FLOAT_EQ(unit._Rigidbody->Velocity().x + unit._Rigidbody->Velocity().z, 0.0f);
    }
    EXPECT_FLOAT_EQ(unit.GetTransform().Position().z, 5.0f);
  }
}

TEST_F(UnitBase, DoubleDamageShowsBlueOnlyOnALivingTarget) {
  Unit& alive = MakeUnit(MyCharType::Monster, 100);
  alive.StartRoutine("SetDoubleDamage", alive.SetDoubleDamage(Hit(7)));
  // The second blow comes with a delay, so nothing may show in the frame that starts the routine.
  EXPECT_EQ(Labels("DoubleDamageLabel"), 0);
  RunSeconds(0.1);
  EXPECT_EQ(alive._CharData->_HP, 93);
  ASSERT_EQ(Labels("DoubleDamageLabel"), 1);
  for (engine::Transform* child :
       engine::ObjectPool::Find(MainSceneMgr::kUIPoolName)->GetTransform().Children()) {
    auto* label = child->GetGameObject().GetComponent<DamageLabel>();
    // The pool holds other labels too. The name is compared by its beginning, so a suffix added to
    // a copy does no harm.
    if (!label || child->GetGameObject().Name().rfind("DoubleDamageLabel", 0) != 0) continue;
    EXPECT_EQ(label->_NormalDamageLabel->Text(), "- 7");
    EXPECT_EQ(label->_NormalDamageLabel->GetColor(), Unit::kDoubleDamageColor);
  }

  // Seven damage against 5 health kills, and a kill shows no blue label; the count stays at the
  // one from the living target.
  Unit& killed = MakeUnit(MyCharType::Monster, 5);
  killed.StartRoutine("SetDoubleDamage", killed.SetDoubleDamage(Hit(7)));
  Unit& safe = MakeUnit(MyCharType::Monster, 100);
  safe.StartRoutine("SetDoubleDamage", safe.SetDoubleDamage(Hit(7)));
  // Turned on after the routine has started, so safe mode must be read when the blow lands and not
  // when it is ordered.
  safe._SafeMode = true;
  RunSeconds(0.1);
  EXPECT_TRUE(killed._IsDie);
  EXPECT_EQ(safe._CharData->_HP, 100);
  EXPECT_EQ(Labels("DoubleDamageLabel"), 1);
}

TEST_F(UnitBase, ADeadUnitIgnoresTheBlowAfterTheKill) {
  Unit& unit = MakeUnit(MyCharType::Monster, 5, 1.0f, {0, 0, 0});
  unit.SetDamage(Hit(5, {1, 0, 0}));
  ASSERT_TRUE(unit._IsDie);
  // Lets the flash of the killing blow fade, so a new flash would show as red. The position is
  // read after this wait and so already includes the last push.
  RunSeconds(0.2);
  const float x = unit.GetTransform().Position().x;
  const int effects = Effects("Hit_Effect_01");
  unit.SetDamage(Hit(3, {1, 0, 0}));
  EXPECT_EQ(AddColor(unit), engine::Color::Black());
  EXPECT_FLOAT_EQ(unit.GetTransform().Position().x, x);
  EXPECT_EQ(Effects("Hit_Effect_01"), effects);
}

TEST_F(UnitBase, HpBarShowsTheShareAndTheNumber) {
  engine::Localization::SetLanguage(engine::Localization::kEnglish);
  Unit& unit = MakeUnit(MyCharType::Monster, 20000);
  unit._CharData->_HP = 12345;
  unit.MakeCharHpWithName("Hp_Blue", "Orc", Char_Info::kPath, true);
  ASSERT_TRUE(unit._CharInfoUI);
  Char_Info& info = *unit._CharInfoUI;
  // The bar shows 12345 / 20000 = 0.61725, while the label shows the plain health with a thousands
  // separator.
  EXPECT_FLOAT_EQ(info._UIProgress->Value(), 0.61725f);
  EXPECT_EQ(info._HpLabel->Text(), "12,345");
  EXPECT_EQ(info._HpSprite.front()->SpriteName(), "Hp_Blue");
  EXPECT_EQ(info._Name->Text(), "Orc");
  // A second call makes no second bar.
  unit.MakeCharHpWithName("Hp_Blue", "Orc", Char_Info::kPath, true);
  EXPECT_EQ(MainUIMgr::Singleton->_WorldUI->GetTransform().ChildCount(), 1);
  // The anchor sets the body's height and depth.
  EXPECT_NEAR(info._UI->GetTransform().Position().y, 0.8f * 1.5f * 1.5f, 1e-4f);

  // A maximum of zero would make the share a division by zero; the bar must read empty although
  // the health is still 12345.
  unit._CharData->_PassiveData._MaxHP = 0;
  unit.ReloadHp();
  EXPECT_FLOAT_EQ(info._UIProgress->Value(), 0.0f);
  info.SetHpSprite("None");
  EXPECT_FALSE(info._UI->ActiveSelf());

  // The bar stands under the world UI: a unit removed without dying takes it along.
  engine::Ref<Char_Info> bar = unit._CharInfoUI;
  engine::Destroy(&unit.GetGameObject());
  RunFrames(1);
  EXPECT_FALSE(bar);
  EXPECT_EQ(MainUIMgr::Singleton->_WorldUI->GetTransform().ChildCount(), 0);
}

TEST_F(UnitBase, StillPictureAndSpeechOnce) {
  Unit& unit = MakeUnit(MyCharType::Player, 10);
  unit.Talk("Hello");
  ASSERT_TRUE(unit._TalkObj);
  EXPECT_EQ(unit._TalkObj->GetComponent<TalkUI>()->_TextLabel->Text(), "Hello");
  // A second call while the first text is up changes nothing, neither the object nor the words.
  unit.Talk("Again");
  EXPECT_EQ(unit._TalkObj->GetComponent<TalkUI>()->_TextLabel->Text(), "Hello");
  RunSeconds(6.1);
  EXPECT_FALSE(unit._TalkObj->GetComponent<TalkUI>()->_UI->ActiveSelf());

  unit.SetJustSprite();
  EXPECT_FALSE(unit.GetGo());
  EXPECT_FALSE(unit._Collider->GetGameObject().ActiveSelf());
  // Yaw 90 mirrors an ordinary unit, so a scale that stays 1 shows that a still picture no longer
  // turns.
  unit.SetBodyAngle({0, 90, 0});
  RunFrames(1);
  EXPECT_FLOAT_EQ(unit._Body->LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace qv
