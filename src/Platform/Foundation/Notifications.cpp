/*
 * Keeps observers in a mutex-guarded list and delivers a post in two steps: matching entries are
 * copied under the lock, then called with it released. Callbacks can therefore add, remove or post
 * themselves, which would deadlock on the non-recursive mutex if it were still held. An observer
 * added during a post is not in that post's copy, so that post does not call it.
 */
#include "Platform/Foundation/Notifications.h"

#include <algorithm>

namespace vx {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const std::string& name,
                                                               Callback callback,
                                                               const void* owner) {
  std::lock_guard lock(mutex_);
  ObserverId id = nextId_++;
  // The shared pointer lets post keep a callback alive while it runs, even when it removes its own
  // entry.
  entries_.push_back({id, name, owner, std::make_shared<Callback>(std::move(callback))});
  return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void NotificationCenter::removeObserversOf(const void* owner) {
  // Null is the owner of entries added without one, so going on would drop all of those.
  if (!owner) return;
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::post(const std::string& name, const void* object, Value userInfo) {
  Notification n{name, object, std::move(userInfo)};
  std::vector<std::pair<ObserverId, std::shared_ptr<Callback>>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
      if (e.name == name) targets.emplace_back(e.id, e.callback);
  }
  for (auto& [id, callback] : targets) {
    // An observer removed by an earlier callback of this post is not called.
    bool live;
    {
      std::lock_guard lock(mutex_);
      live = std::any_of(entries_.begin(), entries_.end(),
                         [id = id](const Entry& e) { return e.id == id; });
    }
    // Calling an empty std::function would throw, so such an observer is passed over.
    if (live && *callback) (*callback)(n);
  }
}

}  // namespace vx
