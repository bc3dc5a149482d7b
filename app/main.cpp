#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/InputScript.h"
#include "engine/log/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Runner.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/time/Clock.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::RunOptions options = engine::ParseRunOptions(args);
  if (!options.error.empty()) {
    std::cerr << "qv: " << options.error << "\n" << engine::RunUsage();
    return 2;
  }
  if (options.help) {
    std::cout << engine::RunUsage();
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

  // Folders and settings: --data-dir/--save-dir, else QV_DATA_DIR/QV_SAVE_DIR, else defaults.
  engine::Settings::Init(args);

  long long frames = 0;
  bool scriptFailed = false;
  for (;;) {
    std::shared_ptr<engine::Clock> clock;
    if (options.headless) clock = std::make_shared<engine::FakeClock>();
    {
      engine::Engine engine(clock);
      qv::FrontEnd frontEnd(engine, !options.headless);
      if (script) frontEnd.SetScript(*script);

      // The game registers its scenes and templates here; the first registered scene starts.
      const char* firstScene = "TitleScene";
      if (engine::SceneManager::Exists(firstScene)) engine::SceneManager::LoadScene(firstScene);

      frames += engine::RunLoop(engine, options);
      scriptFailed = frontEnd.ScriptFailed();
    }
    // A restart (after a cloud load) is a fresh start of the game in this process.
    bool restart = engine::Device::RestartRequested() && !engine::Device::QuitRequested();
    if (!restart || scriptFailed) break;
    engine::Log::Info("qv restarts");
    engine::Prefs::Close();
    engine::StaticReset::RunAll();
    engine::Settings::Init(args);
    script.reset();
  }
  engine::Log::Info("qv ran " + std::to_string(frames) + " frames");
  // After the engine, whose objects may still write on their way out: save what is pending.
  engine::Prefs::Close();
  return scriptFailed ? 1 : 0;
}
