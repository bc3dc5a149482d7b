/*
 * Answers the game's HTTP requests from the store. Routes() registers the form requests through
 * Post(), which applies the write limit, reads and decodes the body and hands the handler a
 * FormReader; the handler reads its fields, calls the store and returns a Reply for Post() to log
 * if refused and send. Handlers run at once on the library's pool threads and share the store and
 * the limiter. Start() binds the port before its listening thread runs, and Stop() joins that
 * thread. Text files are read by a plain GET outside Post().
 */
#include "server/GameServer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <limits>

#include <sys/socket.h>

#include "server/ServerLog.h"

namespace qv::server {

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr std::array<std::string_view, 3> kCountries = {"krw", "jpy", "usd"};
// Part of the `file` field in a write but cut off before the store, so the stored key equals what
// the GET route captures after "/QV/TXT/".
constexpr std::string_view kTextFolder = "TXT/";

// Caps of the fields; a packed profile is a few kilobytes, a record's JSON well under a megabyte.
constexpr std::size_t kIdBytes = 128;
constexpr std::size_t kNickBytes = 64;
constexpr std::size_t kShortBytes = 64;
constexpr std::size_t kProfileBytes = 64u << 10;
constexpr std::size_t kRecordBytes = 4u << 20;
constexpr std::size_t kChatBytes = 16u << 10;
constexpr std::size_t kBoardBytes = 256u << 10;
constexpr std::int64_t kMaxRankCount = 100;
constexpr std::int64_t kMaxLobbyCount = 50;
constexpr std::int64_t kMaxStartIndex = 100000;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// gmtime_r fills the caller's struct, so pool threads share no static buffer. A result such as
// "Thu, 01 Jan 1970 00:00:00 GMT" is 29 characters and fits the buffer with its terminator.
std::string HttpDate() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return buffer;
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "ChatList_krw.txt" and the like: the kind's prefix, a country, ".txt".
bool IsCountryFile(std::string_view name, std::string_view prefix) {
  if (!StartsWith(name, prefix)) return false;
  // The whole rest of the name must match, so "ChatList_krw.txt.bak" is refused.
  for (std::string_view country : kCountries)
    if (name.substr(prefix.size()) == std::string(country) + ".txt") return true;
  return false;
}

// Why a `file` field names no file the game may write, or empty when it does.
std::string FileProblem(std::string_view file) {
  // The last test alone would refuse all of these; the earlier ones only give a more exact reason.
  // "TXT/ChatList_krw.txt" passes them all and returns empty.
  if (file.find('\0') != std::string_view::npos) return "holds a NUL byte";
  if (file.find("..") != std::string_view::npos) return "climbs out of the text folder";
  if (StartsWith(file, "/")) return "is an absolute path";
  // The prefix is tested first because substr throws when the file is shorter than the folder
  // name.
  if (!StartsWith(file, kTextFolder) || !GameServer::IsWritableText(file.substr(kTextFolder.size())))
    return "is not one of the shared text files (TXT/ChatList_<country>.txt, TXT/FreeBoard_02_<country>.txt)";
  return {};
}

// Two entries with points give "a$P$30@b$Q$20", and no entries give an empty body. Nothing is
// escaped here, so ids and profiles must be kept free of both separators when they are stored.
std::string JoinEntries(const std::vector<GameStore::Entry>& entries, bool withPoints) {
  std::string body;
  for (const GameStore::Entry& entry : entries) {
    if (!body.empty()) body += '@';
    body += entry.uniqueId;
    body += '$';
    body += entry.playerData;
    if (withPoints) {
      body += '$';
      body += std::to_string(entry.rankPoint);
    }
  }
  return body;
}

}  // namespace

// Fields are read without a check in between, since the form keeps the first problem and later
// reads return empty. The order therefore decides which problem is reported, and on false `player`
// may be partly filled.
bool GameServer::ReadLobbyPlayer(FormReader& form, GameStore::LobbyPlayer& player) {
  player.country = form.Country();
  player.nick = form.Text("nick", kNickBytes, true);
  player.playTime = form.Integer("playTime", 0, kInt64Max);
  player.uniqueId = form.Text("uniqueID", kIdBytes, true);
  // The bound lies below 2^53, about 9.007e15, so whole points are held exactly in a double.
  player.uniquePoint = form.Decimal("uniquePoint", 0, 1e15);
  player.playerData = form.Packed("playerData", kProfileBytes);
  player.version = form.Text("ver", kShortBytes, true);
  player.cash = form.Integer("cash", 0, kInt64Max);
  return form.Ok();
}

bool GameServer::IsWritableText(std::string_view name) {
  return IsCountryFile(name, "ChatList_") || IsCountryFile(name, "FreeBoard_02_");
}

// The supporters file is the one name that can be read but not written through a request.
bool GameServer::IsReadableText(std::string_view name) {
  return IsWritableText(name) || name == kSupportersFile;
}

// Sets up the library and the routes but opens no port; that is left to Start(). The store is held
// by reference and must outlive the server.
GameServer::GameServer(GameStore& store, ServerLimits limits)
    : store_(store), limits_(limits), limiter_(limits.writes) {
  // The library owns and deletes the queue it gets from this function. A kept-alive connection
  // occupies a pool thread, so the thread count also bounds how many are served at once.
  http_.new_task_queue = [threads = limits_.threads] { return new httplib::ThreadPool(threads); };
  http_.set_payload_max_length(limits_.maxBodyBytes);
  // Headers and body go out in separate writes; without this each reply can wait on a delayed ACK.
  http_.set_tcp_nodelay(true);
  http_.set_keep_alive_max_count(1000);
  // Not the library's SO_REUSEPORT: a second server on a taken port must fail, not share it.
  http_.set_socket_options([this](int socket) {
    // Lets a restarted server bind again while connections of the previous run are still in
    // TIME_WAIT.
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Kept so that Start() can call listen again with a longer backlog.
    listenSocket_ = socket;
  });
  // A client that stalls would otherwise hold its pool thread indefinitely.
  http_.set_read_timeout(std::chrono::seconds(10));
  http_.set_write_timeout(std::chrono::seconds(10));
  // The game's clock trusts the server's reply time.
  http_.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", HttpDate());
    // A cached reply would bring back an old Date along with its old body.
    res.set_header("Cache-Control", "no-store");
  });
  http_.set_error_handler(
      httplib::Server::HandlerWithResponse([this](const httplib::Request& req, httplib::Response& res) {
        // Replies refused by Post() arrive here with their text set and already logged; only
        // bodiless errors, such as an unknown path, get one below.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string why = res.status == 413
                              ? "request body over " + std::to_string(limits_.maxBodyBytes) + " bytes"
                          : res.status == 404 ? "no such path"
                                              : "status " + std::to_string(res.status);
        ServerLog::Warning("qv-server: refused " + req.method + " " + req.path + " from " + req.remote_addr +
                           ": " + why);
        res.set_content("ERR " + why, kText);
        return httplib::Server::HandlerResponse::Handled;
      }));
  http_.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
          // Rethrowing is the way to reach the message inside an exception_ptr. A null pointer or
          // a type outside std::exception keeps "unknown error".
          if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        ServerLog::Error("qv-server: " + req.path + " failed: " + what);
        res.status = 500;
        res.set_content("ERR the server failed; nothing was changed", kText);
      });
  Routes();
}

// Destroying a joinable std::thread ends the process, so the listening thread is joined before the
// members go.
GameServer::~GameServer() { Stop(); }

// A call while the server runs returns false and leaves the port as it is.
bool GameServer::Start(int port) {
  if (thread_.joinable()) return false;
  // Both ways of binding come down to one result: the port in use, or -1 on failure. Failure is
  // then turned into 0, which Port() reports while nothing is bound.
  port_ =
      port == 0 ? http_.bind_to_any_port("127.0.0.1") : (http_.bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) {
    ServerLog::Error("qv-server: cannot listen on 127.0.0.1:" + std::to_string(port));
    port_ = 0;
    return false;
  }
  // The library's backlog of 5 drops connections when many players arrive at once.
  if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
  // Bound sockets queue connections already, so callers may send before the thread runs.
  thread_ = std::thread([this] { http_.listen_after_bind(); });
  return true;
}

// Does nothing before Start() or on a second call, so the destructor can call it in any state.
void GameServer::Stop() {
  if (!thread_.joinable()) return;
  http_.stop();
  thread_.join();
}

// The registered lambda keeps the path pointer, not a copy, so callers must pass a string that
// outlives the server, such as a literal.
void GameServer::Post(const char* path, bool write, Handler handler) {
  // The body is read here rather than by the library, whose own form reader stops at 8 kB.
  http_.Post(path, [this, path, write, handler = std::move(handler)](const httplib::Request& req,
                                                                     httplib::Response& res,
                                                                     const httplib::ContentReader& content) {
    Reply reply;
    int retryAfter = 0;
    // Checked before the body is read, so a refused write costs no buffering. Reads skip the
    // limiter and use up none of an address's allowance.
    if (write && !limiter_.Allow(req.remote_addr, retryAfter)) {
      reply = {429,
               "ERR too many writes from this address; try again in " + std::to_string(retryAfter) + " s"};
      res.set_header("Retry-After", std::to_string(retryAfter));
    } else {
      std::string body;
      bool read = content([&](const char* data, std::size_t length) {
        // The body arrives in pieces; returning true asks for the next one.
        body.append(data, length);
        return true;
      });
      std::optional<engine::FormFields> fields;
      if (read) fields = engine::Url::ParseForm(body);
      if (!read) {
        // The library sets 413 when the body passes the limit; a broken or timed-out read leaves
        // another status and becomes 400.
        reply = res.status == 413
                    ? Reply{413, "ERR request body over " + std::to_string(limits_.maxBodyBytes) + " bytes"}
                    : Reply{400, "ERR the request body could not be read"};
      } else if (!fields) {
        reply = {400, "ERR the form does not decode"};
      } else {
        // The reader refers to `fields`, so it is valid only inside this block and a handler must
        // not keep it.
        FormReader form(*fields);
        reply = handler(form);
        // A form problem overrides whatever the handler returned, even a success. Handlers must
        // therefore finish their field reads and test Ok() before they change the store.
        if (!form.Ok()) reply = {400, "ERR " + form.Problem()};
      }
    }
    // The log drops the leading mark: "ERR code: taken" is logged as "code: taken".
    if (reply.status >= 400)
      ServerLog::Warning(std::string("qv-server: refused ") + path + " from " + req.remote_addr + ": " +
                         reply.body.substr(reply.body.rfind("ERR ", 0) == 0 ? 4 : 0));
    res.status = reply.status;
    res.set_content(reply.body, kText);
  });
}

// Handlers run long after this method returns, so they capture `stored` by value; the two replies
// are static and need no capture.
void GameServer::Routes() {
  static const Reply kStored{200, "OK"};
  static const Reply kNotStored{500, "ERR the server could not store that; nothing was changed"};
  auto stored = [](bool ok) { return ok ? kStored : kNotStored; };

  Post("/SaveGameData.php", true, [this, stored](FormReader& form) {
    std::string id = form.Text("ID", kIdBytes, false);
    std::string table = form.Text("Table", kShortBytes, false);
    std::string data = form.Document("SaveData", kRecordBytes, false);
    if (!form.Ok()) return Reply{};
    return stored(store_.SaveCloudCopy(id, table, data));
  });
  Post("/LoadGameData.php", false, [this](FormReader& form) {
    std::string id = form.Text("ID", kIdBytes, false);
    std::string table = form.Text("Table", kShortBytes, false);
    if (!form.Ok()) return Reply{};
    // "0" stands for no copy, which includes a store that cannot be read.
    return Reply{200, store_.LoadCloudCopy(id, table).value_or("0")};
  });

  Post("/QV/Check_Block_01.php", false, [this](FormReader& form) {
    std::string id = form.Text("uniqueID", kIdBytes, true);
    // The country must be valid but is not used: a block applies to the id in every country.
    form.Country();
    if (!form.Ok()) return Reply{};
    return Reply{200, store_.IsBlocked(id) ? "1" : "0"};
  });

  Post("/QV/Get_Backup_01.php", false, [this](FormReader& form) {
    std::string code = form.Code("code", kShortBytes);
    if (!form.Ok()) return Reply{};
    return Reply{200, store_.IsBackupCodeTaken(code) ? "taken" : "none"};
  });
  Post("/QV/Set_Backup_01.php", true, [this](FormReader& form) {
    std::string data = form.Packed("userData", kRecordBytes);
    std::string nick = form.Text("nick", kNickBytes, true, true);
    std::string id = form.Text("uniqueID", kIdBytes, true);
    std::string code = form.Code("code", kShortBytes);
    if (!form.Ok()) return Reply{};
    // This early test avoids a needless write but does not reserve the code. Two requests can both
    // pass it, and the insert then decides; the second test tells the loser of that race from a
    // storage failure.
    if (store_.IsBackupCodeTaken(code)) return Reply{409, "ERR code: taken; nothing was changed"};
    if (!store_.SaveBackup(code, id, nick, data)) {
      return store_.IsBackupCodeTaken(code) ? Reply{409, "ERR code: taken; nothing was changed"} : kNotStored;
    }
    return kStored;
  });

  Post("/QV/Set_PVP_Rank_01.php", true, [this, stored](FormReader& form) {
    std::string id = form.Text("uniqueID", kIdBytes, true);
    std::int64_t rankPoint = form.Integer("rankPoint", 0, kInt32Max);
    std::string nick = form.Text("nick", kNickBytes, true);
    std::string country = form.Country();
    std::string profile = form.Packed("playerData", kProfileBytes);
    if (!form.Ok()) return Reply{};
    return stored(store_.SetRank(country, id, rankPoint, nick, profile));
  });
  Post("/QV/Get_PVP_Rank_01.php", false, [this](FormReader& form) {
    std::string country = form.Country();
    // Counts from 0: a start of 20 with a count of 10 returns places 21 to 30.
    std::int64_t start = form.Integer("startIndex", 0, kMaxStartIndex);
    std::int64_t count = form.Integer("getRankCount", 1, kMaxRankCount);
    if (!form.Ok()) return Reply{};
    return Reply{200, JoinEntries(store_.Ranking(country, start, count), true)};
  });

  // Builds both lobby handlers, which differ only in the query. The flag is copied into the inner
  // lambda because this call has ended by the time a request arrives.
  auto lobbyRead = [this](bool strongest) {
    return [this, strongest](FormReader& form) {
      std::string country = form.Country();
      std::int64_t count = form.Integer("count", 1, kMaxLobbyCount);
      if (!form.Ok()) return Reply{};
      return Reply{200, JoinEntries(strongest ? store_.StrongestLobbyPlayers(country, count)
                                              : store_.RecentLobbyPlayers(country, count),
                                    false)};
    };
  };
  Post("/QV/Get_LobbyPlayer_01.php", false, lobbyRead(false));
  Post("/QV/Get_LobbyPlayer_UniquePoint_01.php", false, lobbyRead(true));
  Post("/QV/Set_LobbyPlayer_01.php", true, [this, stored](FormReader& form) {
    GameStore::LobbyPlayer player;
    if (!ReadLobbyPlayer(form, player)) return Reply{};
    return stored(store_.SetLobbyPlayer(player));
  });

  Post("/QV/Check_Nick_01.php", false, [this](FormReader& form) {
    std::string country = form.Country();
    std::string nick = form.Text("nick", kNickBytes, true);
    if (!form.Ok()) return Reply{};
    // A free nick is answered with an empty body.
    return Reply{200, store_.IsNickTaken(country, nick) ? "taken" : ""};
  });

  // Redeeming claims a one-player coupon, so it counts as a write (and bounds code guessing).
  Post("/QV/Get_Coupon_01.php", true, [this](FormReader& form) {
    form.Country();
    std::string nick = form.Text("nick", kNickBytes, true);
    std::string code = form.Text("code", kShortBytes, false);
    if (!form.Ok()) return Reply{};
    std::optional<GameStore::Coupon> coupon = store_.RedeemCoupon(code, nick);
    // Covers an unknown code as well as a claim that could not be stored.
    if (!coupon) return Reply{200, "none"};
    // usedBy is the value from before this request, so a player who has just claimed the coupon
    // gets an empty third field, as in "1$R$$E$T". A filled one names who had it earlier.
    return Reply{200, coupon->flag + "$" + coupon->reward + "$" + coupon->usedBy + "$" + coupon->expiry +
                          "$" + coupon->type};
  });

  Post("/QV/set_text.php", true, [this, stored](FormReader& form) {
    // Read with Document() rather than Text() so that control characters reach FileProblem(),
    // which has its own wording for a NUL byte.
    std::string file = form.Document("file", kShortBytes, false);
    if (!form.Ok()) return Reply{};
    if (std::string problem = FileProblem(file); !problem.empty()) return Reply{400, "ERR file: " + problem};
    std::string name = file.substr(kTextFolder.size());
    // The cap depends on the name, so the file has to be accepted before the data is read. Empty
    // data is allowed and clears the file.
    std::string data = form.Document("data", StartsWith(name, "ChatList_") ? kChatBytes : kBoardBytes, true);
    if (!form.Ok()) return Reply{};
    return stored(store_.PutText(name, data));
  });

  http_.Get("/QV/TXT/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    if (!IsReadableText(name)) {
      // The body stays empty so that the error handler writes the text and the log line.
      res.status = 404;
      return;
    }
    // A file nobody wrote yet reads as empty, so the first chat message of a country can be written.
    res.set_content(store_.Text(name).value_or(""), kText);
  });
}

}  // namespace qv::server
