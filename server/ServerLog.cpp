/*
 * Lets many threads share the engine's log by putting one mutex in front of it. The three level
 * methods go through Write, which holds the mutex for the whole call. ToFile takes the same mutex
 * while it swaps the sink, so no line passes through Write halfway through the change.
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include "engine/log/Log.h"

namespace qv::server {
namespace {

// A function-local static is built on first use, so a call during another file's static
// initialisation still finds a live mutex.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

void Write(engine::LogLevel level, std::string_view text) {
  std::lock_guard lock(Mutex());
  engine::Log::Write(level, text);
}

std::string Stamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

}  // namespace

void ServerLog::Info(std::string_view text) { Write(engine::LogLevel::Info, text); }
void ServerLog::Warning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
void ServerLog::Error(std::string_view text) { Write(engine::LogLevel::Error, text); }

bool ServerLog::ToFile(const std::filesystem::path& file) {
  // A shared_ptr runs its custom deleter even for a null pointer, so the deleter has to test f
  // before closing.
  std::shared_ptr<std::FILE> out(std::fopen(file.c_str(), "a"), [](std::FILE* f) {
    if (f) std::fclose(f);
  });
  if (!out) {
    // Logged before the guard below is taken: Error locks the same non-recursive mutex and would
    // deadlock under it.
    Error("qv-server: cannot open the log file " + file.string());
    return false;
  }
  std::lock_guard lock(Mutex());
  engine::Log::SetVerbose(true);
  // The captured copy of out keeps the file open for as long as the sink exists, after this method
  // has returned.
  engine::Log::SetSink([out](const engine::LogLine& line) {
    std::string text =
        Stamp() + " [" + std::string(engine::Log::LevelName(line.level)) + "] " + line.text + "\n";
    std::fwrite(text.data(), 1, text.size(), out.get());
    std::fflush(out.get());
  });
  return true;
}

}  // namespace qv::server
