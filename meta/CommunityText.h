#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "meta/CommunityData.h"

namespace qv {

// The two shared text files per country on the game server behind the chat and the free
// board: read whole with a GET, replaced whole through "/QV/set_text.php".
class CommunityText {
 public:
  static constexpr std::string_view kReadFolder = "/QV/TXT/";
  static constexpr std::string_view kWritePath = "/QV/set_text.php";
  static constexpr std::size_t kChatKeep = 4;
  static constexpr std::string_view kReplyMark = "[Re]";

  // "TXT/ChatList_krw.txt": the writer's country, relative to "/QV/".
  static std::string ChatFile(std::string_view country);
  static std::string BoardFile(std::string_view country);
  // The player's own country's files.
  static std::string MyChatFile();
  static std::string MyBoardFile();
  // The GET path of a file.
  static std::string ReadPath(std::string_view file);

  // A chat reply as a list; none when it is empty or not a chat list (logged).
  static std::optional<MyChatList> ParseChat(std::string_view text);
  // The message appended, only the newest four kept, oldest first.
  static void AppendChat(MyChatList& list, MyChatData message);
  static std::string ChatText(const MyChatList& list);

  // JSON, UTF-8 as Base64, then zipped; and back. Unpacking gives none for a reply that is
  // only white space or cannot be unpacked or parsed (logged).
  static std::string PackBoard(const MyFreeBoardData& board);
  static std::optional<MyFreeBoardData> UnpackBoard(std::string_view text);
  // Entries removed from the front while the board holds more than slotCount.
  static void TrimBoard(MyFreeBoardData& board, int slotCount);
  // The number of the last entry (always a post); 0 for an empty board or a broken number.
  static int LastNum(const MyFreeBoardData& board);
};

}  // namespace qv
