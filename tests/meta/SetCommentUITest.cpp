/*
 * Fills in the comment dialog, presses its Done button and checks which alert appears and whether
 * the dialog closes. Each case builds its own dialog, because an accepted one removes itself.
 * Nothing may be saved by any of the cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/InputField.h"
#include "meta/SetCommentUI.h"
#include "tests/meta/CommunityFixture.h"

namespace {

using qv::SetCommentUI;

class SetCommentUITest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    SetCommentUI::RegisterTemplates();
  }
};

TEST_F(SetCommentUITest, BothCommentsAreCheckedInTurnAndAnUntouchedOneIsSkipped) {
  struct Case {
    const char* lobby;  // empty: untouched
    const char* skill;
    const char* alert;
    bool closes;
  };
  // Fourteen characters pass in Latin and in Hangul alike, so length is counted in characters and
  // not bytes; fifteen are refused. In the fifth row both entries are bad, and Err_15 shows that
  // the lobby comment is judged first.
  const Case cases[] = {
      {"", "", "CommentSet_01", true},
      {"abcdefghijklmn", "가나다라마바사아자차카타파하", "CommentSet_01", true},
      {"abcdefghijklmno", "", "CommentErr_01", false},
      {"", "it's mine", "Err_15", false},
      {"a@b", "abcdefghijklmnop", "Err_15", false},
      {"hello", "x(y)", "Err_15", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lobby) + " / " + c.skill);
    engine::Ref<engine::GameObject> dialog =
        engine::Instantiate(std::string(SetCommentUI::kPath), uiRoot.Get());
    ASSERT_TRUE(dialog);
    RunFrames(1);
    SetCommentUI& comments = *dialog->GetComponent<SetCommentUI>();
    if (*c.lobby) comments._LobbyCommentLabel->SetValue(c.lobby);
    if (*c.skill) comments._SkillCommentLabel->SetValue(c.skill);
    PressChild(*dialog, "DoneBtn");
    EXPECT_EQ(Alerts(), TextsOf({c.alert}));
    EXPECT_EQ(!dialog, c.closes);
    CloseAlerts();
    if (dialog) engine::Destroy(dialog.Get());
    RunFrames(1);
  }
  // Nothing of it reaches the record.
  EXPECT_FALSE(AnythingSaved());
}

}  // namespace
