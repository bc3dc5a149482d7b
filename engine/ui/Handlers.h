#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

namespace detail {
// A bound argument is kept as a Ref when it points at an engine object (so a copied template
// points at its own copy, and a destroyed one reads null), otherwise by value.
template <class T>
struct BoundArg {
  using Type = std::decay_t<T>;
  static const Type& Get(const Type& v) { return v; }
};
template <class T>
requires std::is_base_of_v<Object, T>
struct BoundArg<T*> {
  using Type = Ref<T>;
  static T* Get(const Type& v) { return v.Get(); }
};
}  // namespace detail

// The handlers a widget calls (a button's click, a tween's finish...). A template binds a
// method of a component, with fixed arguments when the method takes some (the row a list
// button stands for, the screen to open); code may add plain functions. Handlers of destroyed
// components are skipped. Copies of a template keep their bindings, pointing inside the copy.
class HandlerList {
 public:
  template <class T, class C>
  requires std::is_base_of_v<C, T>
  void Add(T* target, void (C::*method)()) {
    AddBound(static_cast<C*>(target), [method](C& c) { (c.*method)(); });
  }
  // Arguments bound now (kept as the method's parameter types), passed on every call.
  template <class T, class C, class... Params, class... Args>
  requires(std::is_base_of_v<C, T> && sizeof...(Params) == sizeof...(Args) &&
           sizeof...(Params) > 0) void Add(T* target, void (C::*method)(Params...), Args&&... args) {
    std::tuple<typename detail::BoundArg<std::decay_t<Params>>::Type...> bound(std::forward<Args>(args)...);
    AddBound(static_cast<C*>(target), [method, bound](C& c) {
      std::apply([&](const auto&... a) { (c.*method)(detail::BoundArg<std::decay_t<Params>>::Get(a)...); },
                 bound);
    });
  }
  void Add(std::function<void()> handler) {
    Entry e;
    e.plain = std::move(handler);
    entries_.push_back(std::move(e));
  }

  // Calls every handler in the order added, over a snapshot (handlers may add, clear or destroy).
  void Invoke() const {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.plain) {
        e.plain();
      } else if (Object* target = e.target.Target()) {
        e.call(*target);
      }
    }
  }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    detail::RefBase target;
    std::function<void(Object&)> call;
    std::function<void()> plain;
  };
  template <class C, class F>
  void AddBound(C* target, F f) {
    static_assert(std::is_base_of_v<Object, C>, "handlers bind to engine components");
    Entry e;
    e.target = detail::RefBase(target);
    e.call = [f](Object& o) { f(static_cast<C&>(o)); };
    entries_.push_back(std::move(e));
  }

  std::vector<Entry> entries_;
};

}  // namespace engine
