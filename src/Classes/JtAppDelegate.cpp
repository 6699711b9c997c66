/*
 * Keeps the latest delegate and the first-start answer in file-level variables for the static
 * methods to read.
 */
#include "Classes/JtAppDelegate.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

namespace vx {
namespace {

JtAppDelegate* gInstance = nullptr;
bool gInitialized = false;
bool gFirstStart = false;

}  // namespace

void JtAppDelegate::initializeClass() {
  if (gInitialized) return;
  gInitialized = true;
  const std::string version = Bundle::main().infoString("CFBundleVersion");
  UserDefaults& defaults = UserDefaults::standard();
  // Must be asked before the version is stored below, which creates the key. Only its presence
  // counts, so an update is no first start.
  gFirstStart = !defaults.hasKey(kLastBundleVersionKey);
  defaults.setObject(kLastBundleVersionKey, Value(version));
  (void)defaults.synchronize();
}

void JtAppDelegate::resetClassStateForTesting() {
  gInitialized = false;
  gFirstStart = false;
}

JtAppDelegate::JtAppDelegate() {
  initializeClass();
  gInstance = this;
}

JtAppDelegate::~JtAppDelegate() {
  // A newer delegate may have replaced this one; its pointer must stay.
  if (gInstance == this) gInstance = nullptr;
}

JtAppDelegate* JtAppDelegate::instance() { return gInstance; }

bool JtAppDelegate::appStateFirstStart() { return gFirstStart; }

}  // namespace vx
