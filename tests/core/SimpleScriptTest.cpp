/*
 * Exercises the SimpleScript helpers, and DateText beside them, for numbers, lists, ids, dates,
 * texts and scene objects. Tests that need engine state such as logs, clocks, preferences or
 * objects run on fixtures derived from EngineTest, while the others are plain tests. Random
 * results are checked by rules that each draw must meet, or by counting many draws against a
 * tolerance of several standard deviations. Within a test the steps often build on each other
 * through the clock, the stored entries or the log, so they cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/NetworkClock.h"
#include "engine/storage/PrefTable.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/ScopedSetting.h"
#include "engine/time/Time.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using qv::DateText;
using qv::SimpleScript;

class SimpleScriptTest : public engine::EngineTest {};

// Compares component by component with a small tolerance, since values that pass through rotations
// and parent transforms need not be exact to the last bit.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---- numbers ----

TEST(SimpleScriptNumbers, ConvertIntRoundsHalfToEvenAndSaturates) {
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int expected;
  };
  // An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, but 2.5001 is past
  // the half and gives 3. Values outside the int range stop at its ends and NaN becomes 0. The
  // last row lies just above the largest int and still has to round to it.
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-3.5, -4},
      {2.4999, 2},
      {2.5001, 3},
      {-7.0, -7},
      {1e10, std::numeric_limits<int>::max()},
      {-1e10, std::numeric_limits<int>::min()},
      {kInf, std::numeric_limits<int>::max()},
      {-kInf, std::numeric_limits<int>::min()},
      {std::nan(""), 0},
      {2147483647.4, 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(SimpleScript::ConvertInt(c.value), c.expected) << c.value;
  // Single-precision products widen first: 0.5f stays exactly a half.
  EXPECT_EQ(SimpleScript::ConvertInt(0.5f), 0);
}

TEST(SimpleScriptNumbers, PercentSlotsCountInSinglePrecision) {
  struct Case {
    float percent;
    int slots;
  };
  // The count is out of 10000 slots. 0.53f is stored slightly below 0.53, so times 100 it stays
  // just under 53 and is cut to 52; 1.05f gives 104 the same way. A positive share too small for
  // one slot, such as 0.001f, still gets 1, and 150 percent stops at 10000.
  const Case real[] = {{0.53f, 52}, {1.05f, 104},  {100.0f, 10000}, {150.0f, 10000}, {0.001f, 1},
                       {0.01f, 1},  {12.5f, 1250}, {0.0f, 0},       {-3.0f, 0}};
  for (const Case& c : real) EXPECT_EQ(SimpleScript::PercentSlots(c.percent), c.slots) << c.percent;
  EXPECT_EQ(SimpleScript::PercentSlots(std::nanf("")), 0);
  // Whole-number arguments use a scale of 100 slots, so 37 stays 37 and 150 is held at 100.
  EXPECT_EQ(SimpleScript::PercentSlots(0), 0);
  EXPECT_EQ(SimpleScript::PercentSlots(37), 37);
  EXPECT_EQ(SimpleScript::PercentSlots(150), 100);
}

TEST_F(SimpleScriptTest, WholePercentRollsAtTheEdgesAndInBetween) {
  // An off-by-one at either edge would show in roughly one roll out of a hundred, so a single roll
  // would usually miss it.
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(SimpleScript::CheckProbability(0));
    EXPECT_FALSE(SimpleScript::CheckProbability(-5));
    EXPECT_TRUE(SimpleScript::CheckProbability(100));
    EXPECT_TRUE(SimpleScript::CheckProbability(150));
  }
  int hits = 0;
  for (int i = 0; i < 4000; ++i) hits += SimpleScript::CheckProbability(25) ? 1 : 0;
  // The expected count is 4000 x 0.25 = 1000 with a standard deviation of about 27, so the
  // tolerance spans more than four of them.
  EXPECT_NEAR(hits, 1000, 120);
}

TEST_F(SimpleScriptTest, FractionalPercentRollsFromTenThousandSlots) {
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(SimpleScript::CheckProbability(0.0f));
    EXPECT_TRUE(SimpleScript::CheckProbability(100.0f));
    EXPECT_TRUE(SimpleScript::CheckProbability(250.0));
  }
  int hits = 0;
  for (int i = 0; i < 600; ++i) hits += SimpleScript::CheckProbability(40.0) ? 1 : 0;
  // The expected count is 600 x 0.4 = 240 and the standard deviation is 12, so 45 leaves room for
  // nearly four of them.
  EXPECT_NEAR(hits, 240, 45);
}

TEST_F(SimpleScriptTest, RangeTextsGiveTheirValue) {
  struct Case {
    const char* text;
    float expected;
  };
  // Plain numbers and ranges with equal ends leave nothing to chance, so exact values can be
  // compared. Spaces around the numbers are ignored, and a third part, as in 7~7~1, does no harm.
  const Case cases[] = {{"", 0},      {"0", 0},      {" 5 ", 5},      {"1~1", 1}, {"3~3", 3},
                        {"3 ~ 3", 3}, {"2.5", 2.5f}, {"1.25", 1.25f}, {"-4", -4}, {"7~7~1", 7}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SimpleScript::RangeConvertToValue(c.text), c.expected) << c.text;
  // Halves go to the even neighbour here too, matching ConvertInt: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(SimpleScript::RangeConvertToInt("2.5"), 2);
  EXPECT_EQ(SimpleScript::RangeConvertToInt("3.5"), 4);
  // None of the texts above may log an error, which makes the empty text an accepted way to write
  // zero.
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(Logs().Texts());
}

TEST_F(SimpleScriptTest, RangeTextDrawsTenthsBetweenBothEnds) {
  std::set<int> tenths;
  for (int i = 0; i < 800; ++i) {
    const float v = SimpleScript::RangeConvertToValue("1~2");
    const float scaled = v * 10.0f;
    EXPECT_NEAR(scaled, std::round(scaled), 1e-3f);
    // Converting to whole tenths lets the set count steps and not floats that differ in their last
    // bits.
    tenths.insert(static_cast<int>(std::lround(scaled)));
  }
  EXPECT_EQ(*tenths.begin(), 10);
  EXPECT_EQ(*tenths.rbegin(), 20);
  // From 1.0 to 2.0 in tenths, with both ends included, there are 11 values. With 800 draws,
  // missing one of them by chance is extremely unlikely.
  EXPECT_EQ(tenths.size(), 11u);
}

TEST_F(SimpleScriptTest, RangeTextsThatAreNotNumbersGiveZeroWithALogLine) {
  // A single space is an error, unlike the empty text, which is a quiet zero. Both overloads are
  // called for each text, hence two log lines, and the log is cleared first so that earlier rows
  // do not add to the count.
  for (const char* text : {"abc", "1~x", "~", " ", "5%"}) {
    Logs().Clear();
    EXPECT_EQ(SimpleScript::RangeConvertToValue(text), 0.0f) << text;
    EXPECT_EQ(SimpleScript::RangeConvertToValue(text, 0.5f), 0.0f) << text;
    EXPECT_EQ(Logs().Count("Range text"), 2) << text;
  }
}

TEST(SimpleScriptNumbers, RangeTextAtAPosition) {
  struct Case {
    const char* text;
    float fraction;
    float expected;
  };
  // The fraction runs from the first number to the second: 10~20 at 0.25 gives 10 + 10 x 0.25 =
  // 12.5. Results are brought to tenths, so 1~2 at 0.25 gives 1.2 and not 1.25. A falling range
  // works as well: 4~2 at 0.5 gives 3.
  const Case cases[] = {{"1~3", 0.5f, 2}, {"10~20", 0.25f, 12.5f}, {"0", 0.5f, 0}, {"", 0.9f, 0},
                        {"7", 0.3f, 7},   {"1~2", 0.25f, 1.2f},    {"1~2", 1, 2},  {"4~2", 0.5f, 3}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SimpleScript::RangeConvertToValue(c.text, c.fraction), c.expected) << c.text;
  // This goes the other way, from a value to its position: (15 - 10) / (20 - 10) = 0.5. Past the
  // upper end the result is held at 1, while below the lower end it goes negative: (5 - 10) / 10 =
  // -0.5.
  EXPECT_FLOAT_EQ(SimpleScript::GetPointFromRangeStr(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(SimpleScript::GetPointFromRangeStr(10, 20, 25), 1.0f);
  EXPECT_FLOAT_EQ(SimpleScript::GetPointFromRangeStr(10, 20, 5), -0.5f);
}

// ---- lists ----

TEST_F(SimpleScriptTest, ShuffleSwapsRandomPairsNotFisherYates) {
  // Three elements, three swaps of independent pairs: the order is unchanged with chance 5/27
  // (a Fisher-Yates shuffle would give 1/6).
  constexpr int kRuns = 30000;
  int unchanged = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<int> list{1, 2, 3};
    SimpleScript::ShuffleList(list);
    if (list == std::vector<int>{1, 2, 3}) ++unchanged;
    // Sorting a copy shows that the shuffle neither lost nor doubled an element. The fatal check
    // ends the long loop at the first failure.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
  }
  // A swap picks the same position twice with chance 1/3 and makes one given exchange with chance
  // 2/9. Three idle swaps give 1/27; one idle swap and the same exchange twice give 3 x 1/3 x 3 x
  // 4/81 = 4/27; together 5/27. The standard deviation is about 0.0022 and 1/6 lies 0.0185 away,
  // so the tolerance separates the two methods.
  EXPECT_NEAR(static_cast<double>(unchanged) / kRuns, 5.0 / 27.0, 0.007);

  std::array<std::string, 5> texts{"a", "b", "c", "d", "e"};
  SimpleScript::ShuffleArray(texts);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::array<std::string, 5>{"a", "b", "c", "d", "e"}));
  // The elements of std::vector<bool> are reached through proxy objects, not bool references, so a
  // swap written for plain references would not compile for it.
  std::vector<bool> flags{true, false, false};
  SimpleScript::ShuffleArray(flags);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
  std::vector<int> empty;
  // With no elements there is no position to draw, so the call has to return without touching the
  // list.
  SimpleScript::ShuffleList(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(SimpleScriptLists, FindAndListForms) {
  const std::vector<std::string> codes{"Item_000500", "Weapon_000001"};
  EXPECT_TRUE(SimpleScript::FindList(codes, std::string("Weapon_000001")));
  EXPECT_TRUE(SimpleScript::FindList(codes, "Item_000500"));
  // Elements are compared as a whole, so a text that is merely the beginning of an element is not
  // found.
  EXPECT_FALSE(SimpleScript::FindList(codes, "Item_00050"));
  EXPECT_TRUE(SimpleScript::FindList(std::vector<int>{1, 2, 3}, 3));
  // Unlike the list search, this one looks for a part of a text, which is why an empty search text
  // is found.
  EXPECT_TRUE(SimpleScript::FindString("package_1,package_2", "package_2"));
  EXPECT_FALSE(SimpleScript::FindString("package_1", "package_2"));
  EXPECT_TRUE(SimpleScript::FindString("abc", ""));

  // The first occurrence of a value decides its place, so b stays ahead of a.
  EXPECT_EQ(SimpleScript::GetDistinctValues({"b", "a", "b", "c", "a"}),
            (std::vector<std::string>{"b", "a", "c"}));
  // Values move to the front in their order and a short result is filled up with empty strings to
  // four entries: two values get two fillers. Five values are not cut down to four.
  EXPECT_EQ(SimpleScript::RemoveBlankArrValue({"a", "", "b"}), (std::vector<std::string>{"a", "b", "", ""}));
  EXPECT_EQ(SimpleScript::RemoveBlankArrValue({"a", "b", "c", "d", "e"}).size(), 5u);
  EXPECT_EQ(SimpleScript::ListConvertToString(std::vector<int>{1, 2, 3}), "1,2,3");
  EXPECT_EQ(SimpleScript::ListConvertToString(std::vector<std::string>{"x", "y"}), "x,y");
  EXPECT_EQ(SimpleScript::ListConvertToString(std::vector<float>{1.5f, 2.0f}), "1.5,2");
  // A copy of a copy carries the suffix twice, so removing one occurrence would not be enough.
  EXPECT_EQ(SimpleScript::RemoveCloneString("Orc_0101(Clone)(Clone)"), "Orc_0101");
}

// ---- identity and time ----

TEST_F(SimpleScriptTest, UniqueIdIsMadeOnceAndKeptAcrossStarts) {
  using namespace std::chrono;
  // The id counts clock seconds from 08:00 on 1 January 1970. Adding those eight hours here leaves
  // exactly 0x5A3C seconds, which the id writes as hex digits.
  engine::NetworkClock::Set(sys_days{1970y / January / 1} + hours(8) + seconds(0x5A3C));
  engine::Time::time = 1.5f;
  // The id is made of parts joined by dashes. The first is not compared; after it come the clock
  // seconds, the game time and a varying last part of which just the form is checked.
  const std::string id = SimpleScript::GetUniqueID();
  const size_t first = id.find('-');
  ASSERT_NE(first, std::string::npos);
  const std::string rest = id.substr(first + 1);
  EXPECT_EQ(rest.substr(0, rest.find('-')), "5A3C");
  EXPECT_EQ(rest.substr(rest.find('-') + 1, 7), "16E360-");  // 1.5 s of game time in microseconds
  const std::string noise = rest.substr(rest.rfind('-') + 1);
  EXPECT_FALSE(noise.empty());
  EXPECT_EQ(noise.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The last part is written without leading zeros, so a zero may start it only when it is the
  // sole digit.
  EXPECT_TRUE(noise.size() == 1 || noise[0] != '0');

  EXPECT_EQ(engine::Prefs::GetString("ID"), id);
  // A newly made id would contain the changed game time, so an equal result proves that the stored
  // one was returned.
  engine::Time::time = 99.0f;
  EXPECT_EQ(SimpleScript::GetUniqueID(), id);
  // Saved at once: a new start (the store opened again) reads the same id.
  engine::Prefs::Close();
  EXPECT_EQ(SimpleScript::GetUniqueID(), id);
}

TEST(SimpleScriptTime, ConvertToTimeKeepsMinutesAndSeconds) {
  struct Case {
    long long seconds;
    const char* text;
  };
  // Hours and days are dropped without a trace: 3725 s is 1 h 2 min 5 s and gives 02:05, and 90061
  // s is 1 day 1 h 1 min 1 s and gives 01:01.
  const Case cases[] = {{3725, "02:05"}, {3600, "00:00"},  {59, "00:59"},
                        {0, "00:00"},    {86399, "59:59"}, {90061, "01:01"}};
  for (const Case& c : cases) EXPECT_EQ(SimpleScript::ConvertToTime(c.seconds), c.text) << c.seconds;
}

TEST(SimpleScriptTime, DateTextsByCountry) {
  // Month 3 and day 7 differ and have one digit each, so both a swapped order and missing zero
  // padding would show. The year comes first for krw and last for the other two codes.
  const qv::LocalDateTime date = DateText::FromCivil(2026, 3, 7, 18, 4, 5);
  EXPECT_EQ(SimpleScript::ConvertDateTimeToString(date, "krw"), "2026.03.07");
  EXPECT_EQ(SimpleScript::ConvertDateTimeToString(date, "usd"), "03.07.2026");
  EXPECT_EQ(SimpleScript::ConvertDateTimeToString(date, "jpy"), "03.07.2026");
}

TEST(SimpleScriptTime, DateTextReadsBackItsOwnFormOnly) {
  const qv::LocalDateTime date = DateText::FromCivil(2026, 12, 31, 23, 59, 58);
  EXPECT_EQ(DateText::Format(date), "12/31/2026 23:59:58");
  EXPECT_EQ(DateText::Parse(DateText::Format(date)), date);
  // The time may be left out altogether, which gives the same value as a date built without time
  // parts.
  EXPECT_EQ(DateText::Parse("03/07/2026"), DateText::FromCivil(2026, 3, 7));
  // A time must have all three parts with nothing after it. The 30th of February shows that the
  // date is checked against the calendar, and hour 24 is not taken as the next midnight.
  for (const char* bad : {"", "13/01/2026 00:00:00", "02/30/2026", "2026-03-07", "03/07/2026 24:00:00",
                          "03/07/2026 10:00", "03/07/2026 10:00:00 PM", "x"})
    EXPECT_FALSE(DateText::Parse(bad).has_value()) << bad;
}

TEST(SimpleScriptTime, TimestampsCountFrom2017) {
  // The count starts at midnight on 1 January 2017, so one day and one second later is 86400 + 1.
  // In the other direction the fraction is cut off: 86401.7 gives second 1, not 2.
  EXPECT_EQ(SimpleScript::ConvertToUnixTimestamp(DateText::FromCivil(2017, 1, 2, 0, 0, 1)), 86401.0);
  EXPECT_EQ(SimpleScript::ConvertFromUnixTimestamp(86401.7), DateText::FromCivil(2017, 1, 2, 0, 0, 1));
}

TEST_F(SimpleScriptTest, ActionTimesCountDownInMinutes) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  engine::PrefTable& entries = engine::Prefs::Protected();
  // Writes a save time lying the given span in the past, bypassing SaveActionTime; a negative span
  // puts it in the future.
  const auto stored = [&](std::chrono::seconds ago) {
    entries.SetString("InterstitialAd", DateText::Format(DateText::DeviceNow() - ago));
  };
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 0);  // never saved

  const auto savedAt = std::chrono::system_clock::from_time_t(1798387200);  // 2026-12-27 UTC
  // Setting the device clock by hand makes the elapsed time exact and independent of how long the
  // test takes.
  engine::DeviceClock::Set(savedAt);
  SimpleScript::SaveActionTime("InterstitialAd");
  const std::optional<qv::LocalDateTime> saved = DateText::Parse(entries.GetString("InterstitialAd"));
  ASSERT_TRUE(saved.has_value());
  // The stored text has no fractions of a second. The two times can be equal because the clock was
  // set to a whole second.
  EXPECT_EQ(*saved, DateText::DeviceNow());
  EXPECT_FALSE(engine::Prefs::HasKey("InterstitialAd"));  // protected, not plain
  // The device clock moving on counts the minutes down.
  engine::DeviceClock::Set(savedAt + minutes(2) + seconds(30));
  // Of the 10 minutes 2:30 have passed and 7:30 remain, which is reported as 7.
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 7);
  engine::DeviceClock::Set(savedAt + minutes(11));
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 0);

  // The same spans again, now with the save time moved and the clock left where it is.
  stored(minutes(2) + seconds(30));
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 7);
  stored(minutes(11));
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 0);
  stored(-minutes(5));  // clock set back
  // A save time five minutes ahead gives 0 and not 15, so turning the clock back does not lengthen
  // the wait.
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 0);
  entries.SetString("InterstitialAd", "garbled");
  // Text that does not parse as a date is handled like an entry that was never saved.
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 0);

  SimpleScript::SaveActionTime("InterstitialAd");
  SimpleScript::ResetActionTime("InterstitialAd");
  // The fallback "unset" would come back if the key were gone, so an empty result shows that
  // resetting stores an empty text and does not remove the entry.
  EXPECT_EQ(entries.GetString("InterstitialAd", "unset"), "");
  EXPECT_EQ(SimpleScript::CheckActionTime("InterstitialAd", 10), 0);
}

// ---- texts ----

TEST_F(SimpleScriptTest, Base64OfUtf8AndBack) {
  // One byte fills two Base64 characters and needs two padding signs. The Korean letter has three
  // UTF-8 bytes and fills four characters exactly.
  EXPECT_EQ(SimpleScript::EncodingUTF("A"), "QQ==");
  EXPECT_EQ(SimpleScript::EncodingUTF("한"), "7ZWc");
  const std::string text = "{\"_Nick\":\"용사 Hero\"}";
  EXPECT_EQ(SimpleScript::DecodingUTF(SimpleScript::EncodingUTF(text)), text);
  // Invalid input gives an empty text and one log line, not an exception.
  EXPECT_EQ(SimpleScript::DecodingUTF("not base64!"), "");
  EXPECT_EQ(Logs().Count("DecodingUTF"), 1);
}

TEST(SimpleScriptTexts, TypedTextCheck) {
  struct Case {
    // Held as std::string because one case has a NUL in the middle, which would end a C string
    // early. That case passes its length of 5 for the same reason.
    std::string text;
    bool ok;
  };
  // Latin and Korean letters, digits, spaces and the empty text pass. Besides the listed signs,
  // control characters are refused, including two outside ASCII: C2 85 is the next-line control
  // and E2 80 A8 the line separator. The last row is not valid UTF-8.
  const Case cases[] = {
      {"Hello World 123", true},
      {"용사닉네임", true},
      {"", true},
      {"a@b", false},
      {"it's", false},
      {"a\\b", false},
      {"[red]", false},
      {"x]", false},
      {"(", false},
      {")", false},
      {"a|b", false},
      {"say \"hi\"", false},
      {"{", false},
      {"}", false},
      {"100$", false},
      {"two\nlines", false},
      {"cr\r", false},
      {"tab\t", false},
      {std::string("nul\0x", 5), false},
      {"del\x7f", false},
      {"\xC2\x85", false},
      {"\xE2\x80\xA8", false},
      {"\xFF\xFE", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SimpleScript::CheckWebVertionString(c.text), c.ok) << c.text;
}

TEST(SimpleScriptTexts, EscapeUrlWritesSpacesAsPercent20) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Bytes other than letters, digits and - . _ ~ become a percent sign and two hex digits, so a
  // Korean letter of three bytes gives three groups. A space must not turn into a plus sign, and a
  // real plus sign is escaped itself.
  const Case cases[] = {{"a b", "a%20b"},
                        {"a+b", "a%2Bb"},
                        {"한", "%ED%95%9C"},
                        {"x/y?z=1&w", "x%2Fy%3Fz%3D1%26w"},
                        {"QV/개발자에게", "QV%2F%EA%B0%9C%EB%B0%9C%EC%9E%90%EC%97%90%EA%B2%8C"},
                        {"line\nbreak", "line%0Abreak"},
                        {"safe-._~", "safe-._~"}};
  for (const Case& c : cases) EXPECT_EQ(SimpleScript::EscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(SimpleScriptTest, SupportMailCarriesDeviceAppAndNick) {
  engine::ScopedSetting mail(engine::Settings::kSupportMail, "help@example.com");
  engine::ScopedSetting title(engine::Settings::kGameTitle, "Quest Village");
  // The mail takes the nick from the owner's record, so the owner has to exist and carry the nick
  // before SendEmail is called.
  GameObject::Create("UserMgr").AddComponent<qv::UserMgr>();
  ASSERT_TRUE(qv::UserMgr::Singleton);
  qv::UserMgr::Singleton->_QVUserData._Nick = "용사";
  SimpleScript::SendEmail();
  ASSERT_FALSE(engine::Device::OpenedUrls().empty());
  // Built from the same Device calls that the mail uses, so the expected text holds whatever model
  // or system the test runs on.
  const std::string body = "\n\n________Device Model : " + engine::Device::Model() +
                           "\n\nDevice OS : " + engine::Device::OperatingSystem() +
                           "\n\nApp Ver : " + engine::Device::AppVersion() + "\n\nNick : 용사\n________";
  EXPECT_EQ(engine::Device::OpenedUrls().back(),
            "mailto:help@example.com?subject=Quest%20Village%2F%EA%B0%9C%EB%B0%9C%EC%9E%90%EC%97%90%EA%B2%8C&"
            "body=" +
                SimpleScript::EscapeURL(body));
  // Spells out the escaped bytes by hand. The comparison above uses EscapeURL on both sides and
  // would not notice an error in it.
  EXPECT_NE(engine::Device::OpenedUrls().back().find("%0A%0ANick%20%3A%20%EC%9A%A9%EC%82%AC%0A________"),
            std::string::npos);
}

TEST_F(SimpleScriptTest, CouponCodesAreDistinctWithThePrefix) {
  // The length of 12 includes the prefix, which leaves ten drawn characters per code.
  const std::vector<std::string> codes = SimpleScript::GetRandomCouponCode(12, 200, "QV");
  ASSERT_EQ(codes.size(), 200u);
  // A set drops duplicates, so an unchanged size means that the codes are distinct.
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 200u);
  // Ten drawn characters in each of 200 codes make the 2000 by which this count is divided below.
  int digits = 0;
  for (const std::string& code : codes) {
    ASSERT_EQ(code.size(), 12u);
    EXPECT_EQ(code.substr(0, 2), "QV");
    for (char c : code.substr(2)) {
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << code;
      if (c >= '0' && c <= '9') ++digits;
    }
  }
  // Letters and digits come with equal chance (not 10 in 36).
  EXPECT_NEAR(digits / 2000.0, 0.5, 0.05);
  EXPECT_TRUE(SimpleScript::GetRandomCouponCode(8, 0, "").empty());
}

TEST_F(SimpleScriptTest, CouponRequestsThatCannotBeMetGiveNothing) {
  // A prefix of three letters does not fit into a code of two characters. The answer is an empty
  // list, not a shortened prefix.
  EXPECT_TRUE(SimpleScript::GetRandomCouponCode(2, 5, "ABC").empty());
  EXPECT_TRUE(SimpleScript::GetRandomCouponCode(3, 1000, "A").empty());  // 36 x 36 codes at most
  EXPECT_EQ(Logs().Count("Coupon codes"), 2);
}

TEST_F(SimpleScriptTest, HexColours) {
  struct Case {
    const char* text;
    engine::Color color;
  };
  // Brackets, # and 0x are removed before the digits are read. Six digits leave alpha at 1, and
  // eight include it: hex 80 is 128 of 255. With seven digits the first six are used, so 1020304
  // reads as 10, 20 and 30.
  const Case cases[] = {{"[ff0000]", {1, 0, 0, 1}},
                        {"#00FF0080", {0, 1, 0, 128 / 255.0f}},
                        {"0x336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
                        {"[FFFFFF]", {1, 1, 1, 1}},
                        {"1020304", {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}}};
  for (const Case& c : cases) {
    const engine::Color color = SimpleScript::hexToColor(c.text);
    EXPECT_FLOAT_EQ(color.r, c.color.r) << c.text;
    EXPECT_FLOAT_EQ(color.g, c.color.g) << c.text;
    EXPECT_FLOAT_EQ(color.b, c.color.b) << c.text;
    EXPECT_FLOAT_EQ(color.a, c.color.a) << c.text;
  }
  // Checked before the bad texts below, since those add log lines of their own.
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(Logs().Texts());
  // Letters that are not hex digits and the three-digit short form both fall back to white, with
  // one log line each.
  EXPECT_EQ(SimpleScript::hexToColor("zz0000"), engine::Color::White());
  EXPECT_EQ(SimpleScript::hexToColor("#fff"), engine::Color::White());
  EXPECT_EQ(Logs().Count("hexToColor"), 2);
}

TEST_F(SimpleScriptTest, NumberTextsAndRandomIntegers) {
  struct Case {
    long long value;
    const char* text;
  };
  // A minus sign must not count as a digit, or -999 and -100000 would gain a comma right after it.
  // INT64_MIN has no positive counterpart in 64 bits, so a version that negates the value first
  // would overflow on it.
  const Case cases[] = {{0, "0"},
                        {999, "999"},
                        {1000, "1,000"},
                        {100000, "100,000"},
                        {1234567, "1,234,567"},
                        {-999, "-999"},
                        {-1234, "-1,234"},
                        {-100000, "-100,000"},
                        {INT64_MAX, "9,223,372,036,854,775,807"},
                        {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) EXPECT_EQ(SimpleScript::GetNumberComma(c.value), c.text);
  // The text form gives 0 when the text is not entirely a number.
  EXPECT_EQ(SimpleScript::GetNumberComma(std::string_view("9876543210")), "9,876,543,210");
  EXPECT_EQ(SimpleScript::GetNumberComma(std::string_view("12a")), "0");

  for (int i = 0; i < 100; ++i) {
    // The upper bound is not part of the range, and a lower bound of the wrong parity is skipped:
    // odd draws from 0 start at 1, and even draws from 1 start at 2.
    const int odd = SimpleScript::GetOddNum(0, 10);
    EXPECT_TRUE(odd % 2 == 1 && odd < 10);
    const int even = SimpleScript::GetEvenNum(1, 10);
    EXPECT_TRUE(even % 2 == 0 && even >= 2 && even < 10);
    // Both bounds lie beyond 32 bits, so a draw made with int arithmetic would fall outside them.
    const long long big = SimpleScript::LongRandom(10'000'000'000LL, 10'000'000'100LL);
    EXPECT_TRUE(big >= 10'000'000'000LL && big < 10'000'000'100LL);
  }
  Logs().Clear();
  // There is no odd number from 2 up to but not including 3, so the lower bound comes back and an
  // error is logged. The two calls below have empty ranges and do the same, which makes three
  // error lines.
  EXPECT_EQ(SimpleScript::GetOddNum(2, 3), 2);
  EXPECT_EQ(SimpleScript::GetEvenNum(5, 5), 5);
  EXPECT_EQ(SimpleScript::LongRandom(7, 7), 7);
  EXPECT_EQ(Logs().Texts(engine::LogLevel::Error).size(), 3u);
}

TEST_F(SimpleScriptTest, WriteDataAppendsLinesInsideTheSaveFolder) {
  EXPECT_TRUE(SimpleScript::WriteData("첫 줄", "dump.txt"));
  EXPECT_TRUE(SimpleScript::WriteData("second", "dump.txt"));
  // Binary mode turns off line-end conversion, so the comparison sees the bytes as they were
  // written.
  std::ifstream in(engine::Settings::SaveDir() / "dump.txt", std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second call continues after the first line, so an existing file is extended and not
  // replaced.
  EXPECT_EQ(content, "첫 줄\nsecond\n");
  // A step to the parent folder, an absolute path, a backslash and an empty name are all answered
  // with false.
  for (const char* bad : {"../escape.txt", "/tmp/abs.txt", "a\\b", "", ".."})
    EXPECT_FALSE(SimpleScript::WriteData("x", bad)) << bad;
}

// ---- objects, scenes, transforms ----

class SimpleScriptObjects : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The position, scale, turn and layer set here differ from the values the tests expect, so a
    // reset that did not happen cannot go unnoticed. Two levels of children show how deep a layer
    // change reaches.
    engine::Resources::Register("UI/Test/Box", [this] {
      ++builds_;
      GameObject& root = GameObject::Create("Box");
      root.GetTransform().SetLocalPosition({5, 5, 5});
      root.GetTransform().SetLocalScale({2, 2, 2});
      root.GetTransform().SetLocalEulerAngles({0, 45, 0});
      root.SetLayer(3);
      GameObject& inner = GameObject::Create("Inner", &root);
      GameObject::Create("Deep", &inner);
      return &root;
    });
  }
  // Counts how often the template has been built, which shows whether objects are made anew or
  // reused.
  int builds_ = 0;
};

TEST_F(SimpleScriptObjects, FormsByPathPlaceAndResetTheNewObject) {
  GameObject& parent = GameObject::Create("UI Root");
  parent.GetTransform().SetPosition({10, 0, 0});

  GameObject* loose = SimpleScript::MakeObjectWithParent("UI/Test/Box");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->Name(), "Box(Clone)");
  EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
  ExpectNear(loose->GetTransform().LocalPosition(), {0, 0, 0});
  ExpectNear(loose->GetTransform().LocalScale(), {1, 1, 1});
  ExpectNear(loose->GetTransform().LocalEulerAngles(), {0, 0, 0});

  GameObject* child = SimpleScript::MakeObjectWithParent("UI/Test/Box", &parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetTransform().Parent(), &parent.GetTransform());
  ExpectNear(child->GetTransform().LocalPosition(), {0, 0, 0});
  // A zero local offset under a parent at x = 10 gives world x = 10; the template's own (5, 5, 5)
  // is gone.
  ExpectNear(child->GetTransform().Position(), {10, 0, 0});
  ExpectNear(child->GetTransform().LocalScale(), {1, 1, 1});

  GameObject* placed = SimpleScript::MakeObjectWithParent("UI/Test/Box", Vector3{1, 2, 3});
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetTransform().Parent(), nullptr);
  // The position is the only placement value taken from the caller here; scale and turn are still
  // reset.
  ExpectNear(placed->GetTransform().Position(), {1, 2, 3});
  ExpectNear(placed->GetTransform().LocalScale(), {1, 1, 1});
  ExpectNear(placed->GetTransform().LocalEulerAngles(), {0, 0, 0});

  GameObject* layered = SimpleScript::MakeObjectWithParent("UI/Test/Box", &parent, 5);
  ASSERT_NE(layered, nullptr);
  EXPECT_EQ(layered->Layer(), 3);  // the object itself keeps its own layer
  EXPECT_EQ(layered->GetTransform().Find("Inner")->GetGameObject().Layer(), 5);
  EXPECT_EQ(layered->GetTransform().Find("Inner/Deep")->GetGameObject().Layer(), 5);
  EXPECT_EQ(layered->GetTransform().Parent(), &parent.GetTransform());
  ExpectNear(layered->GetTransform().LocalPosition(), {0, 0, 0});
  // Four calls built the template four times, so the remembered answer for a path does not replace
  // building the object.
  EXPECT_EQ(builds_, 4);
}

// The answers sit in the static map _ObjList, which holds one bool per path. The overloads share
// it, so the second call, made with a position, adds no log line. Another test that needs a first
// lookup should use a path of its own.
TEST_F(SimpleScriptObjects, AMissingPathLogsOnceForTheLifeOfTheProcess) {
  EXPECT_EQ(SimpleScript::MakeObjectWithParent("UI/Nope"), nullptr);
  EXPECT_EQ(SimpleScript::MakeObjectWithParent("UI/Nope", Vector3{1, 1, 1}), nullptr);
  EXPECT_EQ(Logs().Count("UI/Nope오브젝트를 생성할수 없습니다."), 1);
  // The answer is kept: a template registered later is not looked up again.
  engine::Resources::Register("UI/Nope", [] { return &GameObject::Create("Nope"); });
  EXPECT_EQ(SimpleScript::MakeObjectWithParent("UI/Nope"), nullptr);
  EXPECT_EQ(Logs().Count("오브젝트를 생성할수 없습니다."), 1);
  EXPECT_FALSE(SimpleScript::_ObjList.at("UI/Nope"));
  EXPECT_TRUE(SimpleScript::MakeObjectWithParent("UI/Test/Box") != nullptr);
  EXPECT_TRUE(SimpleScript::_ObjList.at("UI/Test/Box"));
}

TEST_F(SimpleScriptObjects, FormsByTemplateObjectCopyIt) {
  // This template is an object in the scene and not a registered path. It is copied with its
  // children, and its scale of 3 is reset to 1 in the copy.
  GameObject& prefab = GameObject::Create("Coin");
  prefab.GetTransform().SetLocalScale({3, 3, 3});
  GameObject::Create("Glow", &prefab);
  GameObject& parent = GameObject::Create("Pool");
  GameObject* copy = SimpleScript::MakeObjectWithParent(prefab, &parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Coin(Clone)");
  EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
  ExpectNear(copy->GetTransform().LocalScale(), {1, 1, 1});
  EXPECT_NE(copy->GetTransform().Find("Glow"), nullptr);
  GameObject* placed = SimpleScript::MakeObjectWithParent(prefab, Vector3{0, 4, 0});
  ASSERT_NE(placed, nullptr);
  ExpectNear(placed->GetTransform().Position(), {0, 4, 0});
  ExpectNear(placed->GetTransform().LocalScale(), {1, 1, 1});
  EXPECT_EQ(Logs().Count("오브젝트를 생성할수 없습니다."), 0);
}

TEST_F(SimpleScriptObjects, HidingChildrenTouchesDirectChildrenOnly) {
  GameObject& root = GameObject::Create("List");
  GameObject& a = GameObject::Create("A", &root);
  GameObject& b = GameObject::Create("B", &root);
  GameObject& deep = GameObject::Create("Deep", &a);
  // Switched off beforehand, so that it would give itself away if showing the children also
  // reached the level below them.
  deep.SetActive(false);
  SimpleScript::AllHideChildren(root.GetTransform());
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
  EXPECT_TRUE(root.ActiveSelf());
  SimpleScript::AllUnHideChildren(root.GetTransform());
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_FALSE(deep.ActiveSelf());
}

TEST_F(SimpleScriptObjects, DistancesAndTurns) {
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  a.GetTransform().SetPosition({0, 5, 0});
  b.GetTransform().SetPosition({3, -2, 4});
  // Height is left out in spite of the name: x differs by 3 and z by 4, which gives 5, while the
  // difference of 7 in y has no effect.
  EXPECT_FLOAT_EQ(SimpleScript::GetXYDistance(&a.GetTransform(), &b.GetTransform()), 5.0f);
  // A missing transform gives a distance of 0 and not an error.
  EXPECT_FLOAT_EQ(SimpleScript::GetXYDistance(nullptr, &b.GetTransform()), 0.0f);
  EXPECT_FLOAT_EQ(SimpleScript::GetDistance(a.GetTransform(), b.GetTransform()),
                  std::sqrt(9.0f + 49.0f + 16.0f));
  EXPECT_FLOAT_EQ(SimpleScript::GetDistance(a.GetTransform(), Vector3{0, 5, 2}), 2.0f);
  EXPECT_FLOAT_EQ(SimpleScript::GetYDistance(a.GetTransform(), b.GetTransform()), 7.0f);

  SimpleScript::LookAtTarget(a, Vector3{10, 50, 0});  // up and to the right: only the turn stays
  // The target lies along positive x with no difference in z, which is a turn of 90 degrees about
  // y. The height difference of 45 must not tilt the object.
  ExpectNear(a.GetTransform().EulerAngles(), {0, 90, 0});

  GameObject& parent = GameObject::Create("P");
  parent.GetTransform().SetPosition({1, 1, 1});
  b.GetTransform().SetLocalScale({2, 2, 2});
  // Local position and scale are reset along with the new parent, so b jumps from (3, -2, 4) to
  // the parent's (1, 1, 1) and its scale of 2 becomes 1.
  SimpleScript::SetParent(b.GetTransform(), &parent.GetTransform());
  EXPECT_EQ(b.GetTransform().Parent(), &parent.GetTransform());
  ExpectNear(b.GetTransform().Position(), {1, 1, 1});
  ExpectNear(b.GetTransform().LocalScale(), {1, 1, 1});
}

}  // namespace
