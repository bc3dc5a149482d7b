/*
 * Takes a nickname through its two steps: local cleaning and checking, which offers the name in a
 * confirmation pane, and then the server's answer, which decides whether it is stored. The fixture
 * opens one dialog per test and the table rows reuse it, so each row clears the entry and closes
 * the pane or alert it caused. Only a confirmed and accepted name reaches the record and the saved
 * copy, and only then does the dialog go.
 */
#include <gtest/gtest.h>

#include <string>

#include <chrono>

#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/platform/NetworkClock.h"
#include "engine/storage/Settings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "meta/SetNickUI.h"
#include "tests/meta/CommunityFixture.h"

namespace {

using engine::GameObject;
using qv::SetNickUI;

class SetNickUITest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    SetNickUI::RegisterTemplates();
    dialog_ = engine::Instantiate(std::string(SetNickUI::kPath), uiRoot.Get());
    ASSERT_TRUE(dialog_);
    RunFrames(1);
  }
  // Looks the component up through the Ref on each call, so it must not be used once the dialog
  // has been removed.
  SetNickUI& Dialog() { return *dialog_->GetComponent<SetNickUI>(); }
  bool CheckShown() { return Dialog()._CheckUI->ActiveSelf(); }
  // Reads the name as the confirmation pane shows it, after cleaning, which may differ from what
  // was typed.
  std::string Offered() {
    return Dialog()
        ._CheckUI->GetTransform()
        .Find("UI/Nick")
        ->GetGameObject()
        .GetComponent<engine::Label>()
        ->Text();
  }
  // Types the name (nothing at all for an untouched entry) and presses Done.
  void TypeAndDone(const std::string& typed) {
    if (!typed.empty()) Dialog()._NickLabel->SetValue(typed);
    PressChild(*dialog_, "DoneBtn");
  }
  void Confirm() { PressChild(*dialog_, "CheckUI/OkBtn"); }

  engine::Ref<GameObject> dialog_;
};

TEST_F(SetNickUITest, TypedNamesAreCleanedAndCheckedBeforeTheyAreOffered) {
  struct Case {
    const char* typed;
    const char* offered;  // empty: refused with the alert
    const char* alert;
  };
  // Cleaning drops the space and the exclamation mark, so "!!!" ends up empty and is refused. The
  // reserved word is found anywhere in the name but only in lower case: "xadminx" fails and
  // "aDmin" passes. Nine characters fit, in Hangul too, and ten do not.
  const Case cases[] = {
      {"abc 가나!", "abc가나", ""},
      {"xadminx", "", "NoNick_01"},
      {"aDmin", "aDmin", ""},
      {"나운영자", "", "NoNick_01"},
      {"abcdefghi", "abcdefghi", ""},
      {"가나다라마바사아자", "가나다라마바사아자", ""},
      {"abcdefghij", "", "Err_14"},
      {"!!!", "", "NoNick_01"},
      {"a", "", "NoNick_01"},
      // The untouched entry: its placeholder is never a name.
      {"", "", "NoNick_01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Clears the text of the previous row; TypeAndDone types nothing for an empty name, which
    // would leave the old one in place.
    Dialog()._NickLabel->SetValue("");
    TypeAndDone(c.typed);
    if (*c.offered != '\0') {
      EXPECT_TRUE(Alerts().empty());
      ASSERT_TRUE(CheckShown());
      EXPECT_EQ(Offered(), c.offered);
      PressChild(*dialog_, "CheckUI/CancelBtn");
      EXPECT_FALSE(CheckShown());
    } else {
      EXPECT_EQ(Alerts(), TextsOf({c.alert}));
      EXPECT_FALSE(CheckShown());
      CloseAlerts();
    }
  }
  EXPECT_FALSE(AnythingSaved());
}

TEST_F(SetNickUITest, TheServerDecidesWhetherTheConfirmedNameIsStored) {
  const std::string country = qv::MyUtil::GetCountryCode();
  // Registers "Taken" for another player in the same country, so that the first row, "taken",
  // collides with it although the case differs.
  ASSERT_EQ(server_
                .Post("/QV/Set_LobbyPlayer_01.php", {{"countryCode", country},
                                                     {"nick", "Taken"},
                                                     {"playTime", "5"},
                                                     {"uniqueID", "other"},
                                                     {"uniquePoint", "10"},
                                                     {"playerData", "TkVXQg=="},
                                                     {"ver", "1.0.0"},
                                                     {"cash", "0"}})
                .body,
            "OK");
  struct Case {
    const char* typed;
    bool serverUp;
    const char* alert;  // empty: stored
  };
  const Case cases[] = {
      {"taken", true, "No_Nick_01"},
      {"Newbie", false, "No_Nick_02"},
      {"Newbie", true, ""},
  };
  // The order matters: the same name first fails for want of a server and then succeeds in the
  // same dialog, which shows that a failed try blocks nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    engine::Settings::Set(engine::Settings::kGameServerUrl,
                          c.serverUp ? server_.BaseUrl() : std::string("http://127.0.0.1:1"));
    Dialog()._NickLabel->SetValue("");
    TypeAndDone(c.typed);
    ASSERT_TRUE(CheckShown());
    Confirm();
    if (*c.alert != '\0') {
      // The answer arrives over several frames, so the test waits for its effect instead of
      // counting frames.
      ASSERT_TRUE(RunFramesUntil([&] { return !Alerts().empty(); }));
      EXPECT_EQ(Alerts(), TextsOf({c.alert}));
      // The dialog stays for another try, uncovered; nothing is named or saved.
      ASSERT_TRUE(dialog_);
      EXPECT_FALSE(Dialog()._Loading->ActiveSelf());
      EXPECT_TRUE(Record()._Nick.empty());
      EXPECT_FALSE(AnythingSaved());
      CloseAlerts();
      PressChild(*dialog_, "CheckUI/CancelBtn");
    } else {
      ASSERT_TRUE(RunFramesUntil([&] { return !dialog_; }));
      EXPECT_TRUE(Alerts().empty());
      EXPECT_EQ(Record()._Nick, "Newbie");
      EXPECT_EQ(Saved()._Nick, "Newbie");
    }
  }
}

TEST_F(SetNickUITest, TheDailyCheckRunsAsSoonAsTheNameIsSet) {
  using namespace std::chrono;
  // The clock is set before MyServerTime is created, so that it starts on December 27. The
  // record's start date is a week older, which makes the daily reset due.
  engine::NetworkClock::Set(sys_days{year(2026) / month(12) / day(27)} + hours(12));
  qv::MyServerTime::RegisterTemplates();
  ASSERT_TRUE(engine::Instantiate(std::string(qv::MyServerTime::kTemplatePath)));
  RunFrames(1);
  ASSERT_TRUE(qv::MyServerTime::Instance);
  Record()._StartTime = "12/20/2026";
  TypeAndDone("Newbie");
  Confirm();
  ASSERT_TRUE(RunFramesUntil([&] { return !dialog_; }));
  // The dialog's last frame ends with its removal, and the day's reset with it.
  RunFrames(1);
  EXPECT_EQ(Record()._Nick, "Newbie");
  // Compares only the beginning of the text, because a time of day may follow the date.
  EXPECT_EQ(Record()._StartTime.rfind("12/27/2026", 0), 0u) << Record()._StartTime;
  EXPECT_EQ(Saved()._Nick, "Newbie");
}

}  // namespace
