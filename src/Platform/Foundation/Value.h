// A settings value: string, integer, float, boolean, byte data, or an array or dictionary of
// values. Plain standard-library type, so settings can be read and written anywhere.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vx {

class Value {
 public:
  enum class Type { Null, String, Integer, Float, Bool, Data, Array, Dictionary };
  using Data = std::vector<std::uint8_t>;
  using Array = std::vector<Value>;
  using Dictionary = std::map<std::string, Value>;

  Value() = default;
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(std::int64_t(i)) {}
  Value(unsigned i) : v_(std::int64_t(i)) {}
  Value(long i) : v_(std::int64_t(i)) {}
  Value(long long i) : v_(std::int64_t(i)) {}
  Value(unsigned long i) : v_(std::int64_t(i)) {}
  Value(unsigned long long i) : v_(std::int64_t(i)) {}
  Value(float f) : v_(double(f)) {}
  Value(double f) : v_(f) {}
  Value(Data d) : v_(std::move(d)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Dictionary d) : v_(std::move(d)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isString() const { return type() == Type::String; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isFloat() const { return type() == Type::Float; }
  bool isNumber() const { return isInteger() || isFloat() || isBool(); }
  bool isBool() const { return type() == Type::Bool; }
  bool isData() const { return type() == Type::Data; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // Lenient readers: numbers convert among themselves (and from numeric strings); anything else
  // gives the empty value of the asked type.
  std::string toString() const;
  std::int64_t toInteger() const;
  double toDouble() const;
  float toFloat() const { return static_cast<float>(toDouble()); }
  bool toBool() const;

  // Strict access: the stored alternative, or an empty one when the type differs.
  const std::string& string() const;
  const Data& data() const;
  const Array& array() const;
  const Dictionary& dictionary() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, std::string, std::int64_t, double, bool, Data, Array, Dictionary> v_;
};

}  // namespace vx
