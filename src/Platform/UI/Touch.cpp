/*
 * Converts the touch's stored window points on demand, so each receiver can ask in its own view's
 * coordinates.
 */
#include "Platform/UI/Touch.h"

#include "Platform/UI/View.h"

namespace vx {

Point Touch::locationIn(const View* view) const {
  return view ? view->convertPointFrom(location_, nullptr) : location_;
}

Point Touch::previousLocationIn(const View* view) const {
  return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

}  // namespace vx
