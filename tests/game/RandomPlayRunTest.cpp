#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/TextScreen.h"
#include "engine/platform/Device.h"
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

}  // namespace
