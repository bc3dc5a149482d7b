#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/TextScreen.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Device.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"
#include "tests/game/GameFixture.h"

namespace {

// A player who presses whatever the screen offers: random buttons, the back key, typing into
// entries and walking about, from a new player's town for a few hundred steps. Whatever road
// that takes, nothing may crash or log an error line. Each seed is one fixed road; the journal
// printed on a failure replays it.
class RandomPlayRunTest : public gametest::GameTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  std::mt19937 rng_{GetParam()};
  std::vector<std::string> journal_;

  int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng_)];
  }

  void Step() {
    qv::TextScreen& screen = Front().GetTextScreen();
    screen.Refresh();
    const int choice = Roll(100);
    if (choice < 8) {
      journal_.push_back("key Escape");
      TapKey(engine::KeyCode::Escape);
    } else if (choice < 18) {
      static constexpr engine::KeyCode kWalk[] = {engine::KeyCode::W, engine::KeyCode::A, engine::KeyCode::S,
                                                  engine::KeyCode::D};
      const engine::KeyCode key = kWalk[Roll(4)];
      const double seconds = 0.3 + Roll(20) * 0.1;
      journal_.push_back("walk " + std::to_string(static_cast<int>(key)) + " " + std::to_string(seconds));
      Front().HoldKey(key, seconds);
    } else if (choice < 26 && !screen.Fields().empty()) {
      const qv::ScreenField& field = Pick(screen.Fields());
      static const std::string kTexts[] = {"a", "Robin", "12345678901234567890123", "'; DROP--",
                                           "\xED\x95\x9C"};
      const std::string& text = kTexts[Roll(5)];
      journal_.push_back("write " + field.path + " " + text);
      Front().WriteText(field.path, text);
    } else {
      std::vector<const qv::ScreenButton*> live;
      for (const qv::ScreenButton& b : screen.Buttons())
        if (b.button.IsAlive()) live.push_back(&b);
      if (live.empty()) {
        journal_.push_back("wait");
      } else {
        const qv::ScreenButton& b = *Pick(live);
        journal_.push_back("press " + b.path + " (" + b.caption + ")");
        Front().PressButton(b.path);
      }
    }
    Wait(0.1 + Roll(10) * 0.1);
  }

  // Damages a record as a broken or edited save would: numbers to limits and signs, codes to
  // unknown ones, lists emptied, each with a small chance.
  void Damage(qv::RecordJson::Json& json) {
    if (json.is_object()) {
      for (auto it = json.begin(); it != json.end(); ++it) Damage(it.value());
    } else if (json.is_array()) {
      if (!json.empty() && Roll(8) == 0) return json.clear();
      for (auto& entry : json) Damage(entry);
    } else if (json.is_number_integer() && Roll(3) == 0) {
      static constexpr long long kNumbers[] = {-1, 0, 1, 100, 999999, 2147483647LL, -2147483648LL};
      const long long value = kNumbers[Roll(7)];
      json = json.is_number_unsigned() && value < 0 ? 0 : value;
    } else if (json.is_number_float() && Roll(3) == 0) {
      static constexpr double kNumbers[] = {-1.0, 0.0, 1e30, -1e30};
      json = kNumbers[Roll(4)];
    } else if (json.is_string() && Roll(4) == 0) {
      static const char* const kTexts[] = {"", "Bogus_001", "Item_999999", "Char_99", "@$,|", "-5"};
      json = kTexts[Roll(6)];
    }
  }

  std::string Journal() const {
    std::ostringstream out;
    for (const std::string& line : journal_) out << "  " << line << "\n";
    return out.str();
  }
};

TEST_P(RandomPlayRunTest, WanderingThroughTheGameLogsNoError) {
  SetLanguage(GetParam() % 2 ? engine::SystemLanguage::English : engine::SystemLanguage::Korean);
  StartGame();
  Wait(9);
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Monkey"));

  for (int step = 0; step < 300; ++step) {
    Step();
    // Quitting or a restart from the settings: the player opens the game again.
    if (engine::Device::QuitRequested() || engine::Device::RestartRequested()) {
      journal_.push_back("reopen");
      RestartGame();
      Wait(9);
      ASSERT_TRUE(StartAsGuest()) << "road:\n" << Journal();
      ASSERT_TRUE(ReachLobby()) << "road:\n" << Journal();
    }
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_TRUE(errors.empty()) << "after step " << step << ": " << errors.front() << "\nroad:\n"
                                << Journal() << "screen:\n"
                                << Screen();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayRunTest, ::testing::Range(1u, 7u));

// A saved record damaged at random: the game loads what it can (logging the rest) and goes on
// being played without a crash or a hang. These roads once met a two-billion-slot inventory, a
// hero past the last level and one below the first, and a level at the top of its type.
class DamagedRecordRunTest : public RandomPlayRunTest {};

TEST_P(DamagedRecordRunTest, ADamagedSaveStillPlays) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Mangled"));
  qv::UserMgr& owner = *qv::UserMgr::Singleton;
  owner.AddItemToInventory("Item_000500", 2);
  owner.AddItemToMessage(qv::MyUtil::MakeNewItemData("Weapon_000001"), 3);
  qv::RecordJson::Json json = qv::RecordJson::Write(owner._QVUserData);
  Damage(json);
  ASSERT_TRUE(qv::UserDataStore::Save(qv::RecordJson::Read<qv::QVUserData>(json)));

  RestartGame();
  Wait(9);
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby()) << Screen();
  for (int step = 0; step < 80; ++step) {
    Step();
    if (engine::Device::QuitRequested() || engine::Device::RestartRequested()) break;
  }
  EXPECT_TRUE(qv::UserMgr::Singleton) << "road:\n" << Journal();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedRecordRunTest, ::testing::Values(5u, 11u, 102u, 120u, 214u, 239u));

}  // namespace

namespace {

// The game and offer-wall servers answer every request with garbage: empty or cut replies,
// separators in the wrong places, numbers past every type, unreadable packed data, errors, a
// very long body. The game logs what it cannot read and goes on being played.
class HostileServerRunTest : public RandomPlayRunTest {
 protected:
  engine::HttpTestServer hostile_;
  std::mutex replyMutex_;
  std::mt19937 replyRng_{GetParam() * 7919u};

  engine::TestReply Garbage() {
    std::lock_guard lock(replyMutex_);
    const auto roll = [this](int below) {
      return std::uniform_int_distribution<int>(0, below - 1)(replyRng_);
    };
    static const char* const kReplies[] = {"",
                                           "0",
                                           "1",
                                           "-1",
                                           "OK",
                                           "@",
                                           "$",
                                           "@@$$@",
                                           "a$@b$c@",
                                           "x$!!not base64!!@y$SGVsbG8=",
                                           "99999999999999999999999",
                                           "-9223372036854775809",
                                           "{\"_List\":[{}]}",
                                           "{\"_List\":\"x\"}",
                                           "[1,2",
                                           "\xff\xfe\x00garbage",
                                           "id$QlpoOTFBWSZTWQ==@id2$",
                                           "1$2$3$4$5$6$7$8$9",
                                           "ERR",
                                           "null"};
    engine::TestReply reply;
    const int kind = roll(24);
    if (kind < 20) {
      reply.body = kReplies[kind];
    } else if (kind == 20) {
      reply.status = 500;
      reply.body = "server error";
    } else if (kind == 21) {
      reply.body.assign(200000, '@');
    } else {
      const int length = roll(200);
      for (int i = 0; i < length; ++i) reply.body.push_back(static_cast<char>(32 + roll(95)));
    }
    return reply;
  }

  void PointTheGameAtTheHostileServer() {
    engine::Settings::Set(engine::Settings::kGameServerUrl, hostile_.BaseUrl());
    engine::Settings::Set(engine::Settings::kOfferWallUrl, hostile_.BaseUrl());
  }
};

TEST_P(HostileServerRunTest, GarbledRepliesStillPlay) {
  hostile_.HandleOthers([this](const engine::RecordedRequest&) { return Garbage(); });
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Hostile"));
  PointTheGameAtTheHostileServer();
  for (int step = 0; step < 300; ++step) {
    Step();
    if (engine::Device::QuitRequested() || engine::Device::RestartRequested()) {
      journal_.push_back("reopen");
      RestartGame();
      PointTheGameAtTheHostileServer();
      Wait(9);
      if (!StartAsGuest() || !ReachLobby()) break;
    }
  }
  EXPECT_GT(hostile_.Requests().size(), 0u);
  EXPECT_TRUE(qv::UserMgr::Singleton) << "road:\n" << Journal();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileServerRunTest, ::testing::Range(1u, 7u));

}  // namespace
