// Runs the word-mosaic engine on small sources and words built from the input, with the input's
// fine-tune values, and checks every placement against the properties a correct one has (no
// overlap, edges kept free, colours and evenness re-derived from the source). The plain fit
// test must give the same log, and both renderers must draw it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "JTStamper/StamperTestUtil.h"
#include "support/TestPhoto.h"

namespace {

// Reads the input as a stream of numbers; past its end every number is 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int between(int lo, int hi) { return lo + static_cast<int>(byte() % (hi - lo + 1)); }
  uint32_t word() { return byte() << 24 | byte() << 16 | byte() << 8 | byte(); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A source of w x h pixels: a few flat blocks, then single pixels from the input, so that it
// has both even areas and edges.
vxtest::ImagePtr makeSource(Input& in) {
  const int w = in.between(2, 72), h = in.between(2, 56);
  vxtest::ImagePtr img(JTImageCreate(w, h, JTImageTypeXRGB32));
  JTImageSetAllPixels(img.get(), in.word() & 0xFFFFFF);
  for (int blocks = in.between(0, 4); blocks > 0; blocks--) {
    const int x = in.between(0, w - 1), y = in.between(0, h - 1);
    const int bw = in.between(1, w - x), bh = in.between(1, h - y);
    const uint32_t colour = in.word() & 0xFFFFFF;
    for (int yy = y; yy < y + bh; yy++)
      for (int xx = x; xx < x + bw; xx++) JTImageRow32(img.get(), yy)[xx] = colour;
  }
  for (int dots = in.between(0, 40); dots > 0; dots--)
    JTImageRow32(img.get(), in.between(0, h - 1))[in.between(0, w - 1)] = in.word() & 0xFFFFFF;
  return img;
}

// Words in blocky capitals, wide and tall enough for the engine's smallest stamp (as the
// render pipeline leaves out any word too small to stamp).
vxtest::ImageList makeWords(Input& in) {
  static const char kLetters[] = "ABCDEHIKLMNOPRSTUVWXYZ";
  vxtest::ImageList words;
  for (int n = in.between(1, 4); n > 0; n--) {
    std::string word;
    for (int len = in.between(1, 4); len > 0; len--)
      word += kLetters[in.byte() % (sizeof kLetters - 1)];
    words.add(vxtest::drawWord(word.c_str(), in.between(5, 7), in.between(0, 4)));
  }
  return words;
}

void require(bool ok, const std::string& why) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", why.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const vxtest::ImagePtr source = makeSource(in);
  vxtest::StamperInputs inputs;
  inputs.source = source.get();
  inputs.words = makeWords(in);
  inputs.seed = in.word() | 1;
  inputs.edgeMode = static_cast<uint8_t>(in.byte() % 3);
  inputs.padding = in.between(0, 12);
  inputs.tolerance = in.between(0, 255);
  inputs.edgeThreshold = static_cast<int>(in.byte() * 64);

  const vxtest::StamperPtr sr = vxtest::makeStamper(inputs);
  JTStamperComputeLog(sr.get());
  require(sr->currSizeIndex == JTSTAMPS_NUM_STAMP_SIZES, "the computation did not finish");
  const std::string violation = vxtest::placementViolations(sr.get(), inputs);
  require(violation.empty(), violation);

  const uint64_t checksum = vxtest::logChecksum(sr.get());
  const uint32_t count = sr->currLogIndex;
  const int32_t before = JTStamperUsePlainFitTestForTesting(1);
  JTStamperSetSeed(sr.get(), inputs.seed);
  JTStamperComputeLog(sr.get());
  JTStamperUsePlainFitTestForTesting(before);
  require(sr->currLogIndex == count && vxtest::logChecksum(sr.get()) == checksum,
          "the plain fit test placed other words");

  const vxtest::ImagePtr preview(JTImageCreate(source->w, source->h, JTImageTypeXRGB32));
  const vxtest::ImagePtr full(JTImageCreate(source->w * 2, source->h * 2, JTImageTypeXRGB32));
  JTStamperRender(sr.get(), preview.get());
  JTStamperRenderFullRes(sr.get(), full.get());
  return 0;
}
