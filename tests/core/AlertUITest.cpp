/*
 * Opens alerts through MyUtil under the fixture's one UI root and checks which are shown, dropped,
 * replaced or closed, with which text, frame and sound. A case makes its calls, then reads the
 * outcome from the object tree through OpenAlerts, from the captured log and from the audio
 * counters. An alert of the box kind holds the screen until it is closed, while an AutoHide note
 * gives way to a newer note and runs out by itself. The last case uses the same root for the block
 * screen and the loading overlay.
 */
#include <gtest/gtest.h>

#include "AlertFixture.h"
#include "core/SimpleScript.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

using engine::Audio;
using engine::GameObject;
using qv::AlertType;
using qv::AlertUI;
using qv::MyUtil;

namespace {

class AlertUITest : public coretest::AlertTest {};

TEST_F(AlertUITest, WhileABoxIsOpenNewAlertsAreDroppedButStillSound) {
  MyUtil::ShowAlertWithLocalizeKey("TEST_First");
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "TEST_Second");
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "TEST_Note");
  // Three calls with one box shown leave two drops in the log. Each type still starts its own clip
  // once, so the sound must not depend on the alert being shown.
  EXPECT_EQ(Logs().Count(AlertUI::kDroppedLog), 2);
  EXPECT_EQ(Audio::StartCount("Alert_01"), 1);
  EXPECT_EQ(Audio::StartCount("Err_01"), 1);
  EXPECT_EQ(Audio::StartCount("Touch_01"), 1);
  RunFrames(1);

  ASSERT_EQ(OpenAlerts().size(), 1u);
  AlertUI& box = *OpenAlerts()[0];
  EXPECT_EQ(TextOf(box), "First");
  EXPECT_TRUE(box._Window[0]->ActiveSelf());
  EXPECT_FALSE(box._Window[1]->ActiveSelf());
  // Counting the root's children also catches a dropped alert that left an inactive object behind,
  // which OpenAlerts could miss.
  EXPECT_EQ(Root().GetTransform().ChildCount(), 2);  // the camera and the box

  // The OK button closes it; then the next alert shows, in the red frame.
  ASSERT_TRUE(engine::Input::PressObject(*GameObject::Find("UI Root/Alert_UI(Clone)/OK")));
  RunFrames(1);
  EXPECT_TRUE(OpenAlerts().empty());
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "TEST_Again");
  // No frame runs between the call and this check, so an alert has to be in the tree when the call
  // returns.
  ASSERT_EQ(OpenAlerts().size(), 1u);
  EXPECT_TRUE(OpenAlerts()[0]->_Window[1]->ActiveSelf());
  EXPECT_FALSE(OpenAlerts()[0]->_Window[0]->ActiveSelf());
}

TEST_F(AlertUITest, ANewNoteReplacesTheOldAndFadesAwayByItself) {
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "TEST_Old");
  RunFrames(1);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "TEST_New");
  RunFrames(1);
  ASSERT_EQ(OpenAlerts().size(), 1u);
  EXPECT_EQ(OpenAlerts()[0]->GetGameObject().Name(), "AutoHide_Alert");
  EXPECT_EQ(TextOf(*OpenAlerts()[0]), "New");
  // The old note was replaced and the new one was not turned away, so nothing may be logged as
  // dropped.
  EXPECT_EQ(Logs().Count(AlertUI::kDroppedLog), 0);

  // The extra 0.1 s keeps the check clear of the exact frame on which the fade ends.
  RunSeconds(AlertUI::kNoteSeconds + AlertUI::kNoteFadeSeconds + 0.1);
  EXPECT_TRUE(OpenAlerts().empty());
}

TEST_F(AlertUITest, AnOpenNoteBlocksNothingAndHidesNoOpenBox) {
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "TEST_Note");
  MyUtil::ShowAlertWithLocalizeKey("TEST_Box");
  RunFrames(1);
  EXPECT_EQ(OpenAlerts().size(), 2u);
  // The note comes first under the root; the open box still turns a second box away.
  MyUtil::ShowAlertWithLocalizeKey("TEST_Box2");
  RunFrames(1);
  EXPECT_EQ(OpenAlerts().size(), 2u);
  // One drop, for the second box: the search for an open box must look past the note, which is the
  // first alert it meets.
  EXPECT_EQ(Logs().Count(AlertUI::kDroppedLog), 1);
}

TEST_F(AlertUITest, MessagesByKeyTestMarkAndValue) {
  struct Case {
    AlertType type;
    const char* key;
    const char* value;  // null: the two-argument form
    std::string shown;
  };
  // In the two-argument form each TEST_ mark is stripped, giving "Hello World", and an unknown key
  // shows an empty text. In the form with a value an unknown key is named in the message, and a
  // TEST_ key counts as unknown too.
  const Case cases[] = {
      {AlertType::Normal, "AlertUI_OK", nullptr, "확인"},
      {AlertType::Normal, "TEST_Hello TEST_World", nullptr, "Hello World"},
      {AlertType::Normal, "Nothing_99", nullptr, ""},
      {AlertType::Red, "Nothing_99", "5", "Nothing_99: 번역 키가 없습니다."},
      {AlertType::Red, "TEST_Raw", "5", "TEST_Raw: 번역 키가 없습니다."},
  };
  for (const Case& c : cases) {
    if (c.value) MyUtil::ShowAlertWithLocalizeKey(c.type, c.key, c.value);
    else MyUtil::ShowAlertWithLocalizeKey(c.type, c.key);
    ASSERT_EQ(OpenAlerts().size(), 1u) << c.key;
    EXPECT_EQ(TextOf(*OpenAlerts()[0]), c.shown) << c.key;
    // Closing frees the screen for the next case, whose alert would otherwise be dropped. As no
    // frame runs in between, the closed box must leave the tree at once for the count of one to
    // hold.
    OpenAlerts()[0]->TouchClose();
  }
}

TEST_F(AlertUITest, SilentWithoutAudioManagerAndLoggedWithoutRoot) {
  engine::Destroy(&qv::MyAudioMgr::instance->GetGameObject());
  RunFrames(1);
  MyUtil::ShowAlertWithLocalizeKey("TEST_Quiet");
  EXPECT_EQ(OpenAlerts().size(), 1u);
  // The history covers the whole test, so this also shows that setting up the scene started no
  // sound.
  EXPECT_TRUE(Audio::History().empty());

  engine::Destroy(&Root());
  RunFrames(1);
  MyUtil::ShowAlertWithLocalizeKey("TEST_Nowhere");
  EXPECT_TRUE(Logs().Contains("no UI root in this scene; the alert \"TEST_Nowhere\" is not shown"));
  // Without a root the alert must not be made at the top of the scene either.
  EXPECT_EQ(GameObject::Find("Alert_UI(Clone)"), nullptr);
}

TEST_F(AlertUITest, BlockScreenMailsSupportAndLoadingOverlayGoesOnRequest) {
  GameObject* block = qv::SimpleScript::MakeObjectWithParent(qv::BlockUI::kPath, &Root());
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(engine::Input::PressObject(*GameObject::Find("UI Root/BlockUI(Clone)/Email")));
  RunFrames(1);
  ASSERT_EQ(engine::Device::OpenedUrls().size(), 1u);
  // rfind with position 0 can match only at the very start, so this asks whether the link begins
  // with "mailto:".
  EXPECT_EQ(engine::Device::OpenedUrls()[0].rfind("mailto:", 0), 0u);

  GameObject* first = qv::SimpleScript::MakeObjectWithParent(qv::MyLoadingUI::kAdPath, &Root());
  GameObject* second = qv::SimpleScript::MakeObjectWithParent(qv::MyLoadingUI::kAdPath, &Root());
  ASSERT_TRUE(first && second);
  // The newer overlay takes over Instance. DestroyUI then removes that one and leaves Instance
  // empty; it does not fall back to the first overlay, which stays alive.
  EXPECT_EQ(&qv::MyLoadingUI::Instance->GetGameObject(), second);
  qv::MyLoadingUI::Instance->DestroyUI();
  EXPECT_FALSE(qv::MyLoadingUI::Instance);
  EXPECT_FALSE(first->IsDestroyed());
}

}  // namespace
