/*
 * Drives the purchase list panel against a local HTTP server with canned replies and checks which
 * rows and objects show after each press. SetUp points the game server setting at that server
 * before the panel is built, so a test registers a reply, toggles the panel, waits until no
 * request is pending and reads the grid. The open and close buttons swap places, and the helpers
 * use that to tell which state the panel is in. The last test calls the parser directly, with no
 * request at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/object/Transform.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/testing/ScopedSetting.h"
#include "engine/ui/Grid.h"
#include "shops/PurchaseList.h"
#include "tests/shops/ShopFixture.h"

namespace {

using qv::PurchaseList;

// The third nick carries a colour tag, so the expected rows show that its brackets are escaped:
// "[" becomes "[[]" and "]" becomes "[]]", which makes the label print the tag as written.
constexpr const char* kThree =
    R"({"_List":[{"_Nick":"Ann","_PurchaseValue":"10"},{"_Nick":"Bo","_PurchaseValue":"20"},)"
    R"({"_Nick":"[ff0000]Cy","_PurchaseValue":"30"}]})";

class PurchaseListTest : public shopstest::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    url = std::make_unique<engine::ScopedSetting>(engine::Settings::kGameServerUrl, canned.BaseUrl());
    PurchaseList::RegisterTemplates();
    panel = &PurchaseList::Build(*uiRoot, {});
    RunFrames(1);
  }
  // Rows as "nick|value", top first.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    engine::Transform* grid = panel->_ListUI->GetTransform().Find("Grid");
    for (engine::Transform* row : engine::Grid::ActiveChildren(*grid))
      rows.push_back(LabelOf(row->GetGameObject(), "Nick") + "|" + LabelOf(row->GetGameObject(), "Value"));
    return rows;
  }
  bool ListShown() { return panel->_ListUI->ActiveSelf(); }
  bool Loading() { return panel->_Loading->ActiveSelf(); }
  // Button 1 is active while the panel is open and button 0 while it is closed, so the same call
  // opens or closes.
  void Toggle() { Press(panel->_Btn[panel->_Btn[1]->ActiveSelf() ? 1 : 0].Get()); }
  // The two extra frames run only once nothing is pending, which gives the panel time to show the
  // reply. On a timeout the result is false and they are skipped.
  bool WaitReply() {
    return RunFramesUntil([] { return engine::Http::Pending() == 0; }) && (RunFrames(2), true);
  }

  // Members are destroyed in reverse order, so the setting goes before the server whose address it
  // holds.
  engine::HttpTestServer canned;
  std::unique_ptr<engine::ScopedSetting> url;
  PurchaseList* panel = nullptr;
};

TEST_F(PurchaseListTest, EveryOpeningFetchesAndListsTheLastSupporterFirstAsWritten) {
  canned.Reply("/QV/TXT/PurchaseList.txt", 200, kThree);
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Toggle();
    EXPECT_TRUE(Loading());
    EXPECT_FALSE(panel->_Btn[0]->ActiveSelf());
    EXPECT_TRUE(panel->_Btn[1]->ActiveSelf());
    ASSERT_TRUE(WaitReply());
    EXPECT_TRUE(ListShown());
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[[]ff0000[]]Cy|$ 30", "Bo|$ 20", "Ann|$ 10"}));
    Toggle();
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(panel->_Btn[0]->ActiveSelf());
    EXPECT_FALSE(panel->_Btn[1]->ActiveSelf());
  }
  // Two openings and two requests: the second opening did not reuse the first list.
  EXPECT_EQ(canned.Requests().size(), 2u);
}

TEST_F(PurchaseListTest, AFailedOrGarbledReplyShowsTheLastListAndAnEmptyFileShowsNothing) {
  canned.Reply("/QV/TXT/PurchaseList.txt", 200, kThree);
  Toggle();
  ASSERT_TRUE(WaitReply());
  // The panel is closed again with three rows loaded, which are the rows the failing replies below
  // must fall back on.
  Toggle();

  struct Case {
    const char* name;
    int status;
    const char* body;
    bool shown;
  };
  const Case cases[] = {
      {"server error", 500, "oops", true},
      {"not JSON", 200, "<html>", true},
      {"wrong form", 200, R"({"_List":[1,2]})", true},
      {"no list", 200, R"([])", true},
      {"empty", 200, "  \n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canned.Reply("/QV/TXT/PurchaseList.txt", c.status, c.body);
    Toggle();
    ASSERT_TRUE(WaitReply());
    EXPECT_EQ(ListShown(), c.shown);
    EXPECT_FALSE(Loading());
    if (c.shown) {
      ASSERT_EQ(Rows().size(), 3u);
      EXPECT_EQ(Rows().front(), "[[]ff0000[]]Cy|$ 30");
    }
    // After the empty reply the panel has already closed itself, and another press would open it
    // again. Either way the next case starts from a closed panel.
    if (c.shown) Toggle();
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(panel->_Btn[0]->ActiveSelf());
  }
  EXPECT_TRUE(Logs().Contains("the last list stays"));
}

TEST_F(PurchaseListTest, ClosingWhileTheRequestIsPendingShowsNothing) {
  engine::TestReply slow;
  slow.body = kThree;
  slow.delay = std::chrono::milliseconds(300);
  canned.Reply("/QV/TXT/PurchaseList.txt", slow);
  Toggle();
  // Closing must wait until the server has the request, otherwise the test could pass without a
  // reply ever being on its way.
  ASSERT_TRUE(canned.WaitForRequests(1, std::chrono::seconds(2)));
  Toggle();
  EXPECT_FALSE(Loading());
  ASSERT_TRUE(WaitReply());
  EXPECT_FALSE(ListShown());
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(panel->_Btn[0]->ActiveSelf());
}

TEST_F(PurchaseListTest, ParseKeepsMissingTextsEmptyAndRefusesOtherForms) {
  std::string error;
  const auto read = PurchaseList::Parse(R"({"_List":[{"_Nick":"A"},{"_PurchaseValue":"5","x":1}]})", error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->_List.size(), 2u);
  EXPECT_EQ(read->_List[0]._PurchaseValue, "");
  EXPECT_EQ(read->_List[1]._Nick, "");
  // In order: a number where a text belongs, an object where the list belongs, two valid JSON
  // values of the wrong kind, and JSON that is cut short.
  for (const char* bad : {R"({"_List":[{"_Nick":5}]})", R"({"_List":{}})", "null", "[1]", "{"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(PurchaseList::Parse(bad, error));
  }
}

}  // namespace
