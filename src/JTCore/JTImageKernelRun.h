// The one way the image core calls a kernel: the active set's version first, then the plain
// version for whatever it left. Kept apart from JTImageKernels.h, which the vector files
// include and which therefore holds no inline code.
#pragma once

#include "JTCore/JTImageKernels.h"

// `call(kernel, from)` runs `kernel` on items from..n-1 (pixels, rows or columns) and returns
// how many it handled, counted from 0 for the first call. The plain kernel always finishes.
template <typename Kernel, typename Call>
inline void JTImageKernelRun(Kernel JTImageKernels::*kernel, int n, Call&& call) {
  const int done = call(JTImageKernelsActive()->*kernel, 0);
  if (done < n) call(JTImageKernelsPlain()->*kernel, done);
}
