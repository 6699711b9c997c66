// `cmake --install` into a scratch prefix: the program, its resources where an installed
// program looks for them, the desktop entry and the icon at the hicolor sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/UI/UITestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Install, PutsProgramResourcesEntryAndIconsInPlace) {
  const fs::path prefix = vx::test::scratchDirectory("install");
  const std::string command = "cmake --install '" + std::string(VX_BUILD_DIR) + "' --prefix '" +
                              prefix.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const fs::path program = prefix / "bin/verbalux";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  // The bundle of an installed program: ../share/verbalux/Resources from the executable.
  const fs::path resources = prefix / "share/verbalux/Resources";
  for (const char* file : {"defimage.jpg", "random_words.txt", "fonts.tsv", "bg.png", "bg@2x.png"})
    EXPECT_TRUE(fs::exists(resources / file)) << file;
  EXPECT_FALSE(fs::exists(resources / "icons"));

  const std::string entry = contents(prefix / "share/applications/verbalux.desktop");
  // clang-format off
  for (const char* line : {
      "[Desktop Entry]",
      "Type=Application",
      "Exec=verbalux %F",
      "Icon=verbalux",
      "MimeType=image/jpeg;image/png;",
  })
    EXPECT_NE(("\n" + entry).find("\n" + std::string(line) + "\n"), std::string::npos) << line;
  // clang-format on
  for (int side : {16, 32, 48, 64, 128, 256}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor" / size / "apps/verbalux.png")) << size;
  }
  std::error_code ignored;
  fs::remove_all(prefix, ignored);
}

}  // namespace
