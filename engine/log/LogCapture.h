#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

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
