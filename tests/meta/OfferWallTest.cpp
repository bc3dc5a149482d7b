/*
 * Runs the offer wall against a local HTTP server owned by the fixture. The server's address is
 * put into the settings before a wall opens, so the wall's requests arrive there and can be read
 * back with their query fields. A list reply becomes slots, and pressing a slot opens a store
 * link, read back from Device, and sends a report. Replies arrive while frames run, so the tests
 * wait for a visible result or a request count before they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunityFixture.h"
#include "core/SimpleScript.h"
#include "engine/platform/Device.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/OfferWall.h"

namespace {

// The offer wall against a stand-in of the outside service.
class OfferWallTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    qv::CPI::RegisterTemplates();
    engine::Settings::Set(engine::Settings::kOfferWallUrl, service_.BaseUrl());
    // The wall sends this id as the User field of both its list request and its install report.
    Record()._UniqueId = "player-7";
  }
  qv::CPI& Open() {
    engine::GameObject* wall = qv::SimpleScript::MakeObjectWithParent(qv::CPI::kPath, uiRoot.Get());
    EXPECT_NE(wall, nullptr);
    return *wall->GetComponent<qv::CPI>();
  }
  // Gives the first value under the key. The marker keeps a missing field apart from one that is
  // present but empty.
  static std::string Field(const engine::FormFields& fields, const std::string& key) {
    for (const auto& [k, v] : fields)
      if (k == key) return v;
    return "<none>";
  }
  engine::HttpTestServer service_;
};

TEST_F(OfferWallTest, ListsTheOffersInTheServicesOrderWithoutTheClosedOnes) {
  // The entry with Result 0 is the closed one; 1 and 2 both stay in the list.
  service_.Reply(
      "/GetList.php", 200,
      R"({"list":[{"AppName":"Farm Fun","Package":"com.a.farm","Icon":"http://x/farm.png","Featured":"1","Result":1},)"
      R"({"AppName":"Closed","Package":"com.a.closed","Icon":"","Featured":"0","Result":0},)"
      R"({"AppName":"Racer","Package":"com.a.race","Icon":"http://x/race.png","Featured":"0","Result":2}]})");
  qv::CPI& wall = Open();
  // Waits for both signs, the loading mark gone and two slots present, because either alone could
  // be seen halfway through.
  ASSERT_TRUE(RunFramesUntil(
      [&] { return !wall._Loading->ActiveSelf() && wall._List->GetTransform().ChildCount() == 2; },
      std::chrono::milliseconds(10000)));
  std::vector<std::string> names;
  // Title, link and icon are joined so that one comparison checks all three along with the order.
  // The link is the store prefix followed by the offer's Package.
  for (qv::CPI_Slot* slot : wall._List->GetGameObject().GetComponentsInChildren<qv::CPI_Slot>())
    names.push_back(slot->_TitleLabel->Text() + " " + slot->DownloadURL + " " +
                    slot->DownloadTex->SpriteName());
  EXPECT_EQ(names, (std::vector<std::string>{"Farm Fun market://details?id=com.a.farm http://x/farm.png",
                                             "Racer market://details?id=com.a.race http://x/race.png"}));
  const engine::RecordedRequest asked = service_.Requests().front();
  EXPECT_EQ(Field(asked.query, "Type"), "GetList_V2");
  EXPECT_EQ(Field(asked.query, "User"), "player-7");
  EXPECT_EQ(Field(asked.query, "MyPackage"), engine::Settings::StorePackageId());

  // A second wall does not take the first one's place.
  qv::CPI& second = Open();
  // These frames give the second wall the chance to start and claim the shared instance.
  RunFrames(2);
  EXPECT_EQ(qv::CPI::Instance(), &wall);
  engine::Destroy(&second.GetGameObject());

  // Installing opens the store and reports the install.
  wall._List->GetGameObject().GetComponentInChildren<qv::CPI_Slot>()->DownLoadGame();
  const auto& opened = engine::Device::OpenedUrls();
  EXPECT_EQ(opened.back(), "market://details?id=com.a.farm");
  // Three requests are due: one list for each of the two walls, then the report.
  ASSERT_TRUE(service_.WaitForRequests(3, std::chrono::milliseconds(5000)));
  const std::vector<engine::RecordedRequest> all = service_.Requests();
  // The report is found by its Type, so the test does not depend on the order of arrival.
  const auto report = std::find_if(all.begin(), all.end(), [](const engine::RecordedRequest& r) {
    return Field(r.query, "Type") == "SetPoint";
  });
  ASSERT_NE(report, all.end());
  EXPECT_EQ(Field(report->query, "Package"), "com.a.farm");
  EXPECT_EQ(Field(report->query, "User"), "player-7");
}

TEST_F(OfferWallTest, AFailedOrBrokenListShowsNothingAndKeepsTheLoadingMark) {
  // The cases are a server error, a text that is no JSON, and valid JSON that is an array where an
  // object with a list is expected.
  for (const auto& [status, body] :
       std::vector<std::pair<int, std::string>>{{500, ""}, {200, "not json"}, {200, "[]"}}) {
    service_.Reply("/GetList.php", status, body);
    qv::CPI& wall = Open();
    ASSERT_TRUE(
        RunFramesUntil([&] { return service_.Requests().size() >= 1; }, std::chrono::milliseconds(5000)));
    // A failure leaves no visible sign to wait for, so the reply simply gets half a second to be
    // handled.
    RunSeconds(0.5);
    EXPECT_TRUE(wall._Loading->ActiveSelf()) << body;
    EXPECT_EQ(wall._List->GetTransform().ChildCount(), 0) << body;
    engine::Destroy(&wall.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(OfferWallTest, AStoreLinkOpensExactlyItsOwnPackage) {
  qv::CPI& wall = Open();
  std::vector<std::string> links;
  for (qv::VARNOKListSlot* slot : wall.GetGameObject().GetComponentsInChildren<qv::VARNOKListSlot>()) {
    slot->TouchOpenURL();
    // The newest link is read straight after each press, which ties it to its slot.
    links.push_back(engine::Device::OpenedUrls().back());
  }
  EXPECT_EQ(links, (std::vector<std::string>{"market://details?id=com.qv.tower",
                                             "market://details?id=com.qv.farm"}));
  // A slot that was given no package opens the bare prefix and does not borrow the package of
  // another slot.
  qv::VARNOKListSlot& empty = wall.GetGameObject().AddComponent<qv::VARNOKListSlot>();
  empty.TouchOpenURL();
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "market://details?id=");
}

}  // namespace
