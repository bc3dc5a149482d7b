/*
 * Checks the weighted random draw, first with made-up lists and then with the real data tables.
 * MyGachaSystem turns each weight into a number of tickets, about a hundred per unit and at least
 * one, and draws from them. The tests compare how often each code comes up with its share of the
 * tickets. RunMyGacha is tested on pools looked up by name, which needs the tables loaded and
 * woken first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/testing/EngineTest.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace {

using qv::MyUtil;
using qv::SimpleScript;

// A code that was never drawn has no entry here. Callers that index the map with such a code get
// 0, and the lookup inserts it.
std::map<std::string, int> Tally(const std::vector<std::string>& drawn) {
  std::map<std::string, int> counts;
  for (const std::string& code : drawn) ++counts[code];
  return counts;
}

class WeightedDrawTest : public engine::EngineTest {};

TEST_F(WeightedDrawTest, DrawsFollowTheTickets) {
  struct Case {
    std::vector<float> weights;
    std::vector<double> shares;  // tickets / all tickets
    double tolerance;
  };
  const Case cases[] = {
      {{70, 20, 10}, {0.7, 0.2, 0.1}, 0.015},
      // 0.5 rounds to 0 (raised to 1 ticket), 1.5 to 2, 2.5 to 2.
      {{0.005f, 0.015f, 0.025f}, {0.2, 0.4, 0.4}, 0.015},
      // Weights need not add up to 100; 0 and below still hold a ticket.
      {{12.5f, 0.004f, -3.0f}, {1250.0 / 1252, 1.0 / 1252, 1.0 / 1252}, 0.005},
  };
  const std::vector<std::string> codes{"A", "B", "C"};
  for (const Case& c : cases) {
    // With 20000 draws, a share of 0.4 has a standard deviation of about 0.0035. The tolerance of
    // 0.015 is more than four times that, so chance alone rarely fails the test.
    constexpr int kDraws = 20000;
    const std::vector<std::string> drawn = SimpleScript::MyGachaSystem(codes, c.weights, kDraws);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(kDraws));
    std::map<std::string, int> counts = Tally(drawn);
    for (size_t i = 0; i < codes.size(); ++i)
      EXPECT_NEAR(counts[codes[i]] / static_cast<double>(kDraws), c.shares[i], c.tolerance)
          << codes[i] << " of weights " << c.weights[0] << ", " << c.weights[1] << ", " << c.weights[2];
  }
}

// Each weight of 50 gives 5000 tickets and the zero weight gives 1, so 300000 draws over 10001
// tickets should hit it about 30 times.
TEST_F(WeightedDrawTest, AZeroWeightKeepsOneTicketOfTenThousandAndOne) {
  const std::vector<std::string> drawn = SimpleScript::MyGachaSystem({"A", "Zero", "B"}, {50, 0, 50}, 300000);
  const int zero = Tally(drawn)["Zero"];
  EXPECT_GT(zero, 5);  // about 30
  EXPECT_LT(zero, 70);
}

TEST_F(WeightedDrawTest, CountsAndBadLists) {
  EXPECT_EQ(SimpleScript::MyGachaSystem({"Only"}, {0.3f}, 3),
            (std::vector<std::string>{"Only", "Only", "Only"}));
  // A count of zero or less is a normal request for nothing. It returns an empty list and logs no
  // error, unlike the bad lists further down.
  EXPECT_TRUE(SimpleScript::MyGachaSystem({"A", "B"}, {1, 2}, 0).empty());
  EXPECT_TRUE(SimpleScript::MyGachaSystem({"A", "B"}, {1, 2}, -4).empty());
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty());

  EXPECT_TRUE(SimpleScript::MyGachaSystem({"A", "B"}, {1}, 1).empty());
  EXPECT_EQ(Logs().Count("가차 리스트와, 확률 리스트의 갯수가 같지 않습니다."), 1);
  EXPECT_TRUE(SimpleScript::MyGachaSystem({}, {}, 1).empty());
  EXPECT_EQ(Logs().Count("the pool has no entries"), 1);
  // Content weights that would need a pool of a billion tickets draw nothing instead.
  EXPECT_TRUE(SimpleScript::MyGachaSystem({"A", "B"}, {1e7f, 1}, 1).empty());
  EXPECT_EQ(Logs().Count("tickets, more than"), 1);
}

class ShippedPoolTest : public engine::EngineTest {
 protected:
  // The tables come from the folder named by QV_DATA_DIR. If it is unset or loading fails, the
  // fatal assertion here keeps the test body from running.
  void SetUp() override {
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
  }
};

TEST_F(ShippedPoolTest, TheAdvertisementBoxDrawsOnlyItsFirstThreeEntries) {
  const std::vector<std::string> entries = MyUtil::GetGachaItemCodeList("UnityAdsBox_01");
  ASSERT_EQ(entries.size(), 3u);
  std::map<std::string, int> counts;
  for (int i = 0; i < 40; ++i)
    for (const std::string& code : MyUtil::RunMyGacha("UnityAdsBox_01", 25)) ++counts[code];
  // The size is checked before the loop below, because indexing with counts[entry] would add
  // entries that were never drawn.
  EXPECT_EQ(counts.size(), 3u);
  for (const std::string& entry : entries) EXPECT_GT(counts[entry], 0) << entry;
  // Entries after the gap (0005 on) never come.
  EXPECT_EQ(counts.count("Item_000510(1)"), 0u);
  // The pool's end is its normal end: no error line.
  EXPECT_EQ(Logs().Count("is not a member of the rowIds enumeration."), 0);
}

TEST_F(ShippedPoolTest, APoolWithoutEntriesDrawsNothingWithALogLine) {
  EXPECT_TRUE(MyUtil::RunMyGacha("NoSuchPool_01", 1).empty());
  EXPECT_EQ(Logs().Count("RunMyGacha: the pool \"NoSuchPool_01\" has no entries"), 1);
  // The drawn code is random, so the test can only check that it belongs to the pool.
  const std::vector<std::string> one = MyUtil::RunMyGacha("Gacha_01", 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(SimpleScript::FindList(MyUtil::GetGachaItemCodeList("Gacha_01"), one[0]));
}

}  // namespace
