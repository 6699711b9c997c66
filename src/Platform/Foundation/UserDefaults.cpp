/*
 * Holds settings as a map in memory and converts it to and from a JSON object of type-tagged
 * values. Loading fills the map, setters change it and mark it dirty, and synchronize or the
 * destructor writes the whole map back when it is dirty. Each instance guards its state with one
 * mutex; methods ending in Locked expect the caller to hold it. A file that cannot be read goes
 * through a process-wide policy, which either renames it or makes later writes refuse.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"

namespace vx {

// On disk every value is a one-member object naming its type ({"float": 30}), so integers,
// floats and byte data read back as what was stored.
namespace {

// Wraps a value in its type tag, calling itself for the members of arrays and dictionaries. The
// integer 30 becomes {"integer": 30} and the string "30" becomes {"string": "30"}.
QJsonValue encode(const Value& v) {
  QJsonObject o;
  switch (v.type()) {
    case Value::Type::Null:
      return QJsonValue();
    case Value::Type::String:
      o["string"] = QString::fromStdString(v.string());
      break;
    case Value::Type::Integer:
      // The qint64 form keeps integers above 2^53 exact; passing through double would round them.
      o["integer"] = QJsonValue(static_cast<qint64>(v.toInteger()));
      break;
    case Value::Type::Float: {
      // JSON has no infinities or NaN; they travel as text.
      double d = v.toDouble();
      if (std::isfinite(d))
        o["float"] = d;
      else
        o["float"] = std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
      break;
    }
    case Value::Type::Bool:
      o["bool"] = v.toBool();
      break;
    case Value::Type::Data: {
      const Value::Data& d = v.data();
      QByteArray bytes(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
      o["data"] = QString::fromLatin1(bytes.toBase64());
      break;
    }
    case Value::Type::Array: {
      QJsonArray a;
      for (const Value& e : v.array()) a.append(encode(e));
      o["array"] = a;
      break;
    }
    case Value::Type::Dictionary: {
      QJsonObject d;
      for (const auto& [k, e] : v.dictionary()) d[QString::fromStdString(k)] = encode(e);
      o["dictionary"] = d;
      break;
    }
  }
  return o;
}

// The reverse of encode. It gives no value unless there is exactly one tag and the content has the
// JSON type that tag calls for, so {"bool": 1} is refused rather than converted.
std::optional<Value> decode(const QJsonValue& j) {
  if (!j.isObject()) return std::nullopt;
  QJsonObject o = j.toObject();
  if (o.size() != 1) return std::nullopt;
  const QString tag = o.begin().key();
  const QJsonValue x = o.begin().value();
  if (tag == "string" && x.isString()) return Value(x.toString().toStdString());
  if (tag == "integer" && x.isDouble()) return Value(static_cast<long long>(x.toInteger()));
  // A whole float such as 30.0 may stand in the file as plain 30; the tag is what makes it a float
  // again.
  if (tag == "float" && x.isDouble()) return Value(x.toDouble());
  if (tag == "float" && x.isString()) {
    QString t = x.toString();
    if (t == "nan") return Value(std::nan(""));
    if (t == "inf") return Value(HUGE_VAL);
    if (t == "-inf") return Value(-HUGE_VAL);
    return std::nullopt;
  }
  if (tag == "bool" && x.isBool()) return Value(x.toBool());
  if (tag == "data" && x.isString()) {
    // Strict decoding refuses damaged text; the default mode would skip bad characters and return
    // altered bytes.
    auto r = QByteArray::fromBase64Encoding(x.toString().toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return std::nullopt;
    return Value(Value::Data(r.decoded.begin(), r.decoded.end()));
  }
  if (tag == "array" && x.isArray()) {
    Value::Array a;
    for (const QJsonValue& e : x.toArray()) {
      auto v = decode(e);
      // One bad element fails the whole array, so a caller does not get a shortened list with
      // shifted positions. Dictionaries follow the same rule.
      if (!v) return std::nullopt;
      a.push_back(std::move(*v));
    }
    return Value(std::move(a));
  }
  if (tag == "dictionary" && x.isObject()) {
    Value::Dictionary d;
    QJsonObject xo = x.toObject();
    for (auto it = xo.begin(); it != xo.end(); ++it) {
      auto v = decode(it.value());
      if (!v) return std::nullopt;
      d.emplace(it.key().toStdString(), std::move(*v));
    }
    return Value(std::move(d));
  }
  return std::nullopt;
}

// Builds a free name beside the file from the UTC time to the second. If PATH.unreadable-STAMP is
// taken, it tries PATH.unreadable-STAMP-2, then -3, and so on.
std::string asideName(const std::string& path) {
  char stamp[32];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".unreadable-" + stamp;
  std::string name = base;
  for (int i = 2; fileExists(name); ++i) name = base + "-" + std::to_string(i);
  return name;
}

// Atomic because all instances share it, while each instance's mutex guards only its own members.
std::atomic<UserDefaults::UnreadableFilePolicy> gPolicy{
    UserDefaults::UnreadableFilePolicy::moveAside};

}  // namespace

void UserDefaults::setUnreadableFilePolicy(UnreadableFilePolicy policy) { gPolicy = policy; }
UserDefaults::UnreadableFilePolicy UserDefaults::unreadableFilePolicy() { return gPolicy; }

// The path is worked out once, on the first call, so the home override must be set before then.
// The object is destroyed at normal process exit, which stores changes still pending.
UserDefaults& UserDefaults::standard() {
  static UserDefaults defaults(paths::settingsFile());
  return defaults;
}

UserDefaults::UserDefaults(std::string filePath) : path_(std::move(filePath)) {
  std::lock_guard lock(mutex_);
  loadLocked();
}

// A failure here cannot be returned to anyone; under the moveAside policy writeLocked still prints
// it.
UserDefaults::~UserDefaults() {
  std::lock_guard lock(mutex_);
  if (dirty_) writeLocked();
}

void UserDefaults::reopen(std::string filePath) {
  std::lock_guard lock(mutex_);
  path_ = std::move(filePath);
  values_.clear();
  // Cleared before loading, so changes meant for the old file are not written to the new one.
  dirty_ = false;
  lastError_.clear();
  loadLocked();
}

std::string UserDefaults::filePath() const {
  std::lock_guard lock(mutex_);
  return path_;
}

// Adds to values_ without clearing it, so the map must be empty on entry, as it is in the
// constructor and after the clear in reopen. The previous load's problem state is reset first.
void UserDefaults::loadLocked() {
  loadProblem_.clear();
  holdingUnreadable_ = false;
  // A missing file is the normal first start: the settings are empty and no problem is reported.
  if (!fileExists(path_)) return;
  std::string error;
  std::optional<Bytes> bytes = readFile(path_, &error);
  if (bytes) {
    QJsonParseError parseError{};
    QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())),
        &parseError);
    if (doc.isObject()) {
      // A value of the wrong form is one damaged setting, not a damaged file: that key alone
      // counts as absent.
      QJsonObject o = doc.object();
      for (auto it = o.begin(); it != o.end(); ++it) {
        if (auto v = decode(it.value())) values_.emplace(it.key().toStdString(), std::move(*v));
      }
      return;
    }
    // Valid JSON whose top level is not an object, such as [1], has no parse error to quote and
    // gets the general text.
    error = parseError.error != QJsonParseError::NoError ? parseError.errorString().toStdString()
                                                         : std::string("not a settings file");
  }
  handleUnreadableLocked(error);
}

// Called with the mutex held, after a failed read or parse, while values_ is still empty. It sets
// the sentence that loadProblem returns.
void UserDefaults::handleUnreadableLocked(const std::string& error) {
  const std::string head = "The settings file " + path_ + " could not be read (" + error + ")";
  if (gPolicy == UnreadableFilePolicy::leaveAlone) {
    // This flag makes writeLocked refuse until a later load resets it, so the defaults in memory
    // cannot replace the user's file.
    holdingUnreadable_ = true;
    loadProblem_ = head + "; it was left as it is and the default settings are used.";
    return;
  }
  // Keep the damaged file for the user instead of overwriting it with the next save.
  std::string aside = asideName(path_);
  if (std::rename(path_.c_str(), aside.c_str()) == 0)
    loadProblem_ = head + "; it was moved to " + aside + " and the settings start empty.";
  else
    loadProblem_ = head + "; the settings start empty.";
  std::fprintf(stderr, "Verbalux: %s\n", loadProblem_.c_str());
}

// Writes the whole map, not just the changed keys. On failure dirty_ stays set, so the next
// synchronize or the destructor tries again.
bool UserDefaults::writeLocked() {
  if (holdingUnreadable_) {
    lastError_ = "the settings file " + path_ + " could not be read and is left as it is";
    return false;
  }
  QJsonObject o;
  for (const auto& [k, v] : values_) o[QString::fromStdString(k)] = encode(v);
  QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
  std::string error;
  if (!writeFileAtomically(path_, json.constData(), std::size_t(json.size()), &error)) {
    lastError_ = error;
    // A tool that leaves damaged files alone reports failures in its own words.
    if (gPolicy == UnreadableFilePolicy::moveAside)
      std::fprintf(stderr, "Verbalux: the settings could not be saved (%s).\n", error.c_str());
    return false;
  }
  lastError_.clear();
  dirty_ = false;
  return true;
}

bool UserDefaults::hasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

Value UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? Value() : it->second;
}

// Other types are filtered out before toString. An integer 5 gives "5"; an array or byte data
// gives an empty string.
std::string UserDefaults::stringForKey(const std::string& key) const {
  Value v = objectForKey(key);
  return v.isString() || v.isNumber() ? v.toString() : std::string();
}
// Conversion is left to Value, which also parses text: a stored string "42px" gives 42.
std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  return objectForKey(key).toInteger();
}
float UserDefaults::floatForKey(const std::string& key) const {
  return objectForKey(key).toFloat();
}
double UserDefaults::doubleForKey(const std::string& key) const {
  return objectForKey(key).toDouble();
}
bool UserDefaults::boolForKey(const std::string& key) const { return objectForKey(key).toBool(); }
// data() returns a reference into the temporary Value, so the result has to be returned as a copy.
// The array and dictionary getters below rely on the same.
Value::Data UserDefaults::dataForKey(const std::string& key) const {
  return objectForKey(key).data();
}
Value::Array UserDefaults::arrayForKey(const std::string& key) const {
  return objectForKey(key).array();
}
Value::Dictionary UserDefaults::dictionaryForKey(const std::string& key) const {
  return objectForKey(key).dictionary();
}

void UserDefaults::setObject(const std::string& key, Value value) {
  // Handed on before locking, because removeObjectForKey takes the same non-recursive mutex.
  if (value.isNull()) return removeObjectForKey(key);
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  // Set even when the new value equals the old one, so the next synchronize writes the file.
  dirty_ = true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Removing an absent key changes nothing and does not cause a write.
  if (values_.erase(key)) dirty_ = true;
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  // With nothing pending this succeeds without touching the disk, and lastError_ keeps its earlier
  // text.
  if (!dirty_) return true;
  return writeLocked();
}

std::string UserDefaults::lastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::string UserDefaults::loadProblem() const {
  std::lock_guard lock(mutex_);
  return loadProblem_;
}

bool UserDefaults::isHoldingUnreadableFile() const {
  std::lock_guard lock(mutex_);
  return holdingUnreadable_;
}

}  // namespace vx
