#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qv::server {

// Everything the game server keeps, in one SQLite file (WAL; every write one transaction;
// every statement prepared once with bound values). Safe to call from many threads: writes
// take turns on one connection, reads run on a pool of their own.
class GameStore {
 public:
  // One ranking or lobby entry as the game lists it.
  struct Entry {
    std::string uniqueId;
    std::string playerData;
    std::int64_t rankPoint = 0;
  };
  struct Coupon {
    std::string code;
    std::string flag;    // "0": anyone, no checks; otherwise one player, until the expiry
    std::string reward;  // "Cash(100),Item_000500(3)"
    std::string usedBy;
    std::string expiry;
    std::string type;
  };
  struct LobbyPlayer {
    std::string country;
    std::string uniqueId;
    std::string nick;
    std::int64_t playTime = 0;
    double uniquePoint = 0;
    std::string playerData;
    std::string version;
    std::int64_t cash = 0;
  };

  // Opens (or creates) the database file; on failure Error() says why and every call fails.
  explicit GameStore(const std::filesystem::path& file);
  ~GameStore();
  GameStore(const GameStore&) = delete;
  GameStore& operator=(const GameStore&) = delete;

  bool IsOpen() const { return writer_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Cloud copy: one per (id, edition), replaced by each save.
  bool SaveCloudCopy(std::string_view id, std::string_view edition, std::string_view data);
  std::optional<std::string> LoadCloudCopy(std::string_view id, std::string_view edition);

  bool SetBlocked(std::string_view uniqueId, bool blocked);
  bool IsBlocked(std::string_view uniqueId);

  bool IsBackupCodeTaken(std::string_view code);
  // False when the code is taken already (the first backup under a code stays).
  bool SaveBackup(std::string_view code, std::string_view uniqueId, std::string_view nick,
                  std::string_view userData);
  std::optional<std::string> LoadBackup(std::string_view code);

  // One entry per (country, player), replaced by each publish.
  bool SetRank(std::string_view country, std::string_view uniqueId, std::int64_t rankPoint,
               std::string_view nick, std::string_view playerData);
  // Best first; equal points in the order they were reached.
  std::vector<Entry> Ranking(std::string_view country, std::int64_t startIndex, std::int64_t count);

  bool SetLobbyPlayer(const LobbyPlayer& player);
  // A random few of the players who published last.
  std::vector<Entry> RecentLobbyPlayers(std::string_view country, std::int64_t count);
  // The strongest heroes first.
  std::vector<Entry> StrongestLobbyPlayers(std::string_view country, std::int64_t count);

  // A nick is taken when a player of that country published it, letters compared without case.
  bool IsNickTaken(std::string_view country, std::string_view nick);

  // False when the code exists already.
  bool AddCoupon(const Coupon& coupon);
  // All in one transaction; codes that exist already stay as they are. The number added, or
  // nothing when the store failed (and nothing was added).
  std::optional<std::size_t> AddCoupons(const std::vector<Coupon>& coupons);
  // The coupon as the asking player sees it: a one-player coupon nobody holds yet becomes this
  // nick's, and its first reply still shows it free.
  std::optional<Coupon> RedeemCoupon(std::string_view code, std::string_view nick);

  std::optional<std::string> Text(std::string_view name);
  bool PutText(std::string_view name, std::string_view body);

 private:
  class Statement;
  struct Connection;
  // A reader connection of the pool for one call; back to the pool when it goes.
  class Reader;

  std::unique_ptr<Connection> Open(std::string& error);
  bool CreateSchema(Connection& connection);
  Reader AcquireReader();
  struct PendingWrite {
    const std::function<bool(Connection&)>* body;
    bool stored = false;
    bool finished = false;
  };
  // Runs the body on the writer's connection inside the next commit; true when the body
  // succeeded and the commit went through.
  bool Write(const std::function<bool(Connection&)>& body);
  void Commit(const std::vector<PendingWrite*>& batch);
  void CheckpointLoop();

  std::filesystem::path file_;
  std::string error_;
  // Writes that gather while a commit runs go out in the next one (a commit costs about as much
  // for one write as for forty); reads run beside them on their own connections (WAL).
  std::unique_ptr<Connection> writer_;
  std::mutex writesMutex_;
  std::condition_variable writesDone_;
  std::vector<PendingWrite*> writes_;
  bool committing_ = false;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;
  // Checkpoints run here, so no request waits on the database file's sync.
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointStopping_ = false;
  std::thread checkpointer_;
};

}  // namespace qv::server
