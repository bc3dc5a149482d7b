#pragma once

#include <filesystem>
#include <string_view>

namespace qv::server {

// The server's log: the engine's log, taken in turns, since requests run on many threads.
// Lines carry no form values but names and lengths, so no player's data lands in the log.
class ServerLog {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // Appends time-stamped lines to the file from now on; false (and stderr stays) when it
  // cannot be opened.
  static bool ToFile(const std::filesystem::path& file);
};

}  // namespace qv::server
