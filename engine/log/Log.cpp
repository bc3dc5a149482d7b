/*
 * Sends each log line first to the registered captures and then to one sink, either the one set or
 * stderr. The level shortcuts all go through Write, and one process-wide state holds the sink, the
 * verbose flag and the captures. Nothing here takes a lock.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  Log::Sink sink;
  bool verbose = false;
  std::vector<std::vector<LogLine>*> captures;
};

LogState& State() {
  // Built on first use, so logging works even while other statics are being initialised.
  static LogState state;
  return state;
}

void DefaultSink(const LogLine& line) {
  // The filter sits in the default sink alone: captures and a custom sink get Info lines
  // regardless.
  if (line.level == LogLevel::Info && !State().verbose) return;
  std::string out;
  out.reserve(line.text.size() + 10);
  out += '[';
  out += Log::LevelName(line.level);
  out += "] ";
  out += line.text;
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  for (auto* capture : State().captures) capture->push_back(line);
  if (State().sink) {
    State().sink(line);
  } else {
    DefaultSink(line);
  }
}

void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// The vector is borrowed and must be removed before it is destroyed.
void Log::AddCapture(std::vector<LogLine>* lines) { State().captures.push_back(lines); }

void Log::RemoveCapture(std::vector<LogLine>* lines) {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), lines), captures.end());
}

}  // namespace engine
