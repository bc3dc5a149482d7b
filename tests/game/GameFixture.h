#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/testing/EngineTest.h"
#include "server/testing/LocalGameServer.h"

namespace gametest {

// The game as qv starts it (GameStartup over the shipped data), in a fresh temporary save
// folder, played through the player's input path: the front end presses buttons by caption
// and taps keys, exactly as the terminal and `qv --script` do. Extend the run by adding steps
// to these helpers' callers; a test that reaches a new screen should also get its step in
// tests/scripts/. The game talks to a local game server of its own (a fresh store per test).
class GameTest : public engine::EngineTest {
 protected:
  // Before StartGame: the system language the device reports (Korean by default).
  void SetLanguage(engine::SystemLanguage language);
  // Runs the start-up and two frames: the title scene is built at the end of the first and
  // starts (its music, its sequence) in the second.
  void StartGame();

  // Waits up to `limitSeconds` of frames for a pressable button with that caption, object
  // name or path, presses it and runs one frame; false (a test failure) when it never shows.
  bool Press(const std::string& which, double limitSeconds = qv::FrontEnd::kPressWaitSeconds);
  // Drags the object at `from` (a path, or a button's caption) with a finger and lets go over
  // `to`, as the player does, then runs one frame; false when either never shows.
  bool Drag(const std::string& from, const std::string& to);
  // Writes the text into a shown text entry (by object name, path or shown text) as the
  // player types it and presses enter, then runs one frame; false when it never shows.
  bool Write(const std::string& field, const std::string& text);
  // Presses the title's guest start and, on a first start, agrees to the consent screen; true
  // once the consent is given or the title has gone (a returning player), false otherwise.
  bool StartAsGuest();
  // Waits until the lobby runs with its record owner, then two frames for its start-up; false
  // when it never came.
  bool ReachLobby();
  // From the title (after its opening) as a guest into the lobby, then NameNewPlayer; false when
  // a step never came.
  bool ReachLobbyAsNewPlayer(const std::string& nick);
  // A new player's first step in the lobby: the name typed, Done, then Confirm in the player's
  // language, until the dialog has gone with the name stored, then the welcome hint's button;
  // false when either never did.
  bool NameNewPlayer(const std::string& nick);
  // Quits the game and starts it again on the same device (its saved preferences) and the same
  // game server, as a player who closes and reopens the app.
  void RestartGame();
  // Presses and releases a key (Escape is the back key), then runs one frame.
  void TapKey(engine::KeyCode key);
  // Game seconds of 1/60 s frames.
  void Wait(double seconds) { RunSeconds(seconds); }
  // Runs frames, with a little real time between them for the network threads, until done()
  // holds; false after five real seconds.
  // Frames until done, up to 20 s of real time: a loaded machine runs the game's frames slowly
  // and the local server's replies come in real time.
  bool WaitUntil(const std::function<bool()>& done) {
    return RunFramesUntil(done, std::chrono::milliseconds(20000));
  }
  // Plays a file of tests/scripts/ through the front end, as `qv --script` does, until its last
  // step; false when a step could not be carried out.
  bool PlayScript(const std::string& name);

  // What the terminal would show now.
  std::string Screen();
  bool OnScreen(const std::string& text);
  // Whether a button with that caption or name can be pressed now.
  bool Pressable(const std::string& which);
  // The error lines logged so far; every run ends without any. Left out: the lookup line of
  // the key just past a numbered family's last row ("Weapon_000024" after "Weapon_000023"),
  // which is how the table walks find a family's end.
  std::vector<std::string> ErrorLines();

  static std::filesystem::path DataDir();
  static std::filesystem::path ScriptDir();

  // The movement key that walks toward an offset on the ground, along its larger axis.
  static engine::KeyCode KeyToward(engine::Vector3 offset) {
    if (std::abs(offset.x) > std::abs(offset.z))
      return offset.x > 0 ? engine::KeyCode::D : engine::KeyCode::A;
    return offset.z > 0 ? engine::KeyCode::W : engine::KeyCode::S;
  }
  // Holds `want` in place of `held` (None: no key), as the player's keyboard would.
  static void HoldInstead(engine::KeyCode& held, engine::KeyCode want) {
    if (want == held) return;
    if (held != engine::KeyCode::None) engine::Input::ReleaseKey(held);
    if (want != engine::KeyCode::None) engine::Input::HoldKey(want);
    held = want;
  }

  qv::FrontEnd& Front() { return *front_; }
  // The game's server; set up before StartGame, so a test may store what the server holds.
  qv::server::LocalGameServer& Server();

  void TearDown() override;

 private:
  std::unique_ptr<qv::server::LocalGameServer> server_;
  std::unique_ptr<qv::FrontEnd> front_;
};

}  // namespace gametest
