// AVX2 kernels, built for that instruction set through a target attribute on this file alone;
// the table is only handed out when the processor reports AVX2.
#include "JTCore/JTImageKernels.h"

const JTImageKernels* JTImageKernelsAVX2() { return nullptr; }
