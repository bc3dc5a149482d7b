/*
 * Runs tutorial steps through their life: a step waits for its start code, shows its text, and
 * ends by a touch, by a screen opening under the UI root or by an event code. Ending puts the
 * step's own code into the record's event list and the stored copy, and a code found there keeps
 * the step from showing again. Showing also raises the static TutorialScript::_On, which drops
 * when the step's object is destroyed. Timing matters throughout, since a step starts one frame
 * after it is placed and the watches run at intervals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CommunityFixture.h"
#include "core/CustomData.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"
#include "meta/OnTutorialCode.h"
#include "meta/SaveTutorialCode.h"
#include "meta/TutorialScript.h"
#include "meta/TutorialStepData.h"

namespace {

using qv::TutorialEndCondition;
using qv::TutorialScript;

class TutorialScriptTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    TutorialScript::RegisterTemplates();
  }

  // A step made as the scene builder makes it; it starts in the next frame.
  TutorialScript& Step(const std::string& code, TutorialEndCondition end, const std::string& endCode = "",
                       const std::string& startCode = "") {
    // The start and end codes are optional: an empty start code lets the step show without waiting
    // for another one.
    qv::TutorialStepData data;
    data._TutorialCode = code;
    data._StartConditionTutorialCode = startCode;
    data._EndConditionType = end;
    data._EndConditionCode = endCode;
    TutorialScript* step = TutorialScript::Place(*uiRoot, data);
    EXPECT_NE(step, nullptr);
    return *step;
  }
  // Tolerates a step without its _UI object, which then counts as not shown.
  static bool Shown(const TutorialScript& step) { return step._UI && step._UI->ActiveSelf(); }
  // Demands exactly one entry, so a code recorded twice fails as surely as a missing one.
  static bool Recorded(const std::string& code) {
    const auto& codes = Record()._EventCodeList;
    return std::count(codes.begin(), codes.end(), code) == 1;
  }
  static bool RecordedInStore(const std::string& code) {
    // Copied into a local first, so that both iterators come from the same list.
    const auto codes = Saved()._EventCodeList;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
  // A screen under the scene's screen root (or under another screen).
  static engine::GameObject& OpenScreen(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent != nullptr ? parent : uiRoot.Get());
  }
};

TEST_F(TutorialScriptTest, ARecordedStepOrTheHideSwitchShowsNothingAndRecordsNothing) {
  struct Case {
    const char* name;
    bool recorded;
    bool hide;
  };
  for (const Case c : {Case{"recorded", true, false}, Case{"hide switch", false, true}}) {
    SCOPED_TRACE(c.name);
    // The flag is static and the record is shared by both cases, so each starts from a cleared
    // state.
    TutorialScript::_On = false;
    Record()._EventCodeList.clear();
    if (c.recorded) Record()._EventCodeList.push_back("Tutorial_01");
    qv::CustomData::_HideTutorialMode = c.hide;
    TutorialScript& step = Step("Tutorial_01", TutorialEndCondition::TouchUI);
    RunFrames(2);
    EXPECT_FALSE(Shown(step));
    EXPECT_FALSE(step.Enabled());
    EXPECT_FALSE(TutorialScript::_On);
    EXPECT_EQ(Record()._EventCodeList.size(), c.recorded ? 1u : 0u);
    EXPECT_FALSE(AnythingSaved());
    // This switch is static too; left on, it would hide the steps of later tests.
    qv::CustomData::_HideTutorialMode = false;
    engine::Destroy(&step.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(TutorialScriptTest, ATouchStepShowsItsTextAndEndsByItsButtonAtOnce) {
  TutorialScript& step = Step("Tutorial_01", TutorialEndCondition::TouchUI);
  RunFrames(1);
  ASSERT_TRUE(Shown(step));
  EXPECT_TRUE(TutorialScript::_On);
  EXPECT_EQ(step._TextLabel->Text(), "[000000]" + engine::Localization::Get("TutorialEvent/Tutorial_01"));
  PressChild(step.GetGameObject(), "UI/Here/DestroyBtn");
  EXPECT_TRUE(Recorded("Tutorial_01"));
  EXPECT_TRUE(RecordedInStore("Tutorial_01"));
  EXPECT_FALSE(Shown(step));
  EXPECT_FALSE(step.Enabled());
  // The flag stays until a step's object goes.
  EXPECT_TRUE(TutorialScript::_On);
  engine::Destroy(&step.GetGameObject());
  RunFrames(1);
  EXPECT_FALSE(TutorialScript::_On);
}

TEST_F(TutorialScriptTest, AScreenStepEndsOnlyForADirectChildAndNotBeforeHalfASecond) {
  TutorialScript& step = Step("Tutorial_03", TutorialEndCondition::CheckUI, "MessageUI");
  RunFrames(1);
  ASSERT_TRUE(Shown(step));
  EXPECT_FALSE(step._DestroyBtn->ActiveSelf());
  // Nested deeper it does not count.
  engine::GameObject& other = OpenScreen("ShopUI(Clone)");
  OpenScreen("MessageUI(Clone)", &other);
  RunSeconds(0.7);
  EXPECT_FALSE(Recorded("Tutorial_03"));
  engine::Destroy(&other);
  RunFrames(1);

  // Opened at once: refused until the permission, finished at the watch's first tick after it.
  TutorialScript& early = Step("Tutorial_04", TutorialEndCondition::CheckUI, "MessageUI");
  OpenScreen("MessageUI(Clone)");
  // 0.45 seconds lie just before the half second a step must stay up; the further 0.15 take it to
  // 0.6, past the limit and the next tick of the watch.
  RunSeconds(0.45);
  EXPECT_TRUE(Shown(early));
  EXPECT_FALSE(Recorded("Tutorial_04"));
  RunSeconds(0.15);
  EXPECT_TRUE(Recorded("Tutorial_04"));
  EXPECT_TRUE(RecordedInStore("Tutorial_04"));
  EXPECT_FALSE(Shown(early));
  // The first step sees it too now.
  EXPECT_TRUE(Recorded("Tutorial_03"));
}

TEST_F(TutorialScriptTest, AScreenStepLeftWhileShowingCountsAsDoneEvenWithItsScene) {
  TutorialScript& step = Step("Tutorial_02", TutorialEndCondition::CheckUI, "EquipPotionUI");
  RunFrames(1);
  ASSERT_TRUE(Shown(step));
  // Destroying a showing screen step records its code although the screen it waited for never
  // opened.
  engine::Destroy(&step.GetGameObject());
  RunFrames(1);
  EXPECT_TRUE(Recorded("Tutorial_02"));
  EXPECT_TRUE(RecordedInStore("Tutorial_02"));
  EXPECT_FALSE(TutorialScript::_On);

  // With the scene: the record owner goes first, so the code goes into the stored record.
  Step("Tutorial_03", TutorialEndCondition::CheckUI, "MessageUI");
  RunFrames(1);
  LoadSceneNow("LobbyScene");
  RunFrames(1);
  EXPECT_TRUE(RecordedInStore("Tutorial_03"));
  // The second code must be added to the stored list without dropping the one saved before the
  // scene change.
  EXPECT_TRUE(RecordedInStore("Tutorial_02"));
  EXPECT_TRUE(Recorded("Tutorial_03"));
}

TEST_F(TutorialScriptTest, AnEventStepEndsWithinATenthOfASecondOfItsCode) {
  TutorialScript& step = Step("Tutorial_05", TutorialEndCondition::EventCode, "Stage_Clear_01");
  // Runs past the first half second, so that only the interval of the event watch is measured
  // afterwards.
  RunSeconds(0.6);
  ASSERT_TRUE(Shown(step));
  qv::MyUtil::AddEventCode("Stage_Clear_01");
  RunSeconds(0.1);
  EXPECT_TRUE(Recorded("Tutorial_05"));
  EXPECT_FALSE(Shown(step));
}

TEST_F(TutorialScriptTest, AChainedStepShowsAtMostOneFrameAfterTheFirstRecords) {
  TutorialScript& first = Step("Tutorial_01", TutorialEndCondition::TouchUI);
  TutorialScript& second = Step("Tutorial_02", TutorialEndCondition::CheckUI, "MessageUI", "Tutorial_01");
  // The second step's start code is not recorded yet, so it stays hidden however many frames pass.
  RunFrames(3);
  EXPECT_TRUE(Shown(first));
  EXPECT_FALSE(Shown(second));
  PressChild(first.GetGameObject(), "UI/Here/DestroyBtn");
  RunFrames(1);
  EXPECT_TRUE(Shown(second));
  EXPECT_EQ(second._TextLabel->Text(), "[000000]" + engine::Localization::Get("TutorialEvent/Tutorial_02"));
}

TEST_F(TutorialScriptTest, CodeRecordersAddTheirCodeWithoutSaving) {
  engine::GameObject& screen = OpenScreen("Screen");
  // The object is switched off while the components are added, so that their codes are set before
  // the first activation uses them. OnTutorialCode records when the object is switched on,
  // SaveTutorialCode when it is switched off.
  screen.SetActive(false);
  auto& save = screen.AddComponent<qv::SaveTutorialCode>();
  save._SaveTutorialCode = "Tutorial_Save";
  auto& on = screen.AddComponent<qv::OnTutorialCode>();
  on._EndTutorialCode = "Tutorial_On";
  screen.SetActive(true);
  EXPECT_TRUE(Recorded("Tutorial_On"));
  EXPECT_FALSE(Recorded("Tutorial_Save"));
  screen.SetActive(false);
  EXPECT_TRUE(Recorded("Tutorial_Save"));
  // Shown again and pressed: still one of each.
  screen.SetActive(true);
  // A direct call, the third way a code is recorded; Recorded would fail if it added a second
  // entry.
  save.SaveCode();
  EXPECT_TRUE(Recorded("Tutorial_On"));
  EXPECT_TRUE(Recorded("Tutorial_Save"));
  EXPECT_FALSE(AnythingSaved());
}

}  // namespace
