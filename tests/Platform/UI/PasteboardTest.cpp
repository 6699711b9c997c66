/*
 * Exercises the shared pasteboard as text and as colour, the strict hex colour parser, and the
 * edit menu whose commands depend on what the board holds. Text and colour share one board, so
 * setting either changes what the other query answers. The menu asks its client what it can do
 * when it is shown, and the client looks at the board to answer. Board and menu are shared
 * objects, so tests that read the board first set what they need.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/UI/EditMenu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

TEST(PasteboardTest, StringsAndColoursRoundTrip) {
  test::UIHarness ui;
  Pasteboard& pb = Pasteboard::general();
  pb.setString("word mosaic");
  EXPECT_EQ(pb.string(), std::optional<std::string>("word mosaic"));
  EXPECT_FALSE(pb.containsColor());

  Color c = Color::rgb(0.2f, 0.6f, 0.9f, 0.5f);
  pb.setColor(c);
  ASSERT_TRUE(pb.containsColor());
  // The half-transparent alpha comes back although the text form below has no digits for it, so
  // the colour is kept separately from its text.
  Color back = *pb.color();
  EXPECT_NEAR(back.r, c.r, 1e-4);
  EXPECT_NEAR(back.g, c.g, 1e-4);
  EXPECT_NEAR(back.b, c.b, 1e-4);
  EXPECT_NEAR(back.a, c.a, 1e-4);
  // Other programs see the colour as text.
  EXPECT_EQ(pb.string(), std::optional<std::string>("#3399E6"));

  pb.setString("#FF8000");  // a colour typed elsewhere
  ASSERT_TRUE(pb.containsColor());
  EXPECT_EQ(pb.color()->packed(), 0xFF8000u);
  pb.clear();
  EXPECT_FALSE(pb.containsString());
  EXPECT_FALSE(pb.containsColor());
}

TEST(PasteboardTest, HexFormParsesOnlyItsExactShape) {
  // clang-format off
  struct Case {
    const char* text;
    // No value means that the text must be refused.
    std::optional<std::uint32_t> rgb;
  } cases[] = {
      {"#000000", 0x000000u},
      {"#ffFFff", 0xFFFFFFu},
      {"#12ab9C", 0x12AB9Cu},
      {"123456", std::nullopt},
      {"#12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"#12345g", std::nullopt},
      {"", std::nullopt},
      {"# 12345", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The accepted shape is a hash followed by exactly six hex digits in either case, seven
    // characters in all.
    auto got = Pasteboard::parseHexColor(c.text);
    // Must stop the test on a mismatch, because the next line reads the expected value whenever a
    // colour was parsed.
    ASSERT_EQ(got.has_value(), c.rgb.has_value()) << c.text;
    if (got) EXPECT_EQ(got->packed(), *c.rgb) << c.text;
  }
  // Half of 255 is 127.5, which rounds up to 128, hex 80.
  EXPECT_EQ(Pasteboard::hexString(Color::rgb(1, 0.5f, 0)), "#FF8000");
}

// Copy depends on its flag alone, while Paste also needs a colour on the board at the moment of
// asking.
struct Swatch : EditMenuClient {
  bool copy = true, paste = true;
  std::vector<EditCommand> done;
  bool canPerformEditCommand(EditCommand c) override {
    return c == EditCommand::Copy ? copy : paste && Pasteboard::general().containsColor();
  }
  void performEditCommand(EditCommand c) override { done.push_back(c); }
};

TEST(EditMenuTest, OffersWhatTheClientCanDoAndRunsIt) {
  test::UIHarness ui;
  auto view = std::make_shared<View>(Rect{100, 200, 60, 40});
  ui.root().addSubview(view);
  EditMenu& menu = EditMenu::shared();
  Swatch swatch;
  Pasteboard::general().setString("not a colour");

  ASSERT_TRUE(menu.showFor(&swatch, view.get(), view->bounds().insetBy(2, 2)));
  EXPECT_EQ(menu.commands(), std::vector<EditCommand>{EditCommand::Copy});
  // The rectangle was given in the view's coordinates and is reported in the window's: 100 + 2,
  // 200 + 2, 60 - 4 and 40 - 4.
  EXPECT_EQ(menu.targetRect(), (Rect{102, 202, 56, 36}));
  Pasteboard::general().setColor(Color::rgb(1, 0, 0));
  ASSERT_TRUE(menu.showFor(&swatch, view.get(), view->bounds()));
  EXPECT_EQ(menu.commands(), (std::vector<EditCommand>{EditCommand::Copy, EditCommand::Paste}));
  // The bar sits above its target, inside the screen.
  Rect bar = menu.menuView()->frame();
  EXPECT_LE(bar.maxY(), 200);
  EXPECT_GE(bar.x, 0);

  // Tapping the second item pastes and hides the menu.
  ui.tap({bar.x + bar.w * 0.75f, bar.y + 18});
  // Three quarters of the way across a bar of two items falls on the second one.
  EXPECT_EQ(swatch.done, std::vector<EditCommand>{EditCommand::Paste});
  EXPECT_FALSE(menu.isVisible());

  // A touch elsewhere hides it; a client offering nothing gets no menu.
  menu.showFor(&swatch, view.get(), view->bounds());
  ui.tap({10, 460});
  EXPECT_FALSE(menu.isVisible());
  swatch.copy = swatch.paste = false;
  EXPECT_FALSE(menu.showFor(&swatch, view.get(), view->bounds()));
  // The client is asked again here, so a command it declines is not run.
  EXPECT_FALSE(menu.perform(EditCommand::Copy));
}

}  // namespace
}  // namespace vx
