/*
 * Collects log lines by registering its own vector with Log and answers searches over them.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>

namespace engine {

// Log keeps this address, so the object must stay where it is until the destructor unregisters it.
LogCapture::LogCapture() { Log::AddCapture(&lines_); }
LogCapture::~LogCapture() { Log::RemoveCapture(&lines_); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const auto& line : lines_) texts.push_back(line.text);
  return texts;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> texts;
  for (const auto& line : lines_)
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: "a, a" counts once for "a".
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
