#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

#include "server/GameServer.h"
#include "server/GameStore.h"

namespace qv::server {

// A game server of its own for one test: a fresh database in a temporary folder, listening on
// a free port of 127.0.0.1, and a client to ask it. Throws when it cannot start.
class LocalGameServer {
 public:
  struct Answer {
    int status = 0;  // 0: no reply (transport error)
    std::string body;
  };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  // Tests of other things write more than a player would: the write limit is set high.
  LocalGameServer() : LocalGameServer(ServerLimits{8u << 20, {10000, 1000.0}, 8}) {}
  explicit LocalGameServer(ServerLimits limits);
  ~LocalGameServer();
  LocalGameServer(const LocalGameServer&) = delete;
  LocalGameServer& operator=(const LocalGameServer&) = delete;

  GameStore& Store() { return *store_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }

  Answer Post(const std::string& path, const Fields& fields);
  // The body as it stands, form-encoded or not.
  Answer PostRaw(const std::string& path, const std::string& body);
  Answer Get(const std::string& path);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<GameStore> store_;
  std::unique_ptr<GameServer> server_;
};

}  // namespace qv::server
