// A process-wide notification centre: observers register a callback for a name and receive
// every notification posted under it, synchronously on the posting thread, in registration
// order. Observers may be added or removed from inside a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/Value.h"

namespace vx {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, when it gave one
  Value userInfo;
};

class NotificationCenter {
 public:
  using ObserverId = std::uint64_t;
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // owner (optional) lets removeObserversOf drop all of an object's registrations at once.
  ObserverId addObserver(const std::string& name, Callback callback, const void* owner = nullptr);
  void removeObserver(ObserverId id);
  void removeObserversOf(const void* owner);
  void post(const std::string& name, const void* object = nullptr, Value userInfo = {});

 private:
  struct Entry {
    ObserverId id;
    std::string name;
    const void* owner;
    std::shared_ptr<Callback> callback;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  ObserverId nextId_ = 1;
};

}  // namespace vx
