#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/codec/Json.h"

namespace qv {

// A field of a saved record held the wrong kind of value; the message names the key path.
class RecordJsonError : public std::runtime_error {
 public:
  explicit RecordJsonError(std::string reason, std::string path = "")
      : std::runtime_error(path.empty() ? reason : path + ": " + reason),
        reason_(std::move(reason)),
        path_(std::move(path)) {}

  const std::string& Reason() const { return reason_; }
  const std::string& Path() const { return path_; }

  // The same fault one level further out ("_MyBlackSmith" + "_Level").
  RecordJsonError Within(const std::string& key) const {
    return RecordJsonError(reason_, path_.empty() ? key : key + "." + path_);
  }

 private:
  std::string reason_;
  std::string path_;
};

// The JSON form of the saved records. Every record declares its fields once, in declaration
// order, in a static member
//
//   template <class Self, class Visitor> static void Fields(Self& self, Visitor& v) {
//     v("_Level", self._Level);
//     ...
//   }
//
// and both directions walk that one list:
// - writing: one object, keys in declaration order, enumerations as integers, lists always
//   arrays, nested records always whole objects, never null;
// - reading into a freshly created record: a missing key or a null keeps the creation value,
//   unknown keys are ignored, a value of the wrong kind throws RecordJsonError.
class RecordJson {
 public:
  using Json = engine::OrderedJson;

  template <class T>
  static Json Write(const T& record) {
    Json out = Json::object();
    WriteValue(out, record);
    return out;
  }

  // Compact text, the same as the dump of Write's tree; invalid UTF-8 in a text is replaced
  // rather than failing the save. Written straight from the record: building the tree first
  // took more time than the rest of a save together.
  template <class T>
  static std::string Dump(const T& record) {
    std::string out;
    out.reserve(64 * 1024);
    AppendValue(out, record);
    return out;
  }

  template <class T>
  static T Read(const Json& json) {
    T record{};
    ReadValue(json, record);
    return record;
  }

  // Throws RecordJsonError for a text that is not JSON or not a record of this form.
  template <class T>
  static T Parse(std::string_view text) {
    std::string error;
    auto json = engine::Json::Parse(text, &error);
    if (!json) throw RecordJsonError("not JSON: " + error);
    if (!json->is_object()) throw RecordJsonError("not a JSON object");
    return Read<T>(*json);
  }

 private:
  struct Probe {
    template <class F>
    void operator()(const char*, F&) {}
  };

  template <class T>
  static constexpr bool IsRecord = requires(T& t, Probe& p) {
    T::Fields(t, p);
  };

  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};

  template <class T>
  struct IsShared : std::false_type {};
  template <class T>
  struct IsShared<std::shared_ptr<T>> : std::true_type {};

  struct Writer {
    Json& out;
    template <class F>
    void operator()(const char* key, const F& value) {
      Json field;
      WriteValue(field, value);
      out.emplace(key, std::move(field));
    }
  };

  struct Reader {
    const Json::object_t& in;
    // Texts we wrote hold the keys in field order: try the key after the last one found first,
    // so a record reads in one pass instead of a search per field.
    std::size_t next = 0;

    const Json* Find(std::string_view key) {
      const auto at = [&](std::size_t i) { return in.begin() + static_cast<std::ptrdiff_t>(i); };
      if (next < in.size() && at(next)->first == key) return &at(next++)->second;
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (at(i)->first == key) {
          next = i + 1;
          return &at(i)->second;
        }
      }
      return nullptr;
    }

    template <class F>
    void operator()(const char* key, F& value) {
      const Json* found = Find(key);
      if (!found || found->is_null()) return;
      try {
        ReadValue(*found, value);
      } catch (const RecordJsonError& e) {
        throw e.Within(key);
      }
    }
  };

  struct TextWriter {
    std::string& out;
    bool first = true;
    template <class F>
    void operator()(const char* key, const F& value) {
      if (!first) out += ',';
      first = false;
      engine::Json::AppendString(out, key);
      out += ':';
      AppendValue(out, value);
    }
  };

  // Text for text what WriteValue builds as a tree.
  template <class T>
  static void AppendValue(std::string& out, const T& value) {
    if constexpr (IsRecord<T>) {
      out += '{';
      TextWriter writer{out};
      T::Fields(value, writer);
      out += '}';
    } else if constexpr (IsShared<T>::value) {
      if (value) {
        AppendValue(out, *value);
      } else {
        AppendValue(out, typename T::element_type{});
      }
    } else if constexpr (IsVector<T>::value) {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element);
      }
      out += ']';
    } else if constexpr (std::is_same_v<T, std::string>) {
      engine::Json::AppendString(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
      out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, float>) {
      engine::Json::AppendFloat(out, value);
    } else if constexpr (std::is_enum_v<T>) {
      AppendInteger(out, static_cast<std::int64_t>(value));
    } else {
      static_assert(std::is_integral_v<T>, "no JSON form for this field type");
      AppendInteger(out, value);
    }
  }

  template <class T>
  static void AppendInteger(std::string& out, T value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 24 characters hold every 64-bit integer
    out.append(buffer, end);
  }

  template <class T>
  static void WriteValue(Json& out, const T& value) {
    if constexpr (IsRecord<T>) {
      out = Json::object();
      Writer writer{out};
      T::Fields(value, writer);
    } else if constexpr (IsShared<T>::value) {
      // A lost sub-record is written in its creation state: the form never holds null.
      if (value) {
        WriteValue(out, *value);
      } else {
        WriteValue(out, typename T::element_type{});
      }
    } else if constexpr (IsVector<T>::value) {
      out = Json::array();
      for (const auto& element : value) {
        Json item;
        WriteValue(item, element);
        out.push_back(std::move(item));
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
      out = value;
    } else if constexpr (std::is_same_v<T, float>) {
      // The shortest text that reads back to the same float (0.1f is written 0.1).
      out = engine::Json::FromFloat(value);
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<std::int64_t>(value);
    } else {
      static_assert(std::is_integral_v<T>, "no JSON form for this field type");
      out = value;
    }
  }

  template <class T>
  static void ReadValue(const Json& in, T& value) {
    if (in.is_null()) return;
    if constexpr (IsRecord<T>) {
      if (!in.is_object()) throw RecordJsonError("expected an object");
      Reader reader{in.template get_ref<const Json::object_t&>()};
      T::Fields(value, reader);
    } else if constexpr (IsShared<T>::value) {
      auto fresh = std::make_shared<typename T::element_type>();
      ReadValue(in, *fresh);
      value = std::move(fresh);
    } else if constexpr (IsVector<T>::value) {
      if (!in.is_array()) throw RecordJsonError("expected an array");
      value.clear();
      value.reserve(in.size());
      for (std::size_t index = 0; index < in.size(); ++index) {
        typename T::value_type element{};
        if constexpr (IsShared<typename T::value_type>::value) {
          element = std::make_shared<typename T::value_type::element_type>();
        }
        try {
          ReadValue(in[index], element);
        } catch (const RecordJsonError& e) {
          throw e.Within("[" + std::to_string(index) + "]");
        }
        value.push_back(std::move(element));
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!in.is_string()) throw RecordJsonError("expected a text");
      value = in.template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!in.is_boolean()) throw RecordJsonError("expected true or false");
      value = in.template get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
      if (!in.is_number()) throw RecordJsonError("expected a number");
      double number = in.template get<double>();
      float narrowed = static_cast<float>(number);
      if (!std::isfinite(number) || !std::isfinite(narrowed)) {
        throw RecordJsonError("number out of range");
      }
      value = narrowed;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      ReadValue(in, raw);
      value = static_cast<T>(raw);
    } else {
      static_assert(std::is_integral_v<T>, "no JSON form for this field type");
      value = ReadInteger<T>(in);
    }
  }

  template <class T>
  static T ReadInteger(const Json& in) {
    using Limits = std::numeric_limits<T>;
    if (in.is_number_unsigned()) {
      auto number = in.template get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(Limits::max())) {
        throw RecordJsonError("number out of range");
      }
      return static_cast<T>(number);
    }
    if (in.is_number_integer()) {
      auto number = in.template get<std::int64_t>();
      if (number < static_cast<std::int64_t>(Limits::min()) ||
          number > static_cast<std::int64_t>(Limits::max())) {
        throw RecordJsonError("number out of range");
      }
      return static_cast<T>(number);
    }
    if (in.is_number_float()) {
      // 3.0 is read as 3; 3.5 is not a whole number.
      double number = in.template get<double>();
      // 2^digits is one past the largest value, exactly, for every integer type. Beyond 2^53 a
      // real no longer tells neighbouring integers apart (-9223372036854775809 reads as -2^63),
      // and our writer never spells such an integer as a real.
      const double limit = std::ldexp(1.0, std::numeric_limits<double>::digits);
      if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > limit ||
          number < static_cast<double>(Limits::min()) || number >= std::ldexp(1.0, Limits::digits)) {
        throw RecordJsonError("expected a whole number");
      }
      return static_cast<T>(number);
    }
    throw RecordJsonError("expected a number");
  }
};

// The whole record is saved, loaded and sent from many files; its serializer is compiled once,
// in core/RecordJson.cpp, rather than in each of them.
class QVUserData;
extern template RecordJson::Json RecordJson::Write<QVUserData>(const QVUserData&);
extern template std::string RecordJson::Dump<QVUserData>(const QVUserData&);
extern template QVUserData RecordJson::Read<QVUserData>(const Json&);
extern template QVUserData RecordJson::Parse<QVUserData>(std::string_view);

}  // namespace qv
