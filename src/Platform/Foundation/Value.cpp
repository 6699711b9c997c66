/*
 * Reads a tagged variant as whatever type the caller asks for. The to... methods convert between
 * numbers, booleans and text and give zero, false or empty for other types. The accessors that
 * return references do not convert: a mismatch yields a shared empty object.
 */
#include "Platform/Foundation/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vx {

namespace {
// One static per type, so a reference returned for a mismatch stays valid after the call.
template <typename T>
const T& emptyOf() {
  static const T empty{};
  return empty;
}
}  // namespace

std::string Value::toString() const {
  switch (type()) {
    case Type::String:
      return std::get<std::string>(v_);
    case Type::Integer:
      return std::to_string(std::get<std::int64_t>(v_));
    case Type::Float: {
      char buf[64];
      // Writes the shortest text that reads back as the same double, whatever the locale: 0.1
      // gives "0.1" and 30.0 gives "30".
      auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
      return std::string(buf, r.ptr);
    }
    case Type::Bool:
      return std::get<bool>(v_) ? "1" : "0";
    default:
      return {};
  }
}

std::int64_t Value::toInteger() const {
  switch (type()) {
    case Type::Integer:
      return std::get<std::int64_t>(v_);
    case Type::Float: {
      double d = std::get<double>(v_);
      if (!std::isfinite(d)) return 0;
      // Casting a double outside the int64 range is undefined. The limits lie just inside that
      // range, so 9.21e18 already gives INT64_MAX. Smaller values lose their fraction: -2.7
      // becomes -2.
      if (d >= 9.2e18) return INT64_MAX;
      if (d <= -9.2e18) return INT64_MIN;
      return static_cast<std::int64_t>(d);
    }
    case Type::Bool:
      return std::get<bool>(v_) ? 1 : 0;
    case Type::String: {
      const std::string& s = std::get<std::string>(v_);
      // Reads leading digits and stops at the first other character: "12.9" gives 12, "abc" gives
      // 0. Numbers too large are clamped to the limits.
      return static_cast<std::int64_t>(std::strtoll(s.c_str(), nullptr, 10));
    }
    default:
      return 0;
  }
}

double Value::toDouble() const {
  switch (type()) {
    case Type::Integer:
      // Integers beyond 2^53 may be rounded here.
      return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Float:
      return std::get<double>(v_);
    case Type::Bool:
      return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::String:
      return std::strtod(std::get<std::string>(v_).c_str(), nullptr);
    default:
      return 0.0;
  }
}

bool Value::toBool() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_);
    case Type::Integer:
      return std::get<std::int64_t>(v_) != 0;
    case Type::Float:
      return std::get<double>(v_) != 0.0;
    case Type::String: {
      const std::string& s = std::get<std::string>(v_);
      // Only these four spellings count as words; other text is true when its leading integer is
      // not zero. "2" is true, while "Yes" and "0.5" are false.
      return s == "YES" || s == "yes" || s == "true" || s == "TRUE" ||
             std::strtoll(s.c_str(), nullptr, 10) != 0;
    }
    default:
      return false;
  }
}

// The reference points into this Value when the type matches, so it must not outlive the Value or
// a change to it.
const std::string& Value::string() const {
  return isString() ? std::get<std::string>(v_) : emptyOf<std::string>();
}
const Value::Data& Value::data() const { return isData() ? std::get<Data>(v_) : emptyOf<Data>(); }
const Value::Array& Value::array() const {
  return isArray() ? std::get<Array>(v_) : emptyOf<Array>();
}
const Value::Dictionary& Value::dictionary() const {
  return isDictionary() ? std::get<Dictionary>(v_) : emptyOf<Dictionary>();
}

}  // namespace vx
