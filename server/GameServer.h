#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

#include "server/FormReader.h"
#include "server/GameStore.h"
#include "server/WriteLimiter.h"

namespace qv::server {

struct ServerLimits {
  std::size_t maxBodyBytes = 8u << 20;
  WriteRate writes;
  std::size_t threads = 32;
};

// The game server: every request the game sends, answered from the store, on 127.0.0.1 only
// (the game speaks plain HTTP to a loopback server alone).
class GameServer {
 public:
  // The texts files the game reads under "/QV/TXT/"; only the first two kinds are written.
  static bool IsWritableText(std::string_view name);
  static bool IsReadableText(std::string_view name);
  static constexpr std::string_view kSupportersFile = "PurchaseList.txt";
  // A published lobby player from the fields of the game's publish request; false (the form
  // saying why) when a field is missing or out of its bounds.
  static bool ReadLobbyPlayer(FormReader& form, GameStore::LobbyPlayer& player);

  GameServer(GameStore& store, ServerLimits limits = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Listens on 127.0.0.1:port (0: any free port) on its own threads; false when the port
  // cannot be had.
  bool Start(int port);
  int Port() const { return port_; }
  // Ends listening and waits for the requests in progress.
  void Stop();

 private:
  struct Reply {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Reply(FormReader&)>;

  void Post(const char* path, bool write, Handler handler);
  void Routes();

  GameStore& store_;
  ServerLimits limits_;
  WriteLimiter limiter_;
  httplib::Server http_;
  std::thread thread_;
  int listenSocket_ = -1;
  int port_ = 0;
};

}  // namespace qv::server
