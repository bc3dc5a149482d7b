#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// The engine's and the game's one log. Lines go to the sink (stderr unless a front end or a
// test says otherwise); tests read them back in order through LogCapture.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // An empty sink restores the default (stderr).
  static void SetSink(Sink sink);
  // Info lines are written to the default sink only when verbose.
  static void SetVerbose(bool verbose);

  static std::string_view LevelName(LogLevel level);

 private:
  friend class LogCapture;
  static void AddCapture(std::vector<LogLine>* lines);
  static void RemoveCapture(std::vector<LogLine>* lines);
};

}  // namespace engine
