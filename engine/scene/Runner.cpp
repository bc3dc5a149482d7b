/*
 * Turns command-line words into RunOptions and drives an Engine frame by frame until something
 * ends the run. Parsing stops at the first bad word and leaves a message in the options' error,
 * with whatever was read before it still set. The loop then steps the engine in one of two ways:
 * headless with a fixed step and no waiting, or paced against the steady clock with measured
 * steps. Both test the same limits before each frame and return the number of frames run.
 */
#include "engine/scene/Runner.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/scene/Engine.h"
#include "engine/time/FakeClock.h"

namespace engine {
namespace {
// The whole text must be a number from 0 to 1000000000: "12x" fails because strtol stops at the x.
// Values too big for long come back clamped to its limit and fail the range check. On failure out
// keeps its old value.
bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 0 || value > 1000000000L) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Written as !(value >= 0.0) so that NaN, which strtod accepts, is refused too; infinity falls
  // to the upper bound.
  if (*end != '\0' || !(value >= 0.0) || value > 1e9) return false;
  out = value;
  return true;
}
}  // namespace

std::string RunUsage() {
  return "usage: qv [options]\n"
         "  --help            show this text\n"
         "  --data-dir DIR    content folder (default: $QV_DATA_DIR, else ./data)\n"
         "  --save-dir DIR    save folder (default: $QV_SAVE_DIR, else the XDG data folder)\n"
         "  --headless        draw nothing; run frames as fast as possible\n"
         "  --script FILE     run the input steps of FILE (see README), then stop\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S seconds of frames\n";
}

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // "--option=value" reads like "--option value".
    std::string inlineValue;
    bool hasInline = false;
    if (arg.rfind("--", 0) == 0) {
      // Only the first '=' splits, so "--data-dir=a=b" yields the value "a=b".
      std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
        hasInline = true;
      }
    }
    auto value = [&](std::string& out) {
      if (hasInline) {
        out = inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        options.error = arg + " needs a value";
        return false;
      }
      // Advancing i consumes the next word, even one starting with "--", so the loop doesn't read
      // it as an option.
      out = args[++i];
      return true;
    };
    std::string text;
    // These two never ask for a value, so without this test "--headless=1" would pass with its
    // value ignored.
    if (hasInline && (arg == "--help" || arg == "--headless")) {
      options.error = arg + " takes no value";
      break;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) break;
    } else if (arg == "--save-dir") {
      if (!value(options.saveDir)) break;
    } else if (arg == "--script") {
      if (!value(options.script)) break;
      if (options.script.empty()) {
        options.error = "--script needs a file";
        break;
      }
    } else if (arg == "--frames") {
      if (!value(text)) break;
      if (!ParseInt(text, options.frames)) {
        options.error = "--frames needs a whole number, not " + text;
        break;
      }
    } else if (arg == "--seconds") {
      if (!value(text)) break;
      if (!ParseSeconds(text, options.seconds)) {
        options.error = "--seconds needs a number of seconds, not " + text;
        break;
      }
    } else {
      options.error = "unknown option " + arg;
      break;
    }
  }
  return options;
}

long long RunLoop(Engine& engine, const RunOptions& options) { return RunLoop(engine, options, {}); }

long long RunLoop(Engine& engine, const RunOptions& options, const std::function<bool()>& stopWhen) {
  constexpr double kFrame = 1.0 / 60.0;
  // After a stall (a suspended process) the game catches up by at most a quarter second.
  constexpr double kLongestFrame = 0.25;
  long long frames = 0;
  double elapsed = 0.0;
  auto limitReached = [&] {
    if (options.frames >= 0 && frames >= options.frames) return true;
    // The small margin absorbs rounding in the summed steps, so one second headless ends after 60
    // frames, not 61.
    if (options.seconds >= 0.0 && elapsed + 1e-9 >= options.seconds) return true;
    return engine.QuitRequested() || (stopWhen && stopWhen());
  };
  if (options.headless) {
    auto* fake = dynamic_cast<FakeClock*>(&engine.GetClock());
    while (!limitReached()) {
      // The clock moves first, so the frame already sees its new time.
      if (fake) fake->Advance(kFrame);
      engine.Frame(kFrame);
      elapsed += kFrame;
      ++frames;
    }
    return frames;
  }
  using Steady = std::chrono::steady_clock;
  auto last = Steady::now();
  auto next = last;
  while (!limitReached()) {
    // Deadlines advance from the previous deadline, not from now, so oversleeping doesn't add up.
    next += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kFrame));
    std::this_thread::sleep_until(next);
    auto now = Steady::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (dt > kLongestFrame) {
      dt = kLongestFrame;
      // Drops the missed deadlines; otherwise a two-second stall would be followed by about 120
      // frames without sleep.
      next = now;
    }
    engine.Frame(dt);
    elapsed += dt;
    ++frames;
  }
  return frames;
}

}  // namespace engine
