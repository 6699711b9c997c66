/*
 * Reports a failed check on standard error and aborts; the source view is printed by length,
 * needing no terminator.
 */
#include "JTCore/JTCheck.h"

#include <cstdio>
#include <cstdlib>

namespace jt_detail {

void checkFailed(const char* function, std::string_view source, int line, const char* condition) {
  std::fprintf(stderr, "%s (%.*s:%d): check failed: \"%s\"\n", function,
               static_cast<int>(source.size()), source.data(), line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace jt_detail
