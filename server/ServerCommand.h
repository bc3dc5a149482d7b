#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "server/GameStore.h"

namespace qv::server {

// The operator's command line of qv-server:
//   serve [--port N] [--data DIR] [--port-file FILE] [--log-in-data]
//   block ID | unblock ID
//   coupon add CODE REWARD [--type TYPE] [--once] [--expiry DATE]
//   coupon import FILE
//   supporters set FILE
// Every command takes --data DIR (default: the game's save folder).
class ServerCommand {
 public:
  static constexpr std::string_view kDatabaseName = "qv-server.sqlite";
  static constexpr std::string_view kLogName = "qv-server.log";

  // Exit status: 0 done, 1 failed, 2 bad usage. Messages go to out and err.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  static std::string Usage();

  // Checks of what an operator enters; empty when fine, else why not.
  static std::string CouponProblem(const GameStore::Coupon& coupon);
  static std::string SupportersProblem(std::string_view json);
  // The rows of a coupon file as the developer tools write it (";"-separated, quoted fields):
  // code, type, reward, flag, used by and expiry in columns 2, 3, 4, 5, 6 and 8.
  static bool ReadCouponFile(std::string_view text, std::vector<GameStore::Coupon>& coupons,
                             std::string& problem);

  // serve: runs until SIGINT or SIGTERM.
  static int Serve(const std::filesystem::path& dataDir, int port, const std::filesystem::path& portFile,
                   bool logInData, std::ostream& out, std::ostream& err);
};

}  // namespace qv::server
