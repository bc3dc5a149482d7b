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

// Records every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  // How many lines hold the fragment.
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace engine
