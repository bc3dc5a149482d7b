#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/GameStartup.h"
#include "app/InputScript.h"
#include "check/ContentCheck.h"
#include "engine/log/Log.h"
#include "engine/platform/Device.h"
#include "engine/random/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Runner.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/time/Clock.h"
#include "engine/time/FakeClock.h"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool checkContent = std::erase(args, std::string("--check-content")) > 0;
  engine::RunOptions options = engine::ParseRunOptions(args);
  if (!options.error.empty()) {
    std::cerr << "qv: " << options.error << "\n" << engine::RunUsage();
    return 2;
  }
  if (options.help) {
    std::cout << engine::RunUsage()
              << "  --check-content   check the content of the data folder, then exit\n";
    return 0;
  }

  std::optional<qv::InputScript> script;
  if (!options.script.empty()) {
    std::string error;
    script = qv::InputScript::Load(options.script, error);
    if (!script) {
      std::cerr << "qv: " << error << "\n";
      return 2;
    }
  }

  // Folders from the command line, else the environment, else the defaults; then settings.ini.
  engine::Settings::Init(args);

  if (checkContent) {
    engine::Log::SetSink([](const engine::LogLine&) {});  // the violations say it all
    return qv::ContentCheck::Main(engine::Settings::DataDir(), std::cout);
  }

  std::shared_ptr<engine::Clock> clock;
  if (options.headless) clock = std::make_shared<engine::FakeClock>();
  // A player's game draws anew at each launch (gacha, drops, stock); headless and scripted runs
  // keep the fixed seed so they replay the same.
  if (!options.headless && !script) engine::Random::InitState(std::random_device{}());
  long long frames = 0;
  bool scriptFailed = false;
  {
    engine::Engine engine(clock);
    // Draws in the terminal unless headless, reads its keys and runs the script.
    qv::FrontEnd frontEnd(engine, !options.headless);
    if (script) frontEnd.SetScript(*script);

    // Content, scenes, templates, the persistent managers and the first scene: the same
    // start-up the end-to-end tests run.
    if (!qv::GameStartup::Start(engine::Settings::DataDir())) {
      std::cerr << "qv: the content in " << engine::Settings::DataDir().string()
                << " could not be loaded (see the lines above)\n";
      return 1;
    }

    // Ctrl-C ends the loop between frames, so objects and saves close normally.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    frames = engine::RunLoop(engine, options,
                             [] { return g_interrupted != 0 || engine::Device::RestartRequested(); });
    scriptFailed = frontEnd.ScriptFailed();
  }
  engine::Log::Info("qv ran " + std::to_string(frames) + " frames");
  // After the engine, whose objects may still write on their way out: save what is pending.
  engine::Prefs::Close();
  if (engine::Device::RestartRequested() && !engine::Device::QuitRequested()) {
    // A restart is a fresh process with the same command line, so no static survives it.
    engine::Log::Info("qv restarts");
    std::cout.flush();
    execv("/proc/self/exe", argv);
    std::cerr << "qv: restart failed: " << std::strerror(errno) << "\n";
    return 1;
  }
  return scriptFailed ? 1 : 0;
}
