/*
 * Drives the confirmation dialog through button presses and direct Touch calls, and checks which
 * handlers run and when they are dropped. Handlers go into the static DoneMethod after a dialog is
 * opened, so the tests open first and add second, and what is added belongs to the dialog opened
 * last. The lambdas append to one shared log, which shows both which handlers ran and in what
 * order. A frame has to run after a press before the tests look at what the scene still holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertFixture.h"
#include "core/SimpleScript.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using engine::GameObject;
using qv::SystemAlertUI;

namespace {

class SystemAlertUITest : public coretest::AlertTest {
 protected:
  // As every caller opens a confirmation.
  SystemAlertUI& Open(const std::string& question) {
    GameObject* made = qv::SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, qv::MyUtil::GetMainUI());
    EXPECT_NE(made, nullptr);
    auto* dialog = made->GetComponent<SystemAlertUI>();
    dialog->SetSystemAlert(qv::MyUtil::GetLocalizeTextWithKey("System Massage"), question);
    return *dialog;
  }
  std::vector<std::string> calls;
};

TEST_F(SystemAlertUITest, DoneRunsTheConfirmationsInOrderCancelOnlyCloses) {
  SystemAlertUI& dialog = Open("Buy?");
  EXPECT_EQ(dialog._Title->Text(), "시스템 메시지");
  EXPECT_EQ(dialog._Text->Text(), "Buy?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("pay"); });
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("save"); });
  ASSERT_TRUE(engine::Input::PressObject(*GameObject::Find("UI Root/SystemAlert_UI(Clone)/Done")));
  dialog.TouchDone();  // a second press in the same frame
  RunFrames(1);
  // Two entries after two presses: had the second press run the handlers again, the log would hold
  // pay and save twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"pay", "save"}));
  EXPECT_EQ(GameObject::Find("UI Root/SystemAlert_UI(Clone)"), nullptr);
  EXPECT_TRUE(SystemAlertUI::DoneMethod.Empty());

  Open("Sell?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("sell"); });
  ASSERT_TRUE(engine::Input::PressObject(*GameObject::Find("UI Root/SystemAlert_UI(Clone)/Cancle")));
  RunFrames(1);
  // Still the 2 entries of the first dialog, so cancelling dropped "sell" without running it. The
  // empty DoneMethod below shows that it cannot run with a later dialog either.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(GameObject::Find("UI Root/SystemAlert_UI(Clone)"), nullptr);
  EXPECT_TRUE(SystemAlertUI::DoneMethod.Empty());
}

TEST_F(SystemAlertUITest, TwoOpenDialogsEachConfirmOnlyTheirOwnOperation) {
  SystemAlertUI& first = Open("Buy the sword?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("sword"); });
  SystemAlertUI& second = Open("Buy the shield?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("shield"); });

  // The older dialog is confirmed while the newer one is open. It must run "sword" although
  // "shield" was added last to the same static DoneMethod.
  first.TouchDone();
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"sword"}));
  second.TouchDone();
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"sword", "shield"}));

  // And the other way round: the older one confirmed last.
  SystemAlertUI& older = Open("A?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("A"); });
  SystemAlertUI& newer = Open("B?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("B"); });
  newer.TouchCancle();
  RunFrames(1);
  older.TouchDone();
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"sword", "shield", "A"}));
}

TEST_F(SystemAlertUITest, AConfirmationThatOpensTheNextDialogKeepsTheNextOnesHandler) {
  Open("Enter the raid?");
  SystemAlertUI::DoneMethod.Add([this] {
    calls.push_back("enter");
    Open("Use a key?");
    SystemAlertUI::DoneMethod.Add([this] { calls.push_back("key"); });
  });
  // The handler opens another dialog while this call is still running. Whatever the finished
  // dialog clears on closing must leave out the "key" handler, or the second confirmation below
  // would do nothing.
  GameObject::Find("UI Root/SystemAlert_UI(Clone)")->GetComponent<SystemAlertUI>()->TouchDone();
  RunFrames(1);
  GameObject* next = GameObject::Find("UI Root/SystemAlert_UI(Clone)");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetComponent<SystemAlertUI>()->_Text->Text(), "Use a key?");
  next->GetComponent<SystemAlertUI>()->TouchDone();
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "key"}));
  EXPECT_TRUE(SystemAlertUI::DoneMethod.Empty());
}

TEST_F(SystemAlertUITest, ASceneChangeTakesTheDialogAndItsHandlers) {
  engine::SceneManager::Register("LobbyScene", [](engine::Scene&) {});
  Open("Leave?");
  SystemAlertUI::DoneMethod.Add([this] { calls.push_back("stale"); });
  LoadSceneNow("LobbyScene");
  EXPECT_TRUE(SystemAlertUI::DoneMethod.Empty());
  EXPECT_TRUE(SystemAlertUI::CancleMethod.Empty());
}

}  // namespace
