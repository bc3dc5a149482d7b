#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

// A multicast event. Raise calls the handlers in subscription order over a snapshot taken when
// the raise starts, so handlers may subscribe, unsubscribe or destroy objects meanwhile (a handler
// removed during a raise is still called in that raise). A member handler whose object is an
// engine Object that has been destroyed is skipped and dropped.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  // Returns an id for Remove.
  HandlerId Add(Handler handler) {
    Entry e;
    e.id = ++lastId_;
    e.handler = std::move(handler);
    entries_.push_back(std::move(e));
    return lastId_;
  }
  // A method of an object; removable with the same object and method.
  template <class C>
  HandlerId Add(C* target, void (C::*method)(Args...)) {
    return AddMember(target, method, [target, method](Args... args) { (target->*method)(args...); });
  }
  template <class C>
  HandlerId Add(C* target, void (C::*method)(Args...) const) {
    return AddMember(target, method, [target, method](Args... args) { (target->*method)(args...); });
  }

  // Absent handlers: nothing.
  void Remove(HandlerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return;
      }
    }
  }
  template <class C>
  void Remove(C* target, void (C::*method)(Args...)) {
    RemoveMember(target, method);
  }
  template <class C>
  void Remove(C* target, void (C::*method)(Args...) const) {
    RemoveMember(target, method);
  }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    bool dropDead = false;
    for (const Entry& e : snapshot) {
      if (e.tracked && !e.alive.Alive()) {
        dropDead = true;
        continue;
      }
      e.handler(args...);
    }
    if (dropDead) {
      std::erase_if(entries_, [](const Entry& e) { return e.tracked && !e.alive.Alive(); });
    }
  }
  void operator()(Args... args) { Raise(args...); }

  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    HandlerId id = 0;
    const void* target = nullptr;
    std::array<unsigned char, 16> method{};
    bool tracked = false;
    detail::Liveness alive;
    Handler handler;
  };

  template <class C, class M>
  static std::array<unsigned char, 16> MethodBytes(M method) {
    static_assert(sizeof(M) <= 16, "member function pointer too large");
    std::array<unsigned char, 16> bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  template <class C, class M>
  HandlerId AddMember(C* target, M method, Handler handler) {
    Entry e;
    e.id = ++lastId_;
    e.target = target;
    e.method = MethodBytes<C>(method);
    if constexpr (std::is_base_of_v<Object, C>) {
      e.tracked = true;
      e.alive = detail::Liveness(target);
    }
    e.handler = std::move(handler);
    entries_.push_back(std::move(e));
    return lastId_;
  }

  template <class C, class M>
  void RemoveMember(C* target, M method) {
    auto bytes = MethodBytes<C>(method);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->target == target && it->method == bytes) {
        entries_.erase(it);
        return;
      }
    }
  }

  std::vector<Entry> entries_;
  HandlerId lastId_ = 0;
};

}  // namespace engine
