// Inner loops of the image core behind a table of function pointers: a plain version that is
// the reference, and vector versions for x86-64 picked once from what the processor offers.
// Every version writes the same pixels as the plain one.
//
// A kernel returns how many leading items (pixels, rows or columns, as named) it handled; the
// caller finishes the rest with the plain table. The plain kernels always handle everything.
// This header holds declarations and plain records only, so that the vector files, built for
// other instruction sets, share no inline code with the rest of the program.
#pragma once

#include <cstdint>

// The vector files are built on x86-64 only; defining JTIMAGE_PLAIN_ONLY leaves them out there
// too, which gives the portable build on any machine.
#if defined(__x86_64__) && !defined(JTIMAGE_PLAIN_ONLY)
#define JTIMAGE_X86_KERNELS 1
#else
#define JTIMAGE_X86_KERNELS 0
#endif

// The colour adjustment's parameters in fixed point, worked out once per call.
struct JTAdjustKernelParams {
  int32_t bi, p, ci, si;  // brightness, pivot, contrast, saturation
  int32_t tw[3], tk[3];   // white and black tint components, red first
  int32_t fits32;         // 1 when every intermediate value fits 32-bit arithmetic
};

// Per-column taps of one resampling: the source column, the neighbour actually read (the
// column itself when its weight is 0) and the 1/256 share of the neighbour.
struct JTResampleTaps {
  const int32_t* x0;
  const int32_t* x1;
  const uint16_t* fx;
  // Value8, per block of 8 columns: the first of 16 source bytes that hold every byte the block
  // reads (-1 when they do not fit, or would reach past the row), and 16 bytes of offsets into
  // them, the 8 of x0 and then the 8 of x1.
  const int32_t* window;
  const uint8_t* offsets;
};

struct JTImageKernels {
  const char* name;

  // Bilinear resampling, first along the row through per-column taps, columns from..n-1
  // (returns the column reached), then between two such rows with the row's share fy.
  int (*resampleRowXRGB32)(uint32_t* out, const uint32_t* src, const JTResampleTaps* t, int from,
                           int n);
  int (*blendRowsXRGB32)(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t fy,
                         int n);
  int (*resampleRowValue8)(uint8_t* out, const uint8_t* src, const JTResampleTaps* t, int from,
                           int n);
  int (*blendRowsValue8)(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t fy,
                         int n);

  // Stamping: n XRGB32 pixels take the flat colour rgb with the opacities in a, top byte 0.
  int (*stampRow)(uint32_t* out, const uint8_t* a, uint32_t rgb, int n);

  // Colour adjustment of n pixels (top byte 0xFF); out may equal in.
  int (*adjustRow)(uint32_t* out, const uint32_t* in, int n, const JTAdjustKernelParams* q);

  // Recursive blurs: forward and backward over each of rh rows of rw pixels (returns rows), or
  // down and up each of rw columns of rh pixels (returns columns). stride is in words.
  int (*blurRowsXRGB32)(uint32_t* first, int stride, int alpha, int rw, int rh);
  int (*blurColumnsXRGB32)(uint32_t* first, int stride, int alpha, int rw, int rh);
  int (*blurRowsValue32)(uint32_t* first, int stride, int alpha, int rw, int rh);
  int (*blurColumnsValue32)(uint32_t* first, int stride, int alpha, int rw, int rh);

  // Edge chain: luminance of n ARGB32/XRGB32 pixels; centre bulge of n values in place.
  int (*luminanceRow)(uint32_t* out, const uint32_t* in, int n);
  int (*bulgeRow)(uint32_t* row, int n);
  // Interior of a neighbourhood operator: pixels 1..n of mid get their result in the upper 16
  // bits, from the incoming lower 16 bits of up, mid and down (pixels 0..n+1). Returns how many
  // of the n pixels it did, from pixel 1 on.
  int (*gradientsRow)(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n);
  int (*filterRow)(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n,
                   int minSmallerCount);
};

// Kernel sets, in order of preference from last to first.
enum : int {
  JTImageKernelSetPlain = 0,
  JTImageKernelSetSSE2 = 1,
  JTImageKernelSetAVX2 = 2,
  JTImageKernelSetCount = 3,
};

// The table in use: the best set the processor runs, chosen at the first call.
const JTImageKernels* JTImageKernelsActive();
// The reference table.
const JTImageKernels* JTImageKernelsPlain();
// A set's table, or null when this build or processor lacks it. A table with an entry left
// empty stops the program here, before any kernel runs.
const JTImageKernels* JTImageKernelsOfSet(int set);
// 1 when every entry of the table (its name and each kernel) is set, else 0.
int JTImageKernelsTableIsFull(const JTImageKernels* k);
// For tests and benchmarks only: makes a set the active one, to compare it with the others.
// Returns the previous set, or -1 when the set is not available and nothing changed.
int JTImageKernelsUseSetForTesting(int set);

// Adjusted 0x00RRGGBB of one colour's low 24 bits, the reference arithmetic.
uint32_t JTAdjustKernelColour(uint32_t rgb, const JTAdjustKernelParams* q);

// Tables of the vector files; each returns null when built without its instruction set.
const JTImageKernels* JTImageKernelsSSE2();
const JTImageKernels* JTImageKernelsAVX2();
