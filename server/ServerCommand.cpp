/*
 * Turns qv-server's arguments into one action and an exit status, talking to the database through
 * a GameStore that lives only as long as the command. Run picks a branch by the leading words,
 * Parse sorts the remaining arguments, and the input is checked in full before WithStore opens the
 * database, so refused input never touches it. Bad arguments end in status 2 with the usage text,
 * while unreadable files, bad file contents and store failures end in 1. Serve is the long-running
 * case: it opens the store, starts a GameServer on it, announces the port and then waits for a
 * signal before stopping.
 */
#include "server/ServerCommand.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include <pthread.h>

#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"

namespace qv::server {

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultPort = 8765;
// 64 shifted left by 20 is 67108864 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t kMaxOperatorFileBytes = 64u << 20;

// ASCII ranges spelled out, so the answer doesn't depend on the locale and the bytes of non-ASCII
// UTF-8 letters are refused.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// True for an empty text, so callers that need at least one character test for that themselves.
bool AllOf(std::string_view text, bool (*pred)(char)) {
  for (char c : text)
    if (!pred(c)) return false;
  return true;
}

// Built on IsWordChar: widening that set widens what a coupon code may contain too.
bool IsAlnum(char c) { return IsWordChar(c) && c != '_'; }

// Options after the positional words: "--name value" pairs and bare flags.
struct Options {
  // Positional words in the order given, without the command words that the caller skipped.
  std::vector<std::string> words;
  // Keys keep their dashes, as in "--data", and repeated options are all stored in order.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> flags;
  // Not empty when parsing stopped early; the other fields then hold only what came before the bad
  // argument, so callers test this first.
  std::string problem;

  // The first match wins: "--port 1 --port 2" gives "1".
  std::optional<std::string> Value(std::string_view name) const {
    for (const auto& [key, value] : values)
      if (key == name) return value;
    return std::nullopt;
  }
  bool Flag(std::string_view name) const {
    for (const auto& flag : flags)
      if (flag == name) return true;
    return false;
  }
};

// Starts at index from, past the command words. For "coupon add A1 Cash(5) --once" with from = 2,
// words becomes A1 and Cash(5), and flags becomes --once. Words and options may be mixed in any
// order.
Options Parse(const std::vector<std::string>& args, std::size_t from,
              std::initializer_list<std::string_view> valueOptions,
              std::initializer_list<std::string_view> flagOptions) {
  Options options;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // rfind with position 0 can match only at the start, which makes this a prefix test. A single
    // dash doesn't count as an option, so "-5" becomes a word.
    if (arg.rfind("--", 0) != 0) {
      options.words.push_back(arg);
      continue;
    }
    bool known = false;
    for (std::string_view name : valueOptions) {
      if (arg != name) continue;
      known = true;
      if (i + 1 >= args.size()) {
        options.problem = arg + " needs a value";
        return options;
      }
      // Takes the next argument whatever it looks like, even one starting with "--", and steps i
      // past it so it isn't read again as a word. arg is still bound to the option name for the
      // rest of the loop.
      options.values.emplace_back(arg, args[++i]);
    }
    for (std::string_view name : flagOptions) {
      if (arg != name) continue;
      known = true;
      options.flags.push_back(arg);
    }
    if (!known) {
      options.problem = "unknown option " + arg;
      return options;
    }
  }
  return options;
}

fs::path DataDir(const Options& options) {
  if (auto dir = options.Value("--data")) return *dir;
  return engine::Settings::DefaultSaveDir();
}

// Prints the reason itself, so callers just return 1 on false. The size is checked before any
// content is read, which keeps an oversized file out of memory.
bool ReadOperatorFile(const fs::path& file, std::string& text, std::ostream& err) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    err << "qv-server: cannot read " << file.string() << ": " << ec.message() << "\n";
    return false;
  }
  if (size > kMaxOperatorFileBytes) {
    err << "qv-server: " << file.string() << " is larger than " << kMaxOperatorFileBytes << " bytes\n";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that didn't open has failbit set without eofbit and is caught here; otherwise it would
  // pass for an empty text.
  if (!in.good() && !in.eof()) {
    err << "qv-server: cannot read " << file.string() << "\n";
    return false;
  }
  return true;
}

// Splits one row written by the developer tools' CSV writer.
std::vector<std::string> SplitRow(std::string_view line) {
  // Starts with one column, so an empty line gives one empty column and n separators outside
  // quotes give n + 1 columns. For example, a;"b;c";"d""e" becomes a, b;c and d"e.
  std::vector<std::string> columns(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote character. This has to be
      // tested before the closing quote, or the field would end at the first of the pair.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        columns.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        columns.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      columns.emplace_back();
    } else {
      columns.back() += c;
    }
  }
  return columns;
}

// The body's return value becomes the exit status. The store is closed when this returns, so the
// body must not keep a reference to it.
int WithStore(const Options& options, std::ostream& err, const std::function<int(GameStore&)>& body) {
  fs::path file = DataDir(options) / ServerCommand::kDatabaseName;
  GameStore store(file);
  if (!store.IsOpen()) {
    err << "qv-server: " << store.Error() << "\n";
    return 1;
  }
  return body(store);
}

}  // namespace

std::string ServerCommand::Usage() {
  return "usage: qv-server serve [--port N] [--data DIR] [--port-file FILE] [--log-in-data]\n"
         "       qv-server block ID [--data DIR]\n"
         "       qv-server unblock ID [--data DIR]\n"
         "       qv-server coupon add CODE REWARD [--type TYPE] [--once] [--expiry DATE] [--data DIR]\n"
         "       qv-server coupon import FILE [--data DIR]\n"
         "       qv-server supporters set FILE [--data DIR]\n"
         "       qv-server lobby add FILE [--data DIR]\n"
         "The database is " +
         std::string(kDatabaseName) +
         " in DIR (default: the game's save folder). serve listens on 127.0.0.1 (port " +
         std::to_string(kDefaultPort) + "; 0 picks a free one).\n";
}

// Reports the first problem found. Both the single-coupon command and the file import pass through
// here, so a rule changed here applies to both. Lengths are counted in bytes, so a nick in a
// non-Latin script reaches the limit with fewer letters.
std::string ServerCommand::CouponProblem(const GameStore::Coupon& c) {
  if (c.code.empty() || c.code.size() > 64 || !AllOf(c.code, IsAlnum))
    return "the code must be 1 to 64 letters and digits";
  if (c.flag.empty() || c.flag.find_first_of("@$\r\n") != std::string::npos)
    return "the flag must be a plain text";
  if (!c.type.empty() && (c.type.size() > 32 || !AllOf(c.type, IsWordChar)))
    return "the type must be up to 32 letters, digits or \"_\"";
  for (const std::string* text : {&c.usedBy, &c.expiry})
    if (text->size() > 64 || text->find_first_of("@$\r\n") != std::string::npos ||
        !engine::Utf8::IsValid(*text))
      return "the used-by nick and the expiry must be short texts without \"@\", \"$\" or line breaks";
  // Entries "Code(count)", separated by ",": the game splits at "," and cuts at "(".
  if (c.reward.empty()) return "the reward is empty";
  std::string_view rest = c.reward;
  // In "Cash(100),Item_000500(3)" the first comma is at 9, so the first entry is "Cash(100)" and
  // the rest is "Item_000500(3)". With no comma left, substr takes the whole rest and the loop
  // ends after it. A trailing comma leaves an empty last entry, which is refused for having no
  // "(".
  while (true) {
    std::size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    std::size_t open = entry.find('(');
    // The size test asks for at least one character between the brackets: "A(1)" has open = 1 and
    // size 4, which is just enough, while "A()" with size 3 is refused. It also keeps the length
    // open + 1 to the closing bracket from wrapping below zero in the substr calls.
    if (open == std::string_view::npos || open == 0 || entry.size() < open + 3 || entry.back() != ')' ||
        !AllOf(entry.substr(0, open), IsWordChar) ||
        entry.substr(open + 1, entry.size() - open - 2).find_first_of("()$@\r\n") != std::string_view::npos)
      return "reward entry \"" + std::string(entry) + "\" is not of the form Code(count)";
    std::string_view code = entry.substr(0, open);
    std::string_view count = entry.substr(open + 1, entry.size() - open - 2);
    // Custom may carry any text that passed the checks above; every other code needs a number.
    // Since the split at commas comes first, a Custom text can't contain one.
    if (code != "Custom") {
      long long number = 0;
      auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), number);
      // The ptr test refuses leftovers such as "3x", where from_chars stops at the x; a number too
      // large for long long is reported through ec.
      if (ec != std::errc() || ptr != count.data() + count.size() || number <= 0)
        return "reward entry \"" + std::string(entry) + "\" needs a whole count above 0";
    }
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return {};
}

// Only checks; the caller stores the text as it was read. An empty "_List" passes, and extra
// fields are ignored.
std::string ServerCommand::SupportersProblem(std::string_view json) {
  // The false turns exceptions off, so a syntax error comes back as a discarded value.
  nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
  if (list.is_discarded()) return "not JSON";
  if (!list.is_object() || !list.contains("_List") || !list["_List"].is_array())
    return "not an object with a \"_List\" array";
  for (const auto& entry : list["_List"]) {
    // contains must come before each lookup: entry is const, and operator[] on a const object
    // requires the key to exist.
    if (!entry.is_object() || !entry.contains("_Nick") || !entry["_Nick"].is_string() ||
        !entry.contains("_PurchaseValue") || !entry["_PurchaseValue"].is_string())
      return "an entry of \"_List\" lacks the texts \"_Nick\" and \"_PurchaseValue\"";
  }
  return {};
}

// Appends rows as they pass, so after a false return coupons still holds the rows before the bad
// one and the caller must drop them. Lines are cut before quotes are looked at, so a quoted field
// can't span two lines.
bool ServerCommand::ReadCouponFile(std::string_view text, std::vector<GameStore::Coupon>& coupons,
                                   std::string& problem) {
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first column.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines are skipped, so the number in a message matches the line in the
    // file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string> columns = SplitRow(line);
    if (columns.size() < 8) {
      problem = "line " + std::to_string(lineNumber) + ": " + std::to_string(columns.size()) +
                " columns, 8 expected";
      return false;
    }
    // The order is that of Coupon's fields: code, flag, reward, usedBy, expiry, type. All are
    // strings, so the compiler wouldn't notice a swap. Indexes 0 and 6 are not used, and columns
    // after the eighth are ignored.
    GameStore::Coupon coupon{columns[1], columns[4], columns[3], columns[5], columns[7], columns[2]};
    if (std::string why = CouponProblem(coupon); !why.empty()) {
      problem = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    coupons.push_back(std::move(coupon));
  }
  return true;
}

// Each branch returns on its own. A "coupon" with a second word other than add or import matches
// none of them and ends as an unknown command.
int ServerCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto usage = [&](const std::string& problem) {
    if (!problem.empty()) err << "qv-server: " << problem << "\n";
    err << Usage();
    return 2;
  };
  if (args.empty()) return usage("");
  const std::string& command = args[0];

  if (command == "help" || command == "--help" || command == "-h") {
    out << Usage();
    return 0;
  }

  if (command == "serve") {
    Options options = Parse(args, 1, {"--port", "--data", "--port-file"}, {"--log-in-data"});
    if (!options.problem.empty()) return usage(options.problem);
    if (!options.words.empty()) return usage("serve takes no word \"" + options.words[0] + "\"");
    int port = kDefaultPort;
    if (auto text = options.Value("--port")) {
      auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), port);
      // Refuses trailing characters as in "80a", values that overflow int, and anything outside 0
      // to 65535; 0 stays valid.
      if (ec != std::errc() || ptr != text->data() + text->size() || port < 0 || port > 65535)
        return usage("--port needs a number from 0 to 65535");
    }
    // An absent --port-file becomes an empty path, which Serve takes as no port file wanted.
    return Serve(DataDir(options), port, options.Value("--port-file").value_or(""),
                 options.Flag("--log-in-data"), out, err);
  }

  if (command == "block" || command == "unblock") {
    Options options = Parse(args, 1, {"--data"}, {});
    if (!options.problem.empty()) return usage(options.problem);
    if (options.words.size() != 1) return usage(command + " takes one player id");
    const std::string& id = options.words[0];
    if (id.empty() || id.size() > 128 || id.find_first_of("@$\r\n") != std::string::npos)
      return usage("a player id is 1 to 128 characters without \"@\", \"$\" or line breaks");
    return WithStore(options, err, [&](GameStore& store) {
      if (!store.SetBlocked(id, command == "block")) return 1;
      out << (command == "block" ? "blocked " : "unblocked ") << id << "\n";
      return 0;
    });
  }

  if (command == "coupon" && args.size() >= 2 && args[1] == "add") {
    Options options = Parse(args, 2, {"--data", "--type", "--expiry"}, {"--once"});
    if (!options.problem.empty()) return usage(options.problem);
    if (options.words.size() != 2) return usage("coupon add takes a code and a reward");
    bool once = options.Flag("--once");
    std::optional<std::string> expiry = options.Value("--expiry");
    if (expiry && !once)
      return usage("--expiry needs --once: the game checks the expiry of one-player coupons only");
    // The game reads the expiry with a lenient date parser; a far date keeps the coupon open.
    GameStore::Coupon coupon{options.words[0],
                             once ? "1" : "0",
                             options.words[1],
                             "",
                             once ? expiry.value_or("9999-12-31") : "",
                             options.Value("--type").value_or("")};
    // Checks the finished coupon, defaults included, before the store is opened.
    if (std::string problem = CouponProblem(coupon); !problem.empty()) return usage(problem);
    return WithStore(options, err, [&](GameStore& store) {
      if (!store.AddCoupon(coupon)) {
        err << "qv-server: coupon " << coupon.code
            << " exists already (or the store failed); nothing changed\n";
        return 1;
      }
      out << "coupon " << coupon.code << " added\n";
      return 0;
    });
  }

  if (command == "coupon" && args.size() >= 2 && args[1] == "import") {
    Options options = Parse(args, 2, {"--data"}, {});
    if (!options.problem.empty()) return usage(options.problem);
    if (options.words.size() != 1) return usage("coupon import takes one file");
    std::string text;
    if (!ReadOperatorFile(options.words[0], text, err)) return 1;
    std::vector<GameStore::Coupon> coupons;
    std::string problem;
    // One bad row refuses the whole file, before the store is opened.
    if (!ReadCouponFile(text, coupons, problem)) {
      err << "qv-server: " << options.words[0] << ": " << problem << "; nothing imported\n";
      return 1;
    }
    return WithStore(options, err, [&](GameStore& store) {
      std::optional<std::size_t> added = store.AddCoupons(coupons);
      // An empty optional means failure, while a count of 0 is a success in which every code
      // existed already. With 5 rows and 3 added, the message reports 2 that existed.
      if (!added) {
        err << "qv-server: the store failed; nothing imported\n";
        return 1;
      }
      out << *added << " coupons added, " << coupons.size() - *added << " existed already\n";
      return 0;
    });
  }

  if (command == "supporters" && args.size() >= 2 && args[1] == "set") {
    Options options = Parse(args, 2, {"--data"}, {});
    if (!options.problem.empty()) return usage(options.problem);
    if (options.words.size() != 1) return usage("supporters set takes one file");
    std::string text;
    if (!ReadOperatorFile(options.words[0], text, err)) return 1;
    if (std::string problem = SupportersProblem(text); !problem.empty()) {
      err << "qv-server: " << options.words[0] << ": " << problem << "; the list stays as it was\n";
      return 1;
    }
    return WithStore(options, err, [&](GameStore& store) {
      if (!store.PutText(GameServer::kSupportersFile, text)) return 1;
      out << "supporters list set\n";
      return 0;
    });
  }

  // A player published into the town, as the game's publish request would: FILE holds its
  // fields as "name=value" lines.
  if (command == "lobby" && args.size() >= 2 && args[1] == "add") {
    Options options = Parse(args, 2, {"--data"}, {});
    if (!options.problem.empty()) return usage(options.problem);
    if (options.words.size() != 1) return usage("lobby add takes one file");
    std::string text;
    if (!ReadOperatorFile(options.words[0], text, err)) return 1;
    engine::FormFields fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Blank lines and lines whose first character is "#" are skipped.
      if (line.empty() || line.front() == '#') continue;
      // Splits at the first "=" only, so "a=b=c" gives the name "a" and the value "b=c".
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) {
        err << "qv-server: " << options.words[0] << ": \"" << line.substr(0, 40)
            << "\" is not a name=value line; nothing was added\n";
        return 1;
      }
      fields.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    FormReader form(fields);
    GameStore::LobbyPlayer player;
    if (!GameServer::ReadLobbyPlayer(form, player)) {
      err << "qv-server: " << options.words[0] << ": " << form.Problem() << "; nothing was added\n";
      return 1;
    }
    return WithStore(options, err, [&](GameStore& store) {
      if (!store.SetLobbyPlayer(player)) return 1;
      out << "lobby player " << player.nick << " added\n";
      return 0;
    });
  }

  return usage("unknown command \"" + command + "\"");
}

// Returns 1 when startup fails at any of its checked steps; otherwise it holds the calling thread
// until sigwait returns.
int ServerCommand::Serve(const fs::path& dataDir, int port, const fs::path& portFile, bool logInData,
                         std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // Creates missing parent folders too and accepts an existing one, so a first start with a new
  // --data works.
  fs::create_directories(dataDir, ec);
  engine::Log::SetVerbose(true);
  if (logInData && !ServerLog::ToFile(dataDir / kLogName)) return 1;
  // Declared before the server, so it is destroyed after it and outlives the object that was given
  // a reference to it.
  GameStore store(dataDir / kDatabaseName);
  if (!store.IsOpen()) {
    ServerLog::Error("qv-server: " + store.Error());
    err << "qv-server: " << store.Error() << "\n";
    return 1;
  }
  // The signals wait for sigwait below; every server thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  GameServer server(store);
  if (!server.Start(port)) {
    err << "qv-server: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  // Asks the server for its port, because with port 0 the number actually in use is known only
  // after Start.
  std::string address = "http://127.0.0.1:" + std::to_string(server.Port());
  ServerLog::Info("qv-server: serving " + address + " with " + (dataDir / kDatabaseName).string());
  // Flushed at once, since this thread blocks soon after and a program reading the output through
  // a pipe would otherwise not see the address.
  out << "qv-server: serving " << address << "\n" << std::flush;
  if (!portFile.empty()) {
    // Written whole, then renamed, so a reader never sees half a number.
    fs::path partial = portFile;
    // Appended to the full name, so "port.txt" gives "port.txt.partial" in the same folder, and
    // the rename doesn't have to cross file systems.
    partial += ".partial";
    {
      // The inner block closes the stream, so the number is flushed before the rename.
      std::ofstream file(partial);
      file << server.Port() << "\n";
    }
    fs::rename(partial, portFile, ec);
    if (ec) {
      err << "qv-server: cannot write " << portFile.string() << ": " << ec.message() << "\n";
      // The server is already listening here, so it is stopped before the failure is returned.
      server.Stop();
      return 1;
    }
  }
  // sigwait needs somewhere to put the signal number; both signals lead to the same stop.
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  ServerLog::Info("qv-server: stopped");
  return 0;
}

}  // namespace qv::server
