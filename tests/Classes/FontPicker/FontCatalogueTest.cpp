/*
 * Pins down the font ids and their names through static functions of FontPickerController, with no
 * screen involved. Each id has a name to show and a system name to load the font by, and an id
 * outside 1 to 25 still gets a usable system name.
 */
#include <gtest/gtest.h>

#include "Classes/FontPicker/FontPickerController.h"

using vx::FontPickerController;

TEST(FontCatalogue, AvailableIdsAreOneToTwentyFiveAndAlwaysTheSameList) {
  const std::vector<int>& ids = FontPickerController::availableFontIds();
  ASSERT_EQ(ids.size(), 25u);
  // Id i + 1 sits at index i, the same step the picker's table makes between row and id.
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i) + 1);
  // Comparing addresses shows that a second call returns the same list object, not an equal copy.
  EXPECT_EQ(&FontPickerController::availableFontIds(), &ids);
}

TEST(FontCatalogue, NamesOfKnownAndUnknownIds) {
  struct Case {
    int fontId;
    const char* user;
    const char* system;
  };
  // clang-format off
  const Case cases[] = {
      {1, "Utility", "Utility"},
      {7, "Luckiest Guy", "Luckiest Guy"},
      {13, "Zero & Zero Is", "Zero & Zero Is"},
      {16, "Veteran Typewriter", "Veteran Typewriter"},
      {21, "Damaged Goods", "Damaged"},  // the one id with two different names
      {22, "DINk", "DINk"},
      {25, "Ultra", "Ultra"},
      {0, "UNKNOWN", "Luckiest Guy"},
      {26, "UNKNOWN", "Luckiest Guy"},
      {-1, "UNKNOWN", "Luckiest Guy"},
      {255, "UNKNOWN", "Luckiest Guy"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontId);
    EXPECT_EQ(FontPickerController::fontIdToUserFontName(c.fontId), c.user);
    EXPECT_EQ(FontPickerController::fontIdToSystemFontName(c.fontId), c.system);
  }
}

TEST(FontCatalogue, EveryOtherIdHasOneName) {
  for (int id : FontPickerController::availableFontIds()) {
    if (id == 21) continue;
    EXPECT_EQ(FontPickerController::fontIdToUserFontName(id),
              FontPickerController::fontIdToSystemFontName(id))
        << id;
  }
}
