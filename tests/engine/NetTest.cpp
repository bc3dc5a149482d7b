/*
 * Runs the HTTP client against servers on the local machine and checks what they receive, what
 * comes back and how failures show. Worker threads carry out the requests, but a result is handed
 * over only while frames run, so a test usually starts a request and then runs frames until it is
 * done or a time limit passes. Most replies come from a server with prepared answers, malformed
 * ones from a server that sends scripted bytes. An HTTP error keeps the status of the server,
 * while a timeout or a lost connection leaves status 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/codec/Url.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/platform/NetworkClock.h"
#include "engine/routine/Routine.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/testing/RawHttpServer.h"

namespace {

using namespace std::chrono_literals;
using engine::FormFields;
using engine::Http;
using engine::HttpRequest;
using engine::HttpTestServer;
using engine::RawStep;
using engine::TestReply;

// A component that posts from a routine, the way game managers do.
class Poster : public engine::Component {
 public:
  std::vector<std::string> journal;
  int framesWhileWaiting = 0;

  // The parameters are taken by value because the coroutine outlives the call that starts it.
  // References to the caller's temporaries would dangle after the first wait.
  engine::Routine Post(std::string path, FormFields fields) {
    journal.push_back("sent");
    HttpRequest reply = Http::PostForm(path, fields);
    co_await reply;
    // Puts either outcome into one line: status 500 with body boom becomes error:500:boom, and a
    // success with body 0 becomes ok:0.
    journal.push_back(reply.isError() ? "error:" + std::to_string(reply.Result().status) + ":" + reply.text()
                                      : "ok:" + reply.text());
  }
  engine::Routine Count() {
    while (true) {
      // Goes up by one per frame, so a wait that blocked the frame loop would leave it almost
      // still.
      ++framesWhileWaiting;
      co_await engine::NextFrame();
    }
  }
};

class NetTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Http::Get and Http::PostForm take only a path and send it to this address. GetFrom and
    // PostFormTo are given their own base.
    engine::Settings::Set(engine::Settings::kGameServerUrl, server.BaseUrl());
  }

  // Runs frames (with a little real time between, for the worker threads) until done.
  bool RunFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    // A steady clock keeps the limit right even if the system time is changed during the run.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      RunFrames(1);
      std::this_thread::sleep_for(1ms);
    }
    // Asked once more, so a condition met in the last frame counts even when the limit has passed
    // by then.
    return done();
  }
  bool RunFramesUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = 5000ms) {
    return RunFramesUntil([&] { return request.IsDone(); }, limit);
  }

  HttpTestServer server;
};

TEST_F(NetTest, PostedFormFieldsArriveByteForByte) {
  server.Reply("/QV/Check_Block_01.php", 200, " 1\n");
  // Each value holds something a careless encoder would spoil: & and = would split a pair, + and %
  // would be decoded into something else, and the Korean text needs several bytes per character.
  // The repeated nick and the empty value show that order, duplicates and blanks survive.
  const FormFields fields = {
      {"uniqueID", "Android-5F3A-1B&x=1"},
      {"nick", "용사 김철수"},
      {"comment", "100% + [ok] @home (\"quoted\") 'single' {brace} |pipe| \\ ~_.-/?#="},
      {"empty", ""},
      {"nick", "repeated name"}};
  HttpRequest request = Http::PostForm("/QV/Check_Block_01.php", fields);
  ASSERT_TRUE(RunFramesUntilDone(request));
  EXPECT_FALSE(request.isError()) << request.Result().error;
  EXPECT_EQ(request.Result().status, 200);
  // The leading space and the line feed belong to the body and are not trimmed.
  EXPECT_EQ(request.text(), " 1\n");

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/QV/Check_Block_01.php");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].form, fields);
  EXPECT_EQ(seen[0].body, engine::Url::EncodeForm(fields));
}

TEST_F(NetTest, RoutineAwaitsTheReplyWhileFramesKeepRunning) {
  TestReply slow;
  slow.body = "0";
  // Long enough for many frames to pass before the reply is there.
  slow.delay = 300ms;
  server.Reply("/LoadGameData.php", slow);
  auto& object = engine::GameObject::Create("MyServerSaveMgr");
  auto& poster = object.AddComponent<Poster>();
  poster.StartRoutine("Count", poster.Count());
  poster.StartRoutine("Load",
                      poster.Post("/LoadGameData.php", {{"ID", "local-player"}, {"Table", "QV_ZEN"}}));
  EXPECT_EQ(poster.journal, std::vector<std::string>{"sent"});  // ran to its wait at once

  ASSERT_TRUE(RunFramesUntil([&] { return poster.journal.size() == 2; }));
  EXPECT_EQ(poster.journal[1], "ok:0");
  // The bound is far below what 300 ms allow, so a slow machine does not fail the test.
  EXPECT_GT(poster.framesWhileWaiting, 5);  // the game went on meanwhile
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].form, (FormFields{{"ID", "local-player"}, {"Table", "QV_ZEN"}}));
}

TEST_F(NetTest, ServerErrorsAndTransportFailuresReachTheRoutineAsErrors) {
  server.Reply("/QV/Get_Coupon_01.php", 500, "boom");
  auto& poster = engine::GameObject::Create("Coupon").AddComponent<Poster>();
  poster.StartRoutine(poster.Post("/QV/Get_Coupon_01.php", {{"code", "X"}}));
  ASSERT_TRUE(RunFramesUntil([&] { return poster.journal.size() == 2; }));
  EXPECT_EQ(poster.journal[1], "error:500:boom");

  // Nothing listens on the server's port any more.
  server.Stop();
  poster.journal.clear();
  poster.StartRoutine(poster.Post("/QV/Get_Coupon_01.php", {{"code", "X"}}));
  ASSERT_TRUE(RunFramesUntil([&] { return poster.journal.size() == 2; }));
  // Without a reply there is neither a status nor a body, which leaves 0 and an empty text.
  EXPECT_EQ(poster.journal[1], "error:0:");
}

TEST_F(NetTest, OnlyA2xxStatusSucceedsAndBadBasesFail) {
  struct Case {
    int status;
    bool error;
  };
  // The values sit at the edges of the success range: 299 is the last that succeeds and 300 the
  // first that fails. A redirect such as 302 is handed back as an error and not followed. A 304
  // reply carries no body by the HTTP standard, so its text is empty.
  const Case cases[] = {{200, false}, {201, false}, {299, false}, {300, true}, {302, true},
                        {304, true},  {399, true},  {404, true},  {500, true}};
  for (const Case& c : cases) {
    server.Reply("/status", c.status, c.status == 304 ? "" : "body");
    HttpRequest request = Http::PostForm("/status", {});
    ASSERT_TRUE(RunFramesUntilDone(request)) << c.status;
    EXPECT_EQ(request.isError(), c.error) << c.status;
    EXPECT_EQ(request.Result().status, c.status);
    EXPECT_EQ(request.text(), c.status == 304 ? "" : "body") << c.status;
    // A failure names its status in the log.
    EXPECT_EQ(Logs().Count("Http: POST /status failed: status " + std::to_string(c.status)), c.error ? 1 : 0);
  }

  HttpRequest missing = Http::Get("/QV/TXT/ChatList_krw.txt");
  ASSERT_TRUE(RunFramesUntilDone(missing));
  EXPECT_TRUE(missing.isError());  // no handler: 404
  EXPECT_EQ(missing.Result().status, 404);

  // A foreign scheme, a missing scheme and a missing host. Each still gives a request that
  // finishes in the normal way, with a cause in its error text.
  for (const char* bad : {"ftp://127.0.0.1/", "127.0.0.1:80", "http://"}) {
    HttpRequest request = Http::GetFrom(bad, "/x");
    ASSERT_TRUE(RunFramesUntilDone(request)) << bad;
    EXPECT_TRUE(request.isError()) << bad;
    EXPECT_FALSE(request.Result().error.empty()) << bad;
  }
  // Nine table rows and the missing path make ten. The bad bases never got to the server, and no
  // failure was sent a second time.
  EXPECT_EQ(server.Requests().size(), std::size(cases) + 1);
}

TEST_F(NetTest, GetJoinsBasePrefixPathAndEncodedQuery) {
  server.Reply("/cpi/GetList.php", 200, "{\"list\":[]}");
  HttpRequest request =
      Http::GetFrom(server.BaseUrl() + "/cpi/", "GetList.php", {{"Type", "GetList_V2"}, {"User", "a b&c+d"}});
  ASSERT_TRUE(RunFramesUntilDone(request));
  EXPECT_FALSE(request.isError());
  EXPECT_EQ(request.text(), "{\"list\":[]}");
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/cpi/GetList.php");
  EXPECT_EQ(seen[0].query, (FormFields{{"Type", "GetList_V2"}, {"User", "a b&c+d"}}));
}

TEST_F(NetTest, SlowRepliesTimeOutWithoutRetry) {
  // All three limits are shorter than the 3000 ms delay of the reply, so the request has to end by
  // timeout.
  Http::SetTimeouts({1000ms, 200ms, 2000ms});
  TestReply slow;
  slow.body = "late";
  slow.delay = 3000ms;
  server.Reply("/slow", slow);
  auto start = std::chrono::steady_clock::now();
  HttpRequest request = Http::Get("/slow");
  ASSERT_TRUE(RunFramesUntilDone(request));
  EXPECT_TRUE(request.isError());
  EXPECT_EQ(request.Result().status, 0);
  // Ending before the delay is over shows that the limit stopped the request and not the late
  // reply.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_EQ(server.Requests().size(), 1u);  // no second attempt
}

TEST_F(NetTest, RequestsOverlapAndCompleteOnlyInTheFrameLoop) {
  // Every reply is held until all three requests are in: they must be in flight at once.
  server.Handle("/wait", [this](const engine::RecordedRequest& r) {
    // Runs on the server's side and blocks there. If requests were sent one after another, the
    // first would wait in vain for the others and be answered with 503.
    bool all = server.WaitForRequests(3, 3000ms);
    // Sends back the caller's own value, so a reply delivered to the wrong request would show.
    return TestReply{all ? 200 : 503, r.form.empty() ? "" : r.form[0].second, "text/plain", {}, {}};
  });
  std::vector<HttpRequest> requests;
  for (const char* n : {"a", "b", "c"}) requests.push_back(Http::PostForm("/wait", {{"n", n}}));
  // Requests count as pending from the moment they are made. The number drops back to 0 once the
  // frame loop has delivered the results.
  EXPECT_EQ(Http::Pending(), 3);
  ASSERT_TRUE(server.WaitForRequests(3, 3000ms));
  // Gives the replies time to arrive. The requests must still be open afterwards, because no frame
  // has run.
  std::this_thread::sleep_for(200ms);
  for (const auto& request : requests) EXPECT_FALSE(request.IsDone());  // not before a frame
  ASSERT_TRUE(
      RunFramesUntil([&] { return requests[0].IsDone() && requests[1].IsDone() && requests[2].IsDone(); }));
  EXPECT_EQ(requests[0].text(), "a");
  EXPECT_EQ(requests[1].text(), "b");
  EXPECT_EQ(requests[2].text(), "c");
  for (const auto& request : requests) EXPECT_FALSE(request.isError());
  EXPECT_EQ(Http::Pending(), 0);
}

TEST_F(NetTest, OverlongRepliesAreCutOffAsErrors) {
  // One byte over the limit, the smallest body that has to be refused.
  server.Reply("/huge", 200, std::string(Http::kMaxReplyBytes + 1, 'x'));
  HttpRequest request = Http::Get("/huge");
  // A reply of this size gets more time than the usual five seconds.
  ASSERT_TRUE(RunFramesUntilDone(request, 20000ms));
  EXPECT_TRUE(request.isError());
  // What had been read before the cut is dropped, so a caller cannot take a partial body for a
  // whole one.
  EXPECT_TRUE(request.text().empty());
}

TEST_F(NetTest, ReplyDateFeedsTheNetworkClock) {
  TestReply dated;
  dated.body = "0";
  dated.headers = {{"Date", "Wed, 11 Mar 2026 14:30:00 GMT"}};
  server.Reply("/dated", dated);
  TestReply failedDated = dated;
  failedDated.status = 500;
  // Years before the first date, so a clock that followed it would fall below the expected time.
  failedDated.headers = {{"Date", "Thu, 01 Jan 2015 00:00:00 GMT"}};
  server.Reply("/failed", failedDated);

  EXPECT_FALSE(engine::NetworkClock::HasServerTime());
  HttpRequest request = Http::Get("/dated");
  ASSERT_TRUE(RunFramesUntilDone(request));
  ASSERT_TRUE(engine::NetworkClock::HasServerTime());
  auto expected = *engine::NetworkClock::ParseHttpDate("Wed, 11 Mar 2026 14:30:00 GMT");
  auto now = engine::NetworkClock::UtcNow();
  EXPECT_GE(now, expected);
  // The clock runs on from the received date, so a few seconds of real time are allowed for.
  EXPECT_LT(now - expected, 5s);

  // A date past what the clock can count is refused with a line; the clock keeps its time.
  TestReply farFuture = dated;
  farFuture.headers = {{"Date", "Fri, 31 Dec 9999 23:59:59 GMT"}};
  server.Reply("/far", farFuture);
  // A capture of its own counts only the lines from here on.
  engine::LogCapture log;
  HttpRequest far = Http::Get("/far");
  ASSERT_TRUE(RunFramesUntilDone(far));
  // Only the date is refused; the reply itself still succeeds.
  EXPECT_FALSE(far.isError());
  EXPECT_EQ(log.Count("Fri, 31 Dec 9999 23:59:59 GMT"), 1);
  EXPECT_GE(engine::NetworkClock::UtcNow(), expected);
  EXPECT_LT(engine::NetworkClock::UtcNow() - expected, 5s);

  HttpRequest failed = Http::Get("/failed");
  ASSERT_TRUE(RunFramesUntilDone(failed));
  EXPECT_GE(engine::NetworkClock::UtcNow(), expected);  // an error reply's date is not trusted

  // Another service (the offer wall, plain HTTP) cannot move the game's clock.
  TestReply other = dated;
  other.headers = {{"Date", "Thu, 01 Jan 2015 00:00:00 GMT"}};
  server.Reply("/other", other);
  // The address is the game server's own. What sets this request apart is that the base is passed
  // in by GetFrom and not taken from the settings.
  HttpRequest offers = Http::GetFrom(server.BaseUrl(), "/other");
  ASSERT_TRUE(RunFramesUntilDone(offers));
  EXPECT_FALSE(offers.isError());
  EXPECT_GE(engine::NetworkClock::UtcNow(), expected);
}

TEST_F(NetTest, HttpsChecksTheServerCertificate) {
  HttpTestServer tls(HttpTestServer::Scheme::Https);
  tls.Reply("/QV/Check_Nick_01.php", 200, "");
  const FormFields fields = {{"countryCode", "krw"}, {"nick", "용사"}};

  // The system's authorities do not know this certificate.
  HttpRequest untrusted = Http::PostFormTo(tls.BaseUrl(), "/QV/Check_Nick_01.php", fields);
  ASSERT_TRUE(RunFramesUntilDone(untrusted));
  EXPECT_TRUE(untrusted.isError());
  // The handshake fails before anything is sent, so the form never gets to the server.
  EXPECT_TRUE(tls.Requests().empty());

  // From here the server's own certificate is accepted as an authority, and the same request goes
  // through.
  Http::SetTrustedCertificates(tls.CertificateFile());
  HttpRequest trusted = Http::PostFormTo(tls.BaseUrl(), "/QV/Check_Nick_01.php", fields);
  ASSERT_TRUE(RunFramesUntilDone(trusted));
  EXPECT_FALSE(trusted.isError()) << trusted.Result().error;
  ASSERT_EQ(tls.Requests().size(), 1u);
  EXPECT_EQ(tls.Requests()[0].form, fields);

  // A trusted certificate for another name is still refused: this one names 127.0.0.1 only.
  const std::string byName = "https://localhost:" + std::to_string(tls.Port());
  HttpRequest otherName = Http::PostFormTo(byName, "/QV/Check_Nick_01.php", fields);
  ASSERT_TRUE(RunFramesUntilDone(otherName));
  EXPECT_TRUE(otherName.isError());
  EXPECT_NE(otherName.Result().error.find("certificate refused"), std::string::npos)
      << otherName.Result().error;
  // Still the one request from the accepted connection.
  EXPECT_EQ(tls.Requests().size(), 1u);
}

TEST_F(NetTest, HostNamesAreLookedUp) {
  server.Reply("/QV/TXT/PurchaseList.txt", 200, "[]");
  HttpRequest request =
      Http::GetFrom("http://localhost:" + std::to_string(server.Port()), "/QV/TXT/PurchaseList.txt");
  ASSERT_TRUE(RunFramesUntilDone(request));
  EXPECT_FALSE(request.isError()) << request.Result().error;
  EXPECT_EQ(request.text(), "[]");

  // Refused or timed out, whichever the resolver here does first.
  Http::SetTimeouts({1000ms, 1000ms, 2000ms});
  // The top-level name invalid is reserved and never resolves.
  HttpRequest nowhere = Http::GetFrom("http://no-such-host.invalid", "/x");
  ASSERT_TRUE(RunFramesUntilDone(nowhere));
  EXPECT_TRUE(nowhere.isError());
  // Checks only for a fragment of the message and the host name, since the wording depends on
  // which of the two outcomes came first.
  EXPECT_NE(nowhere.Result().error.find("look"), std::string::npos) << nowhere.Result().error;
  EXPECT_NE(nowhere.Result().error.find("no-such-host.invalid"), std::string::npos) << nowhere.Result().error;
}

TEST(NetHangUp, APeerThatHangsUpIsATransportError) {
  // The default action of this signal ends the process, so the client itself has to keep a write
  // to a closed connection from raising it.
  std::signal(SIGPIPE, SIG_DFL);  // as a fresh process has it: a hang-up must not kill us
  engine::TestEngine harness;
  // A bare listener that takes each connection and closes it at once, unread.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The port stays zero, which lets the system pick a free one. getsockname reads it back for the
  // address below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  // Accepts a single connection and then ends, so the join below does not wait for further ones.
  std::thread hangUp([listener] {
    int client = accept(listener, nullptr, nullptr);
    if (client >= 0) close(client);
  });
  std::string base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  // The 8 MiB body, 8388608 bytes, is meant to be more than the socket buffers take in, so that
  // the client is still writing when the peer closes.
  HttpRequest request = Http::PostFormTo(base, "/QV/set_text.php", {{"data", std::string(8u << 20, 'x')}});
  auto end = std::chrono::steady_clock::now() + 5000ms;
  while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
    harness.RunFrames(1);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(request.IsDone());
  EXPECT_TRUE(request.isError());
  // The thread uses the listener, so it is joined before the socket is closed.
  hangUp.join();
  close(listener);
}

TEST(NetRawReplies, EveryFramingReadsAndMalformedRepliesFail) {
  struct Case {
    const char* name;
    // Parts of the reply in sending order. A part may also carry a repeat count and a pause, as in
    // the slow case, where a is sent three times to fill a length of 3.
    std::vector<RawStep> steps;
    std::string text;   // the body of a success
    // Empty for replies that must succeed; the loop below chooses its checks by this.
    std::string error;  // or a part of the failure's cause
  };
  const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  // In the first case the chunk sizes 5 and 6 give hello and a space with world, while the
  // extension after the semicolon and the trailing header are skipped. Chunk sizes are
  // hexadecimal, so 1000001 means 16777217 bytes. That chunk and the overlong Content-Length must
  // be refused from the announced size alone, as no such amount of data follows.
  const std::vector<Case> cases = {
      {"chunked",
       {{chunkedHead + "5\r\nhello\r\n6;x=1\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n"}},
       "hello world",
       ""},
      {"until close", {{"HTTP/1.0 200 OK\r\n\r\nuntil close"}}, "until close", ""},
      {"after 100 Continue",
       {{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}},
       "ok",
       ""},
      {"bare line feeds", {{"HTTP/1.1 200 OK\nContent-Length: 2\n\nok"}}, "ok", ""},
      {"slow but in time",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n"}, {"a", 3, 50ms, true}},
       "aaa",
       ""},
      {"not HTTP", {{"SSH-2.0-OpenSSH_9.2\r\n"}}, "", "malformed status line"},
      {"header without colon", {{"HTTP/1.1 200 OK\r\nbroken\r\n\r\n"}}, "", "malformed reply header line"},
      {"unknown coding",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nx"}},
       "",
       "unsupported transfer coding"},
      {"bad chunk size", {{chunkedHead + "zz\r\nhello\r\n0\r\n\r\n"}}, "", "malformed chunk size"},
      {"chunk past the cap", {{chunkedHead + "1000001\r\n"}}, "", "reply longer than"},
      {"length past the cap",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n"}},
       "",
       "reply longer than"},
      {"two lengths",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nok"}},
       "",
       "conflicting"},
      {"signed length",
       {{"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nok"}},
       "",
       "malformed Content-Length"},
      {"cut short",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort"}},
       "",
       "before the reply body ended"},
      {"closed in the headers", {{"HTTP/1.1 200 OK\r\nX-A: 1\r\n"}}, "", "before the reply headers ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own server and engine, so nothing carries over. The server is declared
    // first and therefore outlives the engine that talks to it.
    engine::RawHttpServer server;
    server.Script(c.steps);
    engine::TestEngine harness;
    HttpRequest request = Http::GetFrom(server.BaseUrl(), "/QV/TXT/PurchaseList.txt");
    ASSERT_TRUE(harness.RunFramesUntil([&] { return request.IsDone(); }));
    // One request line per case shows that a malformed reply does not lead to another attempt.
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /QV/TXT/PurchaseList.txt HTTP/1.1"});
    if (c.error.empty()) {
      EXPECT_FALSE(request.isError()) << request.Result().error;
      EXPECT_EQ(request.Result().status, 200);
      EXPECT_EQ(request.text(), c.text);
    } else {
      EXPECT_TRUE(request.isError());
      EXPECT_NE(request.Result().error.find(c.error), std::string::npos) << request.Result().error;
      // Bytes that did arrive are not handed out: the case with 5 of 10 promised bytes gives an
      // empty text.
      EXPECT_TRUE(request.text().empty());
    }
  }
}

TEST(NetShutdown, AnEngineGoingAwayCancelsRequestsInFlight) {
  HttpTestServer server;
  TestReply slow;
  slow.body = "late";
  slow.delay = 5000ms;
  server.Reply("/slow", slow);
  // Declared outside the block so that its result can be read after the engine is gone.
  HttpRequest request;
  auto start = std::chrono::steady_clock::now();
  {
    engine::TestEngine harness;
    request = Http::GetFrom(server.BaseUrl(), "/slow");
    // Waits until the server has the request, so that it is under way when the engine goes down.
    ASSERT_TRUE(server.WaitForRequests(1, 3000ms));
    // Timed anew from just before the take-down. Waiting for the reply would take about 5000 ms,
    // far above the 1000 ms allowed below.
    start = std::chrono::steady_clock::now();
  }  // the worker stops at once; its result never reaches a frame loop
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  // Finished without a single frame: taking the engine down completes the open request as
  // cancelled.
  ASSERT_TRUE(request.IsDone());
  EXPECT_TRUE(request.isError());
  EXPECT_EQ(request.Result().error, "cancelled: the game is closing");
  EXPECT_TRUE(request.text().empty());
  // With no engine running, a request comes back already finished and failed, so a caller never
  // waits for frames that will not come.
  HttpRequest noEngine = Http::GetFrom(server.BaseUrl(), "/slow");
  EXPECT_TRUE(noEngine.IsDone());
  EXPECT_TRUE(noEngine.isError());
}

}  // namespace
