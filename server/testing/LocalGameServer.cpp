/*
 * Runs a real store and server in a temporary folder and talks to them over HTTP on the loopback
 * address. The constructor builds folder, store and server in that order, because each needs the
 * one before, and the destructor undoes them in reverse. Each request opens a client of its own.
 */
#include "server/testing/LocalGameServer.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/codec/Url.h"

namespace qv::server {

LocalGameServer::LocalGameServer(ServerLimits limits) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-server-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("LocalGameServer: no temporary folder");
  folder_ = pattern;
  store_ = std::make_unique<GameStore>(folder_ / "qv-server.sqlite");
  if (!store_->IsOpen()) throw std::runtime_error("LocalGameServer: " + store_->Error());
  // Overrides the thread count the caller passed in.
  limits.threads = 8;
  server_ = std::make_unique<GameServer>(*store_, limits);
  if (!server_->Start(0)) throw std::runtime_error("LocalGameServer: cannot listen on 127.0.0.1");
}

LocalGameServer::~LocalGameServer() {
  // The server was given the store by reference, so it goes first; the store follows before its
  // database folder is deleted.
  server_.reset();
  store_.reset();
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

LocalGameServer::Answer LocalGameServer::Post(const std::string& path, const Fields& fields) {
  return PostRaw(path, engine::Url::EncodeForm(fields));
}

LocalGameServer::Answer LocalGameServer::PostRaw(const std::string& path, const std::string& body) {
  httplib::Client client("127.0.0.1", server_->Port());
  auto reply = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  if (!reply) return {};
  return {reply->status, reply->body};
}

LocalGameServer::Answer LocalGameServer::Get(const std::string& path) {
  httplib::Client client("127.0.0.1", server_->Port());
  auto reply = client.Get(path.c_str());
  if (!reply) return {};
  return {reply->status, reply->body};
}

}  // namespace qv::server
