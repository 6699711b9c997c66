/*
 * Covers the basic life of an image: creation, reference counting, filling and conversion to
 * luminance. An image starts with one reference and zeroed bytes, and its rows may be longer than
 * its pixels, so the tests look at padding as well as pixels. The death tests build broken records
 * by hand to reach checks that a properly created image would pass.
 */
#include <gtest/gtest.h>

#include "JTCore/JTImage.h"
#include "JTCoreTestUtil.h"

using namespace jtcore_test;

namespace {

struct RowCase {
  uint32_t type;
  int w;
  // Value8 rows are rounded up to a multiple of four bytes, so 5 pixels take 8 and 1 takes 4. The
  // other types use four bytes per pixel and need no padding.
  int bytesPerRow;
};

TEST(JTImageCreate, RowLengthAndZeroedPixels) {
  // clang-format off
  const RowCase cases[] = {
      {JTImageTypeValue8, 5, 8},
      {JTImageTypeValue8, 8, 8},
      {JTImageTypeValue8, 1, 4},
      {JTImageTypeXRGB32, 5, 20},
      {JTImageTypeARGB32, 3, 12},
      {JTImageTypeValue32, 7, 28},
  };
  // clang-format on
  for (const RowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " w " << c.w);
    ImagePtr img = makeImage(c.w, 3, c.type);
    EXPECT_EQ(img->type, c.type);
    EXPECT_EQ(img->w, c.w);
    EXPECT_EQ(img->h, 3);
    EXPECT_EQ(img->bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(img->retainCounter, 1);
    // Every byte, row padding included, starts at zero.
    for (int i = 0; i < img->bytesPerRow * img->h; i++) ASSERT_EQ(img->d[i], 0) << i;
  }
}

TEST(JTImageCreate, EmptyImageIsUsable) {
  ImagePtr img = makeImage(0, 0, JTImageTypeXRGB32);
  // A 0 x 0 image still has a non-null pixel pointer. JTImageSetAllPixels aborts on a null one, so
  // the fill below depends on this.
  EXPECT_NE(img->d, nullptr);
  JTImageSetAllPixels(img.get(), 0x123456);
}

TEST(JTImageRetainRelease, CountsUpAndDown) {
  // A raw pointer, so the test balances the count by hand: creation gives 1, the retain 2, and two
  // releases are due.
  JTImage* img = JTImageCreate(4, 4, JTImageTypeValue8);
  EXPECT_EQ(JTImageRetain(img), img);
  EXPECT_EQ(img->retainCounter, 2);
  JTImageRelease(img);
  EXPECT_EQ(img->retainCounter, 1);
  JTImageRelease(img);  // frees; the sanitizer build reports a leak or double free otherwise
  JTImageRelease(nullptr);
  EXPECT_EQ(JTImageRetain(nullptr), nullptr);
}

TEST(JTImageRetainRelease, ReleaseArrayDropsOneReferenceEachAndSkipsNull) {
  JTImage* a = JTImageCreate(2, 2, JTImageTypeXRGB32);
  JTImage* b = JTImageCreate(2, 2, JTImageTypeValue8);
  // The extra references keep both images alive through the array release; without them the
  // counters would be read from freed memory.
  JTImageRetain(a);
  JTImageRetain(b);
  JTImage* images[] = {a, nullptr, b, a};
  // With a count of 3, a loses one reference. Handling the fourth entry too would bring it from 2
  // to 0 and free it.
  JTImageReleaseArray(images, 3);  // the fourth entry is beyond count
  EXPECT_EQ(a->retainCounter, 1);
  EXPECT_EQ(b->retainCounter, 1);
  JTImageRelease(a);
  JTImageRelease(b);
}

TEST(JTImageSetAllPixels, WholeWordOrLowByteAndPaddingUntouched) {
  ImagePtr v8 = makeImage(5, 2, JTImageTypeValue8);
  // Marks the three padding bytes of each row, so a fill that ran over all 8 bytes instead of the
  // 5 pixels would show.
  for (int y = 0; y < 2; y++)
    for (int x = 5; x < 8; x++) JTImageRow8(v8.get(), y)[x] = 0xAA;
  JTImageSetAllPixels(v8.get(), 0x1234);
  for (int y = 0; y < 2; y++) {
    for (int x = 0; x < 5; x++) EXPECT_EQ(JTImageRow8(v8.get(), y)[x], 0x34);
    for (int x = 5; x < 8; x++) EXPECT_EQ(JTImageRow8(v8.get(), y)[x], 0xAA);
  }
  for (uint32_t type : {JTImageTypeARGB32, JTImageTypeXRGB32, JTImageTypeValue32}) {
    ImagePtr img = makeImage(3, 2, type);
    JTImageSetAllPixels(img.get(), 0xAB123456);
    EXPECT_EQ(pixels(img.get()), std::vector<uint32_t>(6, 0xAB123456));
  }
}

TEST(JTImageCreateValue32, LuminanceIgnoresTopByte) {
  // clang-format off
  struct {
    // The weights 77, 150 and 30 add up to 257, and 257 * 255 = 65535, so white reaches exactly
    // the top of the 16-bit range. Pure red gives 77 * 255 = 19635.
    uint32_t rgb;
    uint32_t y;
  } cases[] = {
      {0xFFFFFF, 65535},
      {0x000000, 0},
      {0xFF0000, 19635},
      {0x00FF00, 38250},
      {0x0000FF, 7650},
      {0x102030, 77 * 16 + 150 * 32 + 30 * 48},
  };
  // clang-format on
  for (uint32_t type : {JTImageTypeXRGB32, JTImageTypeARGB32}) {
    for (uint32_t top : {0x00000000u, 0xFF000000u, 0x5A000000u}) {
      std::vector<uint32_t> src, expected;
      for (const auto& c : cases) {
        // The expected value is the same for every top byte, in ARGB32 as in XRGB32: alpha neither
        // scales nor shifts the luminance.
        src.push_back(c.rgb | top);
        expected.push_back(c.y);
      }
      ImagePtr img = makeImage(static_cast<int>(src.size()), 1, type, src);
      ImagePtr lum(JTImageCreateValue32(img.get()));
      EXPECT_EQ(lum->type, JTImageTypeValue32);
      EXPECT_EQ(pixels(lum.get()), expected) << "type " << type << " top " << top;
    }
  }
}

using JTImageDeathTest = DeathTestBase;

TEST_F(JTImageDeathTest, FailedChecksReportFunctionFileAndCondition) {
  EXPECT_DEATH(JTImageCreate(2, 2, 2), checkFailure("JTImageCreate", "JTCore/JTImage", "0"));
  EXPECT_DEATH(JTImageCreate(2, 2, 5), checkFailure("JTImageCreate", "JTCore/JTImage", "0"));
  // The last field is the reference count, here 0. The pixel pointer is set below so that the
  // count is the only thing wrong with the record.
  JTImage dead{JTImageTypeValue8, 1, 1, nullptr, 4, 0};
  uint8_t byte = 0;
  dead.d = &byte;
  EXPECT_DEATH(JTImageRetain(&dead),
               checkFailure("JTImageRetain", "JTCore/JTImage", "img->retainCounter > 0"));
  EXPECT_DEATH(JTImageRelease(&dead),
               checkFailure("JTImageRelease", "JTCore/JTImage", "img->retainCounter > 0"));
  EXPECT_DEATH(JTImageSetAllPixels(&dead, 0),
               checkFailure("JTImageSetAllPixels", "JTCore/JTImage", "img->retainCounter > 0"));
  // The count and the pixel pointer are valid here, so the unsupported type 2 is what stops the
  // fill.
  JTImage badType{2, 1, 1, &byte, 4, 1};
  EXPECT_DEATH(JTImageSetAllPixels(&badType, 0),
               checkFailure("JTImageSetAllPixels", "JTCore/JTImage", "0"));
  JTImage noPixels{JTImageTypeValue8, 1, 1, nullptr, 4, 1};
  EXPECT_DEATH(JTImageSetAllPixels(&noPixels, 0),
               checkFailure("JTImageSetAllPixels", "JTCore/JTImage", "img->d"));
  EXPECT_DEATH(JTImageCreateValue32(nullptr),
               checkFailure("JTImageCreateValue32", "JTCore/JTImage", "img"));
  ImagePtr v8 = makeImage(2, 2, JTImageTypeValue8);
  EXPECT_DEATH(JTImageCreateValue32(v8.get()),
               checkFailure("JTImageCreateValue32", "JTCore/JTImage",
                            "img->type == JTImageTypeARGB32 || img->type == JTImageTypeXRGB32"));
}

}  // namespace
