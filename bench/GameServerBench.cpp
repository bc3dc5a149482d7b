/*
 * Measures HTTP throughput and answer times over loopback for two servers under the same load, so
 * the cost of the game server's own handling and storage shows as the distance from a server that
 * answers with fixed text. Each benchmark sets up its server once, then hands the port and a
 * request callback to Drive, which runs the client threads and fills in the rate and percentile
 * counters. The callback runs on all client threads at once, so the failure count it shares
 * through Check is atomic.
 */
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/socket.h>

#include "engine/codec/Url.h"
#include "server/GameServer.h"
#include "server/GameStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;
constexpr int kRequestsPerClient = 150;
// An httplib worker stays with a keep-alive connection until it closes, so a pool smaller than the
// 64 clients would leave some waiting for a whole connection to end; 128 leaves room.
constexpr std::size_t kServerThreads = 2 * kClients;

// 64 loopback clients, each on its own keep-alive connection, send their share of requests as
// fast as answers come; the rate and the 99th percentile of the answer times are reported.
void Drive(benchmark::State& state, int port,
           const std::function<void(int, int, httplib::Client&)>& request) {
  // Kept across iterations: with three of them the percentiles come from 3 * 64 * 150 = 28,800
  // samples.
  std::vector<double> latencies;
  std::int64_t total = 0;
  for (auto _ : state) {
    // Sized before any thread starts and never resized after, so each client appends to its own
    // slot without a lock; the slots are read only after the joins.
    std::vector<std::vector<double>> perClient(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      // The client number is captured by value because the loop changes it while earlier threads
      // still run.
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(5));
        for (int i = 0; i < kRequestsPerClient; ++i) {
          auto start = Clock::now();
          request(c, i, client);
          // A failed request or one that timed out is timed too, so the percentiles mean little
          // unless the failures counter is 0.
          perClient[static_cast<std::size_t>(c)].push_back(
              std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
      });
    }
    for (auto& client : clients) client.join();
    for (const auto& times : perClient) latencies.insert(latencies.end(), times.begin(), times.end());
    total += kClients * kRequestsPerClient;
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["requests_per_s"] =
      benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  // With 28,800 sorted samples this reads index 28,512, and the median index 14,400.
  state.counters["p99_us"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
}

void Check(const httplib::Result& reply, std::atomic<int>& failures) {
  // The reply is tested first: without an answer there is no status to read.
  if (!reply || reply->status != 200) ++failures;
}

// The floor: a bare server that answers every request with a fixed text.
void BM_BareFixedTextServer(benchmark::State& state) {
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server.set_tcp_nodelay(true);
  // Set up as the game server is: kept connections and a full listen backlog.
  server.set_keep_alive_max_count(1000);
  // httplib hands its socket only to the options callback, so the callback keeps the descriptor
  // for the second listen call, which raises the backlog once the port is bound. Setting a
  // callback replaces httplib's default options, hence the explicit SO_REUSEADDR.
  int listenSocket = -1;
  server.set_socket_options([&](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket = socket;
  });
  server.Post(".*",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("OK", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  ::listen(listenSocket, SOMAXCONN);
  // listen_after_bind blocks until stop, so it needs its own thread, and stop must come before the
  // join. Clients that connect before it runs wait in the backlog.
  std::thread listener([&] { server.listen_after_bind(); });
  std::atomic<int> failures = 0;
  Drive(state, port, [&](int, int, httplib::Client& client) {
    Check(client.Post("/QV/Get_PVP_Rank_01.php", "countryCode=krw&startIndex=0&getRankCount=10",
                      "application/x-www-form-urlencoded"),
          failures);
  });
  state.counters["failures"] = failures.load();
  server.stop();
  listener.join();
}
// Real time, because the work happens on other threads while the benchmark's own thread waits in
// join.
BENCHMARK(BM_BareFixedTextServer)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The game server on a real database: a third each of ranking publishes, lobby publishes and
// ranking page reads, over a country that holds a thousand ranked players.
void BM_GameServerRankAndLobby(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "qv-server-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the path is taken from the pattern only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  fs::path folder = pattern;
  {
    // The inner block destroys the server first, then the store it uses, both before the folder is
    // removed.
    qv::server::GameStore store(folder / "qv-server.sqlite");
    // Scores run from 0 to 499, each held by two players: seeds 1 and 501 both get 7, so the
    // ranking has ties.
    for (int i = 0; i < 1000; ++i)
      store.SetRank("krw", "seed-" + std::to_string(i), i * 7 % 500, "Seed" + std::to_string(i), "U0VFRA==");
    // Writes from one address far beyond a player's rate: the limit is counted, never reached.
    qv::server::ServerLimits limits;
    limits.writes = {1 << 30, 1e9};
    limits.threads = kServerThreads;
    qv::server::GameServer server(store, limits);
    if (!server.Start(0)) throw std::runtime_error("cannot listen");
    const std::string profile(1200, 'Q');  // about the size of a packed profile
    std::atomic<int> failures = 0;
    Drive(state, server.Port(), [&](int c, int i, httplib::Client& client) {
      // One id per client, so repeated publishes name the same 64 players instead of adding new
      // ones.
      std::string id = "bench-" + std::to_string(c);
      switch (i % 3) {
        case 0:
          Check(client.Post("/QV/Set_PVP_Rank_01.php",
                            engine::Url::EncodeForm({{"uniqueID", id},
                                                     {"rankPoint", std::to_string(i * 5 + c)},
                                                     {"nick", "Bench" + std::to_string(c)},
                                                     {"countryCode", "krw"},
                                                     {"playerData", profile}}),
                            "application/x-www-form-urlencoded"),
                failures);
          break;
        case 1:
          Check(client.Post("/QV/Set_LobbyPlayer_01.php",
                            engine::Url::EncodeForm({{"countryCode", "krw"},
                                                     {"nick", "Bench" + std::to_string(c)},
                                                     {"playTime", std::to_string(i)},
                                                     {"uniqueID", id},
                                                     {"uniquePoint", "1234.5"},
                                                     {"playerData", profile},
                                                     {"ver", "1.0.0"},
                                                     {"cash", "100"}}),
                            "application/x-www-form-urlencoded"),
                failures);
          break;
        default:
          // Start indexes step through 0 to 90 in tens: request 5 asks from 50, request 11 from
          // 10.
          Check(client.Post("/QV/Get_PVP_Rank_01.php",
                            "countryCode=krw&startIndex=" + std::to_string(i % 10 * 10) + "&getRankCount=10",
                            "application/x-www-form-urlencoded"),
                failures);
      }
    });
    state.counters["failures"] = failures.load();
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_GameServerRankAndLobby)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
