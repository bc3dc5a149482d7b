#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <vector>

#include "engine/net/Http.h"
#include "engine/testing/RawHttpServer.h"
#include "engine/testing/TestEngine.h"

namespace {

using namespace std::chrono_literals;

// Quitting the game with requests held by a server that trickles its headers: the engine must
// go in well under a second (the goal), not after the game's 15 s silence or 30 s deadline.
void BM_QuitWithTrickledRequestsInFlight(benchmark::State& state) {
  engine::RawHttpServer server;
  server.Script({{"HTTP/1.1 200 OK\r\n"}, {"X", 1000000, 100ms, true}});
  const auto requests = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<engine::TestEngine> game;
    game.emplace();
    std::vector<engine::HttpRequest> inFlight;
    const std::size_t before = server.RequestLines().size();
    for (std::size_t i = 0; i < requests; ++i)
      inFlight.push_back(engine::Http::GetFrom(server.BaseUrl(), "/QV/x"));
    server.WaitForRequests(before + requests, 5s);
    state.ResumeTiming();
    game.reset();
    benchmark::DoNotOptimize(inFlight.data());
  }
}
BENCHMARK(BM_QuitWithTrickledRequestsInFlight)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading an ordinary reply of the cloud copy's size, as the frame loop waits for it.
void BM_ReplyOfARecord(benchmark::State& state) {
  engine::RawHttpServer server;
  const std::string body(static_cast<std::size_t>(state.range(0)), 'x');
  server.Script({{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body}});
  engine::TestEngine game;
  for (auto _ : state) {
    engine::HttpRequest request = engine::Http::GetFrom(server.BaseUrl(), "/LoadGameData.php");
    game.RunFramesUntil([&] { return request.IsDone(); });
    if (request.isError()) state.SkipWithError(request.Result().error.c_str());
  }
}
BENCHMARK(BM_ReplyOfARecord)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
