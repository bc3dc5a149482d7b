/*
 * Keeps the server's data in one SQLite file in WAL mode, so reads continue while a write commits.
 * Write methods pass a lambda to Write(), which gathers the lambdas of concurrent callers and lets
 * one caller commit them together on the single writer connection. Read methods borrow a pooled
 * connection through AcquireReader(), and both sides run SQL through Statement, which uses the
 * connection's cache of prepared statements. A background thread copies the log into the database
 * file. When the file cannot be used, writer_ stays null, writes return failure and reads find
 * nothing.
 */
#include "server/GameStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <system_error>

#include "server/ServerLog.h"

namespace qv::server {

namespace {

// Stored in the file's user_version. Raising it does not alter existing tables, because the schema
// only creates what is absent; a changed column needs a step of its own in CreateSchema().
constexpr int kSchemaVersion = 1;

// The queries rely on these keys and indexes. Each ON CONFLICT clause needs the matching primary
// key, ranking_order has the same order as Ranking(), and the nick indexes use the NOCASE
// comparison of IsNickTaken(). Change them together.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS cloud_copies (
  id TEXT NOT NULL, edition TEXT NOT NULL, data TEXT NOT NULL, saved_at INTEGER NOT NULL,
  PRIMARY KEY (id, edition));
CREATE TABLE IF NOT EXISTS blocked_players (
  unique_id TEXT PRIMARY KEY, blocked_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS backups (
  code TEXT PRIMARY KEY, unique_id TEXT NOT NULL, nick TEXT NOT NULL, user_data TEXT NOT NULL,
  saved_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ranking (
  country TEXT NOT NULL, unique_id TEXT NOT NULL, rank_point INTEGER NOT NULL, nick TEXT NOT NULL,
  player_data TEXT NOT NULL, reached_at INTEGER NOT NULL, PRIMARY KEY (country, unique_id));
CREATE INDEX IF NOT EXISTS ranking_order ON ranking (country, rank_point DESC, reached_at, unique_id);
CREATE INDEX IF NOT EXISTS ranking_nick ON ranking (country, nick COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS lobby_players (
  country TEXT NOT NULL, unique_id TEXT NOT NULL, nick TEXT NOT NULL, play_time INTEGER NOT NULL,
  unique_point REAL NOT NULL, player_data TEXT NOT NULL, version TEXT NOT NULL, cash INTEGER NOT NULL,
  updated_at INTEGER NOT NULL, PRIMARY KEY (country, unique_id));
CREATE INDEX IF NOT EXISTS lobby_recent ON lobby_players (country, updated_at DESC);
CREATE INDEX IF NOT EXISTS lobby_strongest ON lobby_players (country, unique_point DESC);
CREATE INDEX IF NOT EXISTS lobby_nick ON lobby_players (country, nick COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS coupons (
  code TEXT PRIMARY KEY, flag TEXT NOT NULL, reward TEXT NOT NULL, used_by TEXT NOT NULL,
  expiry TEXT NOT NULL, type TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS text_files (
  name TEXT PRIMARY KEY, body TEXT NOT NULL, updated_at INTEGER NOT NULL);
)sql";

// Microseconds since the epoch: orders writes that land within one second.
std::int64_t Now() {
  // Wall-clock time, because the values are stored and compared across restarts, where a steady
  // clock has no common start.
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Owns a database handle and the statements prepared on it. Connections are opened without
// SQLite's own mutex, so one may be used by only one thread at a time: the pool ensures this for
// readers, and the committing flag for the writer.
struct GameStore::Connection {
  sqlite3* db = nullptr;
  // Keeps the SQL pointer itself as the key, so the text must live as long as the connection, as a
  // literal does.
  std::vector<std::pair<const char*, sqlite3_stmt*>> statements;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    // Statements go first, since sqlite3_close refuses to close a handle that still has some.
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    if (db) sqlite3_close(db);
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  void Fail(std::string_view what) {
    // sqlite3_errmsg describes the latest call on this connection, so this must run before
    // anything else uses it.
    ServerLog::Error("qv-server: database error (" + std::string(sqlite3_errmsg(db)) +
                     ") in: " + std::string(what));
  }
  sqlite3_stmt* Prepare(const char* sql) {
    // Equal pointers settle most lookups; strcmp catches the same SQL written in two places. A hit
    // returns the same statement object, so two Statements with equal SQL must not be alive at
    // once on one connection.
    for (auto& [text, stmt] : statements)
      if (text == sql || std::strcmp(text, sql) == 0) return stmt;
    sqlite3_stmt* stmt = nullptr;
    // The flag tells SQLite that the statement will be kept for long. A failed one is not cached,
    // so the next use prepares it again.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      Fail(sql);
      return nullptr;
    }
    statements.emplace_back(sql, stmt);
    return stmt;
  }
};

// Lends a connection to one read and puts it back in the pool at the end of the scope.
class GameStore::Reader {
 public:
  Reader(GameStore& store, std::unique_ptr<Connection> connection)
      : store_(store), connection_(std::move(connection)) {}
  // A moved-from Reader holds null, so just the last holder returns the connection.
  Reader(Reader&&) = default;
  // Declare a Statement after its Reader: locals are destroyed in reverse, so the statement is
  // reset before another thread can be given the connection.
  ~Reader() {
    if (!connection_) return;
    std::lock_guard lock(store_.readersMutex_);
    store_.idleReaders_.push_back(std::move(connection_));
  }
  Connection& operator*() { return *connection_; }
  explicit operator bool() const { return connection_ != nullptr; }

 private:
  GameStore& store_;
  std::unique_ptr<Connection> connection_;
};

// A cached statement, bound for one use and reset when the use ends.
class GameStore::Statement {
 public:
  // If preparing fails, the pointer is null and the object stays usable: binds do nothing, Row()
  // reports no row, and Run() is false because last_ keeps its initial SQLITE_OK.
  Statement(Connection& connection, const char* sql)
      : connection_(connection), stmt_(connection.Prepare(sql)) {}
  ~Statement() {
    if (stmt_) {
      // Without the reset, a query left before its last row would keep its read snapshot open and
      // hold back checkpoints. Clearing the bindings drops the previous caller's values from the
      // cached statement.
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(std::string_view text) {
    // Positions start at 1 and rise with each call, so binds must follow the order of the
    // placeholders. The length is passed because a view need not end in NUL, and SQLite takes its
    // own copy of the text.
    if (stmt_) sqlite3_bind_text64(stmt_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
  }
  Statement& Bind(std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, ++index_, value);
    return *this;
  }
  Statement& Bind(double value) {
    if (stmt_) sqlite3_bind_double(stmt_, ++index_, value);
    return *this;
  }

  // True while a row is there; an error is logged and reads as the end.
  bool Row() {
    if (!stmt_) return false;
    last_ = sqlite3_step(stmt_);
    if (last_ == SQLITE_ROW) return true;
    if (last_ != SQLITE_DONE) connection_.Fail(sqlite3_sql(stmt_));
    return false;
  }
  // One step is enough for statements that change data, which finish in it. A returned row also
  // counts as success.
  bool Run() {
    Row();
    return last_ == SQLITE_DONE || last_ == SQLITE_ROW;
  }
  // Rows the last write changed.
  int Changes() const { return sqlite3_changes(connection_.db); }

  std::string Text(int column) const {
    // The text is fetched before its length, as SQLite wants for the length to match it. Using the
    // length keeps embedded NUL bytes, and SQL NULL reads as empty. Valid only while Row() has
    // returned true.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  Connection& connection_;
  sqlite3_stmt* stmt_;
  int index_ = 0;
  int last_ = SQLITE_OK;
};

std::unique_ptr<GameStore::Connection> GameStore::Open(std::string& error) {
  auto connection = std::make_unique<Connection>();
  // SQLite usually returns a handle even when opening fails. The message is read from it, and the
  // connection's destructor then closes it.
  if (sqlite3_open_v2(file_.c_str(), &connection->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open " + file_.string() + ": " +
            (connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
    return nullptr;
  }
  // Waits up to 5 seconds for a lock held by another connection before giving up with a busy
  // error.
  sqlite3_busy_timeout(connection->db, 5000);
  return connection;
}

// Does not throw when the database is unusable: the reason goes into error_, and the null writer_
// marks the store as closed for the other methods.
GameStore::GameStore(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  // A failure here is not reported by itself; opening the file then fails and supplies the
  // message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::unique_ptr<Connection> writer = Open(error_);
  if (!writer) return;
  // A file that is not a database of ours is left as it is: the operator decides. Checkpoints
  // are the checkpointer's, not the committing request's.
  if (!writer->Exec("PRAGMA journal_mode=WAL") || !writer->Exec("PRAGMA synchronous=NORMAL") ||
      !writer->Exec("PRAGMA wal_autocheckpoint=0") || !CreateSchema(*writer)) {
    // error_ is filled at this point only if CreateSchema() gave a reason, such as a newer
    // version; otherwise SQLite's own message is used.
    error_ = "cannot use " + file.string() + " as the game server's database: " +
             (error_.empty() ? std::string(sqlite3_errmsg(writer->db)) : error_);
    return;
  }
  // Set only once everything has succeeded and before the checkpointer starts. It then stays
  // unchanged until destruction, which is why other threads test it without a lock.
  writer_ = std::move(writer);
  checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

// No read or write may still be running, since a Reader returns its connection to this object. The
// checkpointer is joined first because it has a connection of its own.
GameStore::~GameStore() {
  if (checkpointer_.joinable()) {
    {
      // Setting the flag under the mutex keeps the loop from testing it just before the change and
      // then sleeping through the wake-up.
      std::lock_guard lock(checkpointMutex_);
      checkpointStopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
  }
  idleReaders_.clear();
  // The last connection to close folds the log into the database file.
  writer_.reset();
}

// Works on its own connection, so it takes neither the writer nor a pooled reader. If that cannot
// be opened the thread ends, and the log is folded in when the store closes.
void GameStore::CheckpointLoop() {
  std::string error;
  std::unique_ptr<Connection> connection = Open(error);
  std::unique_lock lock(checkpointMutex_);
  while (connection && !checkpointStopping_) {
    // Waking early merely brings a checkpoint forward; the stop flag is tested again before the
    // work.
    checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
    if (checkpointStopping_) break;
    // Released during the disk work so that the destructor can set the flag meanwhile.
    lock.unlock();
    // A passive checkpoint waits for neither readers nor the writer. It copies what it can and
    // leaves the rest for the next round, so its result needs no handling.
    sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
}

// The result is false when the store is closed or no connection can be opened, so callers must
// test it before using `*`.
GameStore::Reader GameStore::AcquireReader() {
  {
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      std::unique_ptr<Connection> connection = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      // The Reader is built directly in the caller, so none is destroyed here while readersMutex_
      // is held; its destructor locks that same mutex.
      return Reader(*this, std::move(connection));
    }
  }
  std::string error;
  // Opened outside the lock so that other reads need not wait. The pool has no cap: it grows to
  // the largest number of reads that ran at once and is emptied in the destructor.
  std::unique_ptr<Connection> connection = writer_ ? Open(error) : nullptr;
  if (!connection && writer_) ServerLog::Error("qv-server: " + error);
  return Reader(*this, std::move(connection));
}

// Blocks until the batch holding this write has ended, and returns true only if it was committed.
// The body may run on another caller's thread, yet it can capture by reference because its owner
// waits here. A body must not call Write() itself: it would wait for the commit it is part of.
bool GameStore::Write(const std::function<bool(Connection&)>& body) {
  if (!writer_) return false;
  // Lives on this stack while the queue points to it, so the method may not return before it is
  // finished.
  PendingWrite pending{&body};
  std::unique_lock lock(writesMutex_);
  writes_.push_back(&pending);
  // The first writer to find no commit running commits what has gathered, its own write too;
  // the others wait for that commit or lead the next.
  while (!pending.finished) {
    if (committing_) {
      // The loop tests again after waking, because the commit that ended may have been for an
      // earlier batch.
      writesDone_.wait(lock);
      continue;
    }
    // Suppose A commits alone while B and C queue up. When A ends, whichever wakes first, say B,
    // takes both writes, and C then finds its own finished.
    committing_ = true;
    std::vector<PendingWrite*> batch;
    batch.swap(writes_);
    // Unlocked so that new writes can queue for the next batch during the commit; the flag keeps
    // them off the writer connection.
    lock.unlock();
    Commit(batch);
    lock.lock();
    committing_ = false;
    writesDone_.notify_all();
  }
  return pending.stored;
}

void GameStore::Commit(const std::vector<PendingWrite*>& batch) {
  // Each write sits in a savepoint of its own, so a refused one takes nothing else with it.
  Connection& w = *writer_;
  auto run = [&](const char* sql) { return Statement(w, sql).Run(); };
  // IMMEDIATE takes the write lock at once, so a busy database shows here, before a body has run,
  // and not halfway through the batch.
  bool open = run("BEGIN IMMEDIATE");
  for (PendingWrite* write : batch) {
    if (!open) break;
    run("SAVEPOINT one_write");
    write->stored = (*write->body)(w);
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, so the release below is
    // needed in both cases.
    if (!write->stored) run("ROLLBACK TO one_write");
    run("RELEASE one_write");
  }
  // A failed commit can leave the transaction open, which would make the next BEGIN fail.
  if (open && !run("COMMIT")) {
    w.Exec("ROLLBACK");
    open = false;
  }
  // With three writes of which the second is refused, a good commit yields true, false, true; a
  // failed one yields false for all three.
  for (PendingWrite* write : batch) {
    write->stored = open && write->stored;
    write->finished = true;
  }
}

bool GameStore::CreateSchema(Connection& c) {
  // A new file reads as version 0, so -1 remains only when the query itself fails, as on a file
  // that is not a database.
  int version = -1;
  {
    // The enclosing block resets this query, and so ends its read, before the transaction begins.
    Statement query(c, "PRAGMA user_version");
    if (query.Row()) version = static_cast<int>(query.Int(0));
  }
  if (version < 0) return false;
  if (version > kSchemaVersion) {
    error_ = "it was written by a newer qv-server";
    return false;
  }
  if (!c.Exec("BEGIN IMMEDIATE")) return false;
  if (!c.Exec(kSchema) || !c.Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()) ||
      !c.Exec("COMMIT")) {
    c.Exec("ROLLBACK");
    return false;
  }
  return true;
}

// Keeps one copy per id and edition; a later save replaces the data and its time.
bool GameStore::SaveCloudCopy(std::string_view id, std::string_view edition, std::string_view data) {
  return Write([&](Connection& w) {
    return Statement(
               w,
               "INSERT INTO cloud_copies (id, edition, data, saved_at) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (id, edition) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at")
        .Bind(id)
        .Bind(edition)
        .Bind(data)
        .Bind(Now())
        .Run();
  });
}

std::optional<std::string> GameStore::LoadCloudCopy(std::string_view id, std::string_view edition) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader, "SELECT data FROM cloud_copies WHERE id = ? AND edition = ?");
  query.Bind(id).Bind(edition);
  if (query.Row()) return query.Text(0);
  return std::nullopt;
}

// Repeating either call succeeds. A second block keeps the first blocked_at, and unblocking
// someone who was not blocked deletes no rows, which Run() still counts as success.
bool GameStore::SetBlocked(std::string_view uniqueId, bool blocked) {
  return Write([&](Connection& w) {
    if (!blocked) return Statement(w, "DELETE FROM blocked_players WHERE unique_id = ?").Bind(uniqueId).Run();
    return Statement(w, "INSERT OR IGNORE INTO blocked_players (unique_id, blocked_at) VALUES (?, ?)")
        .Bind(uniqueId)
        .Bind(Now())
        .Run();
  });
}

bool GameStore::IsBlocked(std::string_view uniqueId) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader, "SELECT 1 FROM blocked_players WHERE unique_id = ?");
  query.Bind(uniqueId);
  return query.Row();
}

// Also false when no connection is available, so the answer is only a hint; SaveBackup() has the
// final word.
bool GameStore::IsBackupCodeTaken(std::string_view code) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader, "SELECT 1 FROM backups WHERE code = ?");
  query.Bind(code);
  return query.Row();
}

bool GameStore::SaveBackup(std::string_view code, std::string_view uniqueId, std::string_view nick,
                           std::string_view userData) {
  return Write([&](Connection& w) {
    Statement insert(
        w,
        "INSERT OR IGNORE INTO backups (code, unique_id, nick, user_data, saved_at) VALUES (?, ?, ?, ?, ?)");
    insert.Bind(code).Bind(uniqueId).Bind(nick).Bind(userData).Bind(Now());
    // An ignored duplicate runs without error but changes 0 rows, so the count shows whether the
    // code was free. An existing backup is never overwritten here.
    return insert.Run() && insert.Changes() == 1;
  });
}

std::optional<std::string> GameStore::LoadBackup(std::string_view code) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader, "SELECT user_data FROM backups WHERE code = ?");
  query.Bind(code);
  if (query.Row()) return query.Text(0);
  return std::nullopt;
}

// Equal points rank by reached_at. With 1200 points reached at time 10, publishing 1200 again at
// 50 keeps 10, while 1250 at 60 stores 60. Plain column names in the update mean the old row, so
// the order of the assignments does not matter.
bool GameStore::SetRank(std::string_view country, std::string_view uniqueId, std::int64_t rankPoint,
                        std::string_view nick, std::string_view playerData) {
  return Write([&](Connection& w) {
    // The time a point was reached stays while the point does, so a re-publish keeps the place.
    return Statement(
               w,
               "INSERT INTO ranking (country, unique_id, rank_point, nick, player_data, reached_at) "
               "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (country, unique_id) DO UPDATE SET "
               "reached_at = CASE WHEN rank_point = excluded.rank_point THEN reached_at ELSE "
               "excluded.reached_at END, "
               "rank_point = excluded.rank_point, nick = excluded.nick, player_data = excluded.player_data")
        .Bind(country)
        .Bind(uniqueId)
        .Bind(rankPoint)
        .Bind(nick)
        .Bind(playerData)
        .Bind(Now())
        .Run();
  });
}

std::vector<GameStore::Entry> GameStore::Ranking(std::string_view country, std::int64_t startIndex,
                                                 std::int64_t count) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader,
                  "SELECT unique_id, player_data, rank_point FROM ranking WHERE country = ? "
                  "ORDER BY rank_point DESC, reached_at, unique_id LIMIT ? OFFSET ?");
  // LIMIT comes before OFFSET in the SQL, so the count is bound before the start, the reverse of
  // the parameters. The id as last sort key gives ties a fixed order, so pages of an unchanged
  // table do not overlap.
  query.Bind(country).Bind(count).Bind(startIndex);
  std::vector<Entry> entries;
  while (query.Row()) entries.push_back({query.Text(0), query.Text(1), query.Int(2)});
  return entries;
}

bool GameStore::SetLobbyPlayer(const LobbyPlayer& p) {
  return Write([&](Connection& w) {
    return Statement(
               w,
               "INSERT INTO lobby_players (country, unique_id, nick, play_time, unique_point, player_data, "
               "version, cash, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
               "ON CONFLICT (country, unique_id) DO UPDATE SET nick = excluded.nick, "
               "play_time = excluded.play_time, unique_point = excluded.unique_point, "
               "player_data = excluded.player_data, version = excluded.version, cash = excluded.cash, "
               "updated_at = excluded.updated_at")
        .Bind(p.country)
        .Bind(p.uniqueId)
        .Bind(p.nick)
        .Bind(p.playTime)
        .Bind(p.uniquePoint)
        .Bind(p.playerData)
        .Bind(p.version)
        .Bind(p.cash)
        .Bind(Now())
        .Run();
  });
}

// Draws at random from the 100 most recently updated players of the country, so repeated calls
// vary and a count above 100 still gives at most 100. These entries carry 0 as their rank point.
std::vector<GameStore::Entry> GameStore::RecentLobbyPlayers(std::string_view country, std::int64_t count) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader,
                  "SELECT unique_id, player_data FROM (SELECT unique_id, player_data FROM lobby_players "
                  "WHERE country = ? ORDER BY updated_at DESC LIMIT 100) ORDER BY random() LIMIT ?");
  query.Bind(country).Bind(count);
  std::vector<Entry> entries;
  while (query.Row()) entries.push_back({query.Text(0), query.Text(1), 0});
  return entries;
}

// Unlike the recent list this order is not random: equal points put the latest update first.
std::vector<GameStore::Entry> GameStore::StrongestLobbyPlayers(std::string_view country, std::int64_t count) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader,
                  "SELECT unique_id, player_data FROM lobby_players WHERE country = ? "
                  "ORDER BY unique_point DESC, updated_at DESC LIMIT ?");
  query.Bind(country).Bind(count);
  std::vector<Entry> entries;
  while (query.Row()) entries.push_back({query.Text(0), query.Text(1), 0});
  return entries;
}

// Looks in both the lobby and the ranking of one country. NOCASE folds ASCII letters only, so
// "Kim" matches "KIM" while other scripts must match exactly. The numbered placeholders reuse two
// bound values in four places.
bool GameStore::IsNickTaken(std::string_view country, std::string_view nick) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader,
                  "SELECT 1 FROM lobby_players WHERE country = ?1 AND nick = ?2 COLLATE NOCASE "
                  "UNION ALL SELECT 1 FROM ranking WHERE country = ?1 AND nick = ?2 COLLATE NOCASE LIMIT 1");
  query.Bind(country).Bind(nick);
  return query.Row();
}

// False both when the code already exists and when the write fails.
bool GameStore::AddCoupon(const Coupon& coupon) {
  std::optional<std::size_t> added = AddCoupons({coupon});
  return added && *added == 1;
}

// The list is stored as one write: an error on one coupon rolls back them all and returns nothing.
// Codes already present are skipped without failing, so adding A, B, A to an empty table returns
// 2.
std::optional<std::size_t> GameStore::AddCoupons(const std::vector<Coupon>& coupons) {
  std::size_t added = 0;
  bool stored = Write([&](Connection& w) {
    for (const Coupon& c : coupons) {
      Statement insert(w,
                       "INSERT OR IGNORE INTO coupons (code, flag, reward, used_by, expiry, type) VALUES (?, "
                       "?, ?, ?, ?, ?)");
      insert.Bind(c.code).Bind(c.flag).Bind(c.reward).Bind(c.usedBy).Bind(c.expiry).Bind(c.type);
      if (!insert.Run()) return false;
      added += static_cast<std::size_t>(insert.Changes());
    }
    return true;
  });
  if (!stored) return std::nullopt;
  return added;
}

// The lookup and the claim run in the same write, so no other claim can come between them. The
// returned coupon shows the state before the claim: an empty usedBy means that this caller got it.
std::optional<GameStore::Coupon> GameStore::RedeemCoupon(std::string_view code, std::string_view nick) {
  std::optional<Coupon> coupon;
  bool stored = Write([&](Connection& w) {
    {
      Statement query(w, "SELECT flag, reward, used_by, expiry, type FROM coupons WHERE code = ?");
      query.Bind(code);
      // An unknown code is no failure: true ends the write normally and the coupon stays empty.
      if (!query.Row()) return true;
      coupon = Coupon{std::string(code), query.Text(0), query.Text(1),
                      query.Text(2),     query.Text(3), query.Text(4)};
    }
    // A coupon with flag "0" or an earlier user is returned unchanged for the caller to interpret.
    if (coupon->flag == "0" || !coupon->usedBy.empty()) return true;
    // Only the first asker claims it, however many ask at once.
    Statement claim(w, "UPDATE coupons SET used_by = ? WHERE code = ? AND used_by = ''");
    claim.Bind(nick).Bind(code);
    return claim.Run();
  });
  // The coupon may have been filled before the commit failed; it is withheld because the claim was
  // not stored.
  if (!stored) return std::nullopt;
  return coupon;
}

// Tells a file never written, which gives nothing, from one stored with an empty body.
std::optional<std::string> GameStore::Text(std::string_view name) {
  Reader reader = AcquireReader();
  if (!reader) return {};
  Statement query(*reader, "SELECT body FROM text_files WHERE name = ?");
  query.Bind(name);
  if (query.Row()) return query.Text(0);
  return std::nullopt;
}

// Replaces the whole body, so of two writers to one name the later in commit order wins.
bool GameStore::PutText(std::string_view name, std::string_view body) {
  return Write([&](Connection& w) {
    return Statement(
               w,
               "INSERT INTO text_files (name, body, updated_at) VALUES (?, ?, ?) "
               "ON CONFLICT (name) DO UPDATE SET body = excluded.body, updated_at = excluded.updated_at")
        .Bind(name)
        .Bind(body)
        .Bind(Now())
        .Run();
  });
}

}  // namespace qv::server
