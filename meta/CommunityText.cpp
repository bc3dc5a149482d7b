/*
 * Names the per-country chat and board files and turns their contents into records and back. Chat
 * travels as plain JSON, while the board is also encoded and zipped. Parsing failures end here as
 * a logged empty optional, so callers test the result and need no exception handling.
 */
#include "meta/CommunityText.h"

#include <charconv>

#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/SimpleScript.h"
#include "core/Zipper.h"
#include "engine/log/Log.h"

namespace qv {

namespace {

// The result is a view into the caller's text and is valid only as long as that text; input of
// nothing but white space gives an empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string CommunityText::ChatFile(std::string_view country) {
  return "TXT/ChatList_" + std::string(country) + ".txt";
}

std::string CommunityText::BoardFile(std::string_view country) {
  return "TXT/FreeBoard_02_" + std::string(country) + ".txt";
}

std::string CommunityText::MyChatFile() { return ChatFile(MyUtil::GetCountryCode()); }
std::string CommunityText::MyBoardFile() { return BoardFile(MyUtil::GetCountryCode()); }

// Only reading needs the prefix: "TXT/ChatList_krw.txt" becomes "/QV/TXT/ChatList_krw.txt", while
// the chat's write request sends the bare name.
std::string CommunityText::ReadPath(std::string_view file) {
  // The files live under "/QV/"; their names start "TXT/".
  return "/QV/" + std::string(file);
}

std::optional<MyChatList> CommunityText::ParseChat(std::string_view text) {
  const std::string_view body = Trim(text);
  // An empty file is an ordinary state, so it gives none without a warning.
  if (body.empty()) return std::nullopt;
  try {
    return RecordJson::Parse<MyChatList>(body);
  } catch (const RecordJsonError& error) {
    engine::Log::Warning(std::string("CommunityText: the chat file is not a chat list (") + error.what() +
                         ")");
    return std::nullopt;
  }
}

void CommunityText::AppendChat(MyChatList& list, MyChatData message) {
  list._List.push_back(std::move(message));
  // Erases size minus four entries from the front: with five messages the first goes, with seven
  // the first three.
  if (list._List.size() > kChatKeep)
    list._List.erase(list._List.begin(), list._List.end() - static_cast<std::ptrdiff_t>(kChatKeep));
}

std::string CommunityText::ChatText(const MyChatList& list) { return RecordJson::Dump(list); }

std::string CommunityText::PackBoard(const MyFreeBoardData& board) {
  // UnpackBoard undoes these steps in reverse order, so a change to one needs the matching change
  // in the other.
  return Zipper::ZipString(SimpleScript::EncodingUTF(RecordJson::Dump(board)));
}

std::optional<MyFreeBoardData> CommunityText::UnpackBoard(std::string_view text) {
  const std::string_view body = Trim(text);
  if (body.empty()) return std::nullopt;
  const std::optional<std::string> unzipped = Zipper::UnzipString(body);
  if (!unzipped) {
    engine::Log::Warning("CommunityText: the board file does not unpack");
    return std::nullopt;
  }
  try {
    return RecordJson::Parse<MyFreeBoardData>(SimpleScript::DecodingUTF(*unzipped));
  } catch (const RecordJsonError& error) {
    engine::Log::Warning(std::string("CommunityText: the board file is not a board (") + error.what() + ")");
    return std::nullopt;
  }
}

void CommunityText::TrimBoard(MyFreeBoardData& board, int slotCount) {
  // A zero or negative slotCount empties the board. With 12 entries and a slotCount of 10, the
  // first two go.
  const std::size_t keep = slotCount > 0 ? static_cast<std::size_t>(slotCount) : 0;
  if (board.List.size() > keep)
    board.List.erase(board.List.begin(), board.List.end() - static_cast<std::ptrdiff_t>(keep));
}

int CommunityText::LastNum(const MyFreeBoardData& board) {
  if (board.List.empty()) return 0;
  const std::string& num = board.List.back().Num;
  int value = 0;
  auto [at, error] = std::from_chars(num.data(), num.data() + num.size(), value);
  // The whole text has to be a number that fits an int: "12" gives 12, while "", "12a" and "-3"
  // are logged and give 0.
  if (error != std::errc() || at != num.data() + num.size() || value < 0) {
    engine::Log::Warning("CommunityText: the board's last entry has no number (\"" + num + "\")");
    return 0;
  }
  return value;
}

}  // namespace qv
