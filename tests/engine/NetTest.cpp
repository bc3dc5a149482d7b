#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/codec/Url.h"
#include "engine/net/Http.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"

namespace {

using namespace std::chrono_literals;
using engine::FormFields;
using engine::Http;
using engine::HttpRequest;
using engine::HttpTestServer;
using engine::TestReply;

// Stands in for the frame loop: hands results over until the request is done.
bool PumpUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = 5000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
    Http::RunCompletions();
    std::this_thread::sleep_for(1ms);
  }
  return request.IsDone();
}

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StaticReset::RunAll();
    engine::Settings::Set(engine::Settings::kGameServerUrl, server.BaseUrl());
  }
  void TearDown() override { Http::Shutdown(); }
  HttpTestServer server;
};

TEST_F(NetTest, PostedFormFieldsArriveByteForByte) {
  server.Reply("/QV/Check_Block_01.php", 200, " 1\n");
  const FormFields fields = {{"uniqueID", "Android-5F3A-1B&x=1"},
                             {"nick", "용사 김철수"},
                             {"comment", "100% + [ok] @home (\"quoted\") 'single' {brace} |pipe| \\ ~_.-"},
                             {"empty", ""},
                             {"nick", "repeated name"}};
  HttpRequest request = Http::PostForm("/QV/Check_Block_01.php", fields);
  ASSERT_TRUE(PumpUntilDone(request));
  EXPECT_FALSE(request.isError()) << request.Result().error;
  EXPECT_EQ(request.Result().status, 200);
  EXPECT_EQ(request.text(), " 1\n");

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/QV/Check_Block_01.php");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].form, fields);
  EXPECT_EQ(seen[0].body, engine::Url::EncodeForm(fields));
}

TEST_F(NetTest, GetJoinsBasePrefixPathAndEncodedQuery) {
  server.Reply("/cpi/GetList.php", 200, "{\"list\":[]}");
  HttpRequest request = Http::GetFrom(server.BaseUrl() + "/cpi/", "GetList.php",
                                      {{"Type", "GetList_V2"}, {"User", "a b&c"}});
  ASSERT_TRUE(PumpUntilDone(request));
  EXPECT_FALSE(request.isError());
  EXPECT_EQ(request.text(), "{\"list\":[]}");
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/cpi/GetList.php");
  EXPECT_EQ(seen[0].query, (FormFields{{"Type", "GetList_V2"}, {"User", "a b&c"}}));

  HttpRequest file = Http::Get("/QV/TXT/ChatList_krw.txt");
  ASSERT_TRUE(PumpUntilDone(file));
  EXPECT_TRUE(file.isError());  // no handler: 404
  EXPECT_EQ(file.Result().status, 404);
}

TEST_F(NetTest, ServerErrorsAndTransportFailuresAreErrors) {
  server.Reply("/QV/Get_Coupon_01.php", 500, "boom");
  server.Reply("/QV/ok.php", 399, "odd but not an error");
  HttpRequest failed = Http::PostForm("/QV/Get_Coupon_01.php", {{"code", "X"}});
  HttpRequest odd = Http::PostForm("/QV/ok.php", {});
  ASSERT_TRUE(PumpUntilDone(failed));
  ASSERT_TRUE(PumpUntilDone(odd));
  EXPECT_TRUE(failed.isError());
  EXPECT_EQ(failed.Result().status, 500);
  EXPECT_EQ(failed.text(), "boom");
  EXPECT_FALSE(odd.isError());

  std::string base = server.BaseUrl();
  server.Stop();
  HttpRequest refused = Http::PostFormTo(base, "/QV/Get_Coupon_01.php", {{"code", "X"}});
  ASSERT_TRUE(PumpUntilDone(refused));
  EXPECT_TRUE(refused.isError());
  EXPECT_EQ(refused.Result().status, 0);
  EXPECT_FALSE(refused.Result().error.empty());

  for (const char* bad : {"ftp://127.0.0.1/", "127.0.0.1:80", "http://"}) {
    HttpRequest request = Http::GetFrom(bad, "/x");
    ASSERT_TRUE(PumpUntilDone(request)) << bad;
    EXPECT_TRUE(request.isError()) << bad;
  }
}

TEST_F(NetTest, SlowRepliesTimeOutWithoutRetry) {
  Http::SetTimeouts({1000ms, 200ms, 2000ms});
  TestReply slow;
  slow.body = "late";
  slow.delay = 3000ms;
  server.Reply("/slow", slow);
  auto start = std::chrono::steady_clock::now();
  HttpRequest request = Http::Get("/slow");
  ASSERT_TRUE(PumpUntilDone(request));
  EXPECT_TRUE(request.isError());
  EXPECT_EQ(request.Result().status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_EQ(server.Requests().size(), 1u);  // no second attempt
  server.Stop();
}

TEST_F(NetTest, RequestsOverlapAndCompleteOnlyThroughTheFrameLoop) {
  // The handler holds every reply until all three requests are in: they must be in flight at once.
  server.Handle("/wait", [this](const engine::RecordedRequest& r) {
    bool all = server.WaitForRequests(3, 3000ms);
    return TestReply{all ? 200 : 503, r.form.empty() ? "" : r.form[0].second, "text/plain", {}, {}};
  });
  std::vector<HttpRequest> requests;
  for (const char* n : {"a", "b", "c"}) requests.push_back(Http::PostForm("/wait", {{"n", n}}));
  EXPECT_EQ(Http::Pending(), 3);
  ASSERT_TRUE(server.WaitForRequests(3, 3000ms));
  std::this_thread::sleep_for(200ms);
  for (const auto& request : requests) EXPECT_FALSE(request.IsDone());  // not before a frame
  for (const auto& request : requests) ASSERT_TRUE(PumpUntilDone(request));
  EXPECT_EQ(requests[0].text(), "a");
  EXPECT_EQ(requests[1].text(), "b");
  EXPECT_EQ(requests[2].text(), "c");
  for (const auto& request : requests) EXPECT_FALSE(request.isError());
  EXPECT_EQ(Http::Pending(), 0);
}

TEST_F(NetTest, OverlongRepliesAreCutOffAsErrors) {
  server.Reply("/huge", 200, std::string(Http::kMaxReplyBytes + 1, 'x'));
  HttpRequest request = Http::Get("/huge");
  ASSERT_TRUE(PumpUntilDone(request, 20000ms));
  EXPECT_TRUE(request.isError());
  EXPECT_TRUE(request.text().empty());
}

TEST_F(NetTest, ReplyDateFeedsTheNetworkClock) {
  TestReply dated;
  dated.body = "0";
  dated.headers = {{"Date", "Wed, 11 Mar 2026 14:30:00 GMT"}};
  server.Reply("/dated", dated);
  TestReply failedDated = dated;
  failedDated.status = 500;
  failedDated.headers = {{"Date", "Thu, 01 Jan 2015 00:00:00 GMT"}};
  server.Reply("/failed", failedDated);

  EXPECT_FALSE(engine::NetworkClock::HasServerTime());
  HttpRequest request = Http::Get("/dated");
  ASSERT_TRUE(PumpUntilDone(request));
  ASSERT_TRUE(engine::NetworkClock::HasServerTime());
  auto expected = *engine::NetworkClock::ParseHttpDate("Wed, 11 Mar 2026 14:30:00 GMT");
  auto now = engine::NetworkClock::UtcNow();
  EXPECT_GE(now, expected);
  EXPECT_LT(now - expected, 5s);

  HttpRequest failed = Http::Get("/failed");
  ASSERT_TRUE(PumpUntilDone(failed));
  EXPECT_GE(engine::NetworkClock::UtcNow(), expected);  // an error reply's date is not trusted
}

}  // namespace

namespace {

TEST(NetHttps, VerifiesTheServerCertificate) {
  engine::StaticReset::RunAll();
  HttpTestServer tls(HttpTestServer::Scheme::Https);
  tls.Reply("/QV/Check_Nick_01.php", 200, "");
  const FormFields fields = {{"countryCode", "krw"}, {"nick", "용사"}};

  // Not trusted: the system authorities do not know this certificate.
  HttpRequest untrusted = Http::PostFormTo(tls.BaseUrl(), "/QV/Check_Nick_01.php", fields);
  ASSERT_TRUE(PumpUntilDone(untrusted));
  EXPECT_TRUE(untrusted.isError());
  EXPECT_TRUE(tls.Requests().empty());

  Http::SetTrustedCertificates(tls.CertificateFile());
  HttpRequest trusted = Http::PostFormTo(tls.BaseUrl(), "/QV/Check_Nick_01.php", fields);
  ASSERT_TRUE(PumpUntilDone(trusted));
  EXPECT_FALSE(trusted.isError()) << trusted.Result().error;
  ASSERT_EQ(tls.Requests().size(), 1u);
  EXPECT_EQ(tls.Requests()[0].form, fields);
  Http::Shutdown();
}

}  // namespace
