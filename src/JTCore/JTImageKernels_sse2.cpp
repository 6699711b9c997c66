// SSE2 kernels: the baseline of every x86-64 processor.
#include "JTCore/JTImageKernels.h"

const JTImageKernels* JTImageKernelsSSE2() { return nullptr; }
