#pragma once

#include <string>
#include <vector>

namespace qv {

// One message of the country chat.
class MyChatData {
 public:
  std::string _Nick;
  std::string _Text;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Nick", self._Nick);
    v("_Text", self._Text);
  }
};

// The country's chat file: the messages, oldest first.
class MyChatList {
 public:
  std::vector<MyChatData> _List;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_List", self._List);
  }
};

// A post (numbered) or a reply ("[Re]" text, no number) of the free board.
class MyFreeBoardSlot {
 public:
  std::string Nick;
  std::string Num;
  std::string Text;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("Nick", self.Nick);
    v("Num", self.Num);
    v("Text", self.Text);
  }
};

// The country's free board: posts in ascending number, each reply right before its post.
class MyFreeBoardData {
 public:
  std::vector<MyFreeBoardSlot> List;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("List", self.List);
  }
};

class MyHistoryDataSlot {
 public:
  std::string _Date;
  std::string _Nick;
  std::string _Value;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Date", self._Date);
    v("_Nick", self._Nick);
    v("_Value", self._Value);
  }
};

// Declared beside the community records; nothing keeps a history yet.
class MyHistoryData {
 public:
  std::vector<MyHistoryDataSlot> _List;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_List", self._List);
  }
};

}  // namespace qv
