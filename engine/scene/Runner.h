#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

// The command line of qv.
struct RunOptions {
  bool help = false;
  bool headless = false;
  int frames = -1;        // stop after this many frames (-1: no limit)
  double seconds = -1.0;  // stop after this much frame time (-1: no limit)
  std::string dataDir;    // empty: the default
  std::string saveDir;    // empty: the default
  std::string script;     // a file of input steps to run (empty: none)
  std::string error;      // set when the command line is bad
};

RunOptions ParseRunOptions(const std::vector<std::string>& args);
std::string RunUsage();

// Runs frames until a limit is reached or the engine is asked to quit. Headless runs 1/60 s
// frames back to back on a simulated clock; otherwise frames are paced at 60 a second and timed
// by the real clock. Returns the number of frames run.
long long RunLoop(Engine& engine, const RunOptions& options);
// The same, also stopping after the first frame at whose end stopWhen() holds.
long long RunLoop(Engine& engine, const RunOptions& options, const std::function<bool()>& stopWhen);

}  // namespace engine
