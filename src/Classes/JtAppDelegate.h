// The base application delegate: the one delegate object of the process, whether this launch is
// the first of this installation, and the background tasks the social upload keeps running.
//
// The first-start check runs once per process, before the first delegate is made: the bundle's
// "CFBundleVersion" is compared with "JtLastCFBundleVersion" of the user settings (absent means
// a first start), and the current version is stored and flushed.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/UI/Application.h"

namespace vx {

class JtAppDelegate : public ApplicationDelegate {
 public:
  static constexpr const char* kLastBundleVersionKey = "JtLastCFBundleVersion";

  JtAppDelegate();
  ~JtAppDelegate() override;
  JtAppDelegate(const JtAppDelegate&) = delete;
  JtAppDelegate& operator=(const JtAppDelegate&) = delete;

  // The delegate made last (nullptr before the first and after it is gone).
  static JtAppDelegate* instance();
  // True when this launch is the first of this installation.
  static bool appStateFirstStart();

  // Identifiers of the background tasks in progress.
  std::vector<std::int64_t>& bgTasks() { return bgTasks_; }

  // Runs the version check now if it has not run in this process (the constructor does it).
  static void initializeClass();
  // Forgets the check so that the next delegate runs it again, as a new launch would (tests).
  static void resetClassStateForTesting();

 private:
  std::vector<std::int64_t> bgTasks_;
};

}  // namespace vx
