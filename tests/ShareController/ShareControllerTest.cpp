// The share screen and the original image screen driven as a user would: rows tapped, the
// progress alert, the blocks counted, files in the pictures folder, the mail program's
// arguments and the uploaded JPEG.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/Mail/MailStub.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PhotoLibrary.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/UITestSupport.h"
#include "ShareController/FakeSocialClient.h"
#include "ShareController/OriginalImageController.h"
#include "ShareController/ShareController.h"
#include "ShareController/SocialUpload.h"

namespace {

namespace fs = std::filesystem;
using vx::IndexPath;

// Sorted because directory iteration has no set order. The error code keeps a missing folder from
// throwing, so it reads as an empty list.
std::vector<std::string> libraryFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(vx::PhotoLibrary::folder(), ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void clearLibrary() {
  std::error_code ec;
  fs::remove_all(vx::PhotoLibrary::folder(), ec);
}

vx::ImageLoadResult decode(const vx::Bytes& bytes) { return vx::loadImageData(bytes); }

// A share screen in its navigation stack, with blocks that count their runs.
struct ShareScreen : ::testing::Test {
  // Atomic, so that a block may run on another thread than the test that reads the counts.
  std::atomic<int> renders{0}, originals{0}, crops{0};
  std::shared_ptr<vx::ShareController> share = std::make_shared<vx::ShareController>();
  std::shared_ptr<vx::NavigationController> nav;
  std::unique_ptr<vx::test::UIHarness> ui;
  int pauses = 0;
  vx::SocialUpload upload;
  // Borrowed from the object the factory hands over. It is null until a client has been made, so
  // the first wait for a request has to test it.
  vxtest::FakeSocialClient* client = nullptr;
  std::vector<std::string> told;

  void SetUp() override {
    // Files from an earlier run would upset the counts that tests make of this folder.
    clearLibrary();
    // The three blocks return images 240, 400 and 220 pixels wide, so a saved file shows by its
    // width which block made it.
    share->setResultImageBlock([this] {
      ++renders;
      return vx::Image::createFilled(240, 160, 0xFF3366CC);
    });
    share->setOriginalImageBlock([this] {
      ++originals;
      return vx::Image::createFilled(400, 300, 0xFF00AA00);
    });
    share->setCroppedOriginalImageBlock([this] {
      ++crops;
      return vx::Image::createFilled(220, 150, 0xFFAA0000);
    });
    share->setUploadPause([this] { ++pauses; });
    upload.setClientFactory([this](const std::string&) {
      // The session starts out valid, so an upload can issue its request without a login.
      auto c = std::make_unique<vxtest::FakeSocialClient>(true);
      client = c.get();
      return c;
    });
    upload.setMessagePresenter([this](const std::string& m) { told.push_back(m); });
    nav = std::make_shared<vx::NavigationController>(share);
    ui = std::make_unique<vx::test::UIHarness>(nav);
  }
  void TearDown() override {
    // Members declared after ui would otherwise be destroyed before it, since destruction runs in
    // reverse order. The reset makes the harness go first, while all of them still exist.
    ui.reset();
    clearLibrary();
  }

  // Calls the row's handler directly, without a touch, so hit testing and ignored interaction play
  // no part. Tests that need a real tap use the harness.
  void select(IndexPath path) { share->didSelectRowAtIndexPath(share->tableView(), path); }
  bool alertUp(const std::string& title) {
    for (vx::AlertView* a : vx::AlertView::visibleAlerts())
      if (a->title() == title) return true;
    return false;
  }
  bool waitForNoAlert() {
    // The condition also holds when no alert was ever put up, so callers first check that the
    // expected one is there.
    return ui->runUntil([] { return vx::AlertView::visibleAlerts().empty(); });
  }
  // Lets the composer slide in, hand the mail over, and slide out again.
  void finishMail() {
    ui->advance(0.35);
    // The result is not checked here, so a composer that stays up shows only in what the caller
    // expects afterwards.
    ui->runUntil([this] { return share->modalViewController() == nullptr; });
    ui->advance(0.35);
    ui->runUntilIdle();
  }
};

TEST_F(ShareScreen, RowsAsListed) {
  struct Row {
    // Section first, then row: {1, 1} is the second row of the middle section.
    IndexPath path;
    const char* text;
    vx::TableViewCellAccessory accessory;
  };
  // clang-format off
  const Row rows[] = {
      {{0, 0}, "Save to Photo Library", vx::TableViewCellAccessory::None},
      {{1, 0}, "Share on Facebook",     vx::TableViewCellAccessory::None},
      {{1, 1}, "Email Image",           vx::TableViewCellAccessory::None},
      {{2, 0}, "Original Image",        vx::TableViewCellAccessory::DisclosureIndicator},
  };
  // clang-format on
  vx::TableView* table = share->tableView();
  ASSERT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  EXPECT_EQ(table->numberOfRowsInSection(2), 1);
  EXPECT_EQ(table->tableStyle(), vx::TableViewStyle::Grouped);
  EXPECT_NE(table->backgroundPatternImage(), nullptr);
  for (const Row& row : rows) {
    auto cell = share->cellForRowAtIndexPath(table, row.path);
    EXPECT_EQ(cell->textLabel()->text(), row.text);
    EXPECT_EQ(cell->accessoryType(), row.accessory) << row.text;
    EXPECT_EQ(cell->selectionStyle(), vx::TableViewCellSelectionStyle::Gray);
  }
}

TEST_F(ShareScreen, FirstSaveRendersAndAFollowingMailOpensAtOnce) {
  vxtest::MailStub mail;
  // A real tap on the cell, so the path from touch to row handler is covered as well.
  ui->tapView(*share->tableView()->cellForRowAtIndexPath({0, 0}));
  EXPECT_TRUE(alertUp("Saving image to Photo Library ..."));
  // Touches are ignored while the save runs and accepted again once the alert has gone, which
  // keeps a second row from being tapped in between.
  EXPECT_TRUE(ui->app().isIgnoringInteractionEvents());
  ASSERT_TRUE(waitForNoAlert());
  EXPECT_FALSE(ui->app().isIgnoringInteractionEvents());
  EXPECT_EQ(renders, 1);
  ASSERT_EQ(libraryFiles().size(), 1u);
  auto saved = vx::loadImageFile(vx::paths::join(vx::PhotoLibrary::folder(), libraryFiles()[0]));
  ASSERT_TRUE(saved) << saved.error;
  // The width of the result block's image, not of the original's or the cropped one's.
  EXPECT_EQ(saved.image->pixelWidth(), 240);

  // The save above left a rendered image behind, which the mail reuses; that is why renders is
  // still 1 at the end.
  select({1, 1});
  EXPECT_NE(share->modalViewController(), nullptr) << "the composer opens at once";
  EXPECT_TRUE(vx::AlertView::visibleAlerts().empty()) << "no alert when already rendered";
  finishMail();
  EXPECT_EQ(renders, 1);
  EXPECT_TRUE(mail.wasCalled());
  EXPECT_TRUE(told.empty());
}

TEST_F(ShareScreen, MailWithoutARenderWaitsBehindTheAlert) {
  vxtest::MailStub mail;
  select({1, 1});
  EXPECT_TRUE(alertUp("Please wait ..."));
  // Nothing has been rendered yet, so the composer must not appear before the wait below has let
  // the work run.
  EXPECT_EQ(share->modalViewController(), nullptr);
  ASSERT_TRUE(ui->runUntil([this] { return share->modalViewController() != nullptr; }));
  EXPECT_TRUE(vx::AlertView::visibleAlerts().empty());
  finishMail();
  const std::vector<std::string> args = mail.arguments();
  // Stops the test before the fixed positions below could read past the end of a shorter list.
  ASSERT_GE(args.size(), 7u);
  EXPECT_EQ(args[2], "Check out my Verbalux!");
  EXPECT_EQ(args[4], vx::ShareController::mailBody());
  EXPECT_EQ(args[4].find("iPhone"), std::string::npos);
  // The attachment's path comes last in the arguments; only its file name is compared, as the
  // directory may vary.
  EXPECT_EQ(fs::path(args.back()).filename(), "verbalux.jpg");
  EXPECT_EQ(renders, 1);
}

TEST_F(ShareScreen, UploadPausesOnlyAfterAnEarlierRenderAndSendsHalfTheMailedSize) {
  vxtest::MailStub mail;
  select({1, 0});
  EXPECT_TRUE(alertUp("Uploading image to facebook ..."));
  // The client exists only after the upload has asked the factory for one, hence the null test
  // before its requests are counted.
  ASSERT_TRUE(ui->runUntil([this] { return client && client->requests.size() == 1; }));
  EXPECT_EQ(pauses, 0) << "the first upload renders instead of pausing";
  EXPECT_TRUE(vx::AlertView::visibleAlerts().empty()) << "the alert is down before the upload";

  select({1, 0});
  ASSERT_TRUE(ui->runUntil([this] { return client->requests.size() == 2; }));
  // With the image already rendered, the second upload runs the pause block once and leaves
  // renders at 1.
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(renders, 1);

  select({1, 1});
  finishMail();
  auto mailed = mail.attachment();
  ASSERT_TRUE(mailed);
  auto full = decode(*mailed);
  // Index 1 is the second upload, the one that followed the pause. A missing "source" makes at()
  // throw and fails the test.
  auto half = decode(client->requests[1].params.at("source").data);
  ASSERT_TRUE(full && half);
  // Doubling the smaller size, rather than halving the larger, keeps integer division from hiding
  // an odd pixel.
  EXPECT_EQ(half.image->pixelWidth() * 2, full.image->pixelWidth());
  EXPECT_EQ(half.image->pixelHeight() * 2, full.image->pixelHeight());
  EXPECT_EQ(client->requests[1].params.at("source").contentType, "image/jpeg");
  EXPECT_EQ(client->requests[1].params.at("source").fileName, "verbalux.jpg");
  EXPECT_EQ(renders, 1);
}

TEST_F(ShareScreen, AnUploadWithNoApplicationIdSaysSoAtOnceAndRendersNothing) {
  upload.setClientFactory({});  // the real client, which this build has no application id for
  select({1, 0});
  // Checked with no waiting after the tap, so the message has to be up by the time the row handler
  // returns.
  ASSERT_EQ(vx::AlertView::visibleAlerts().size(), 1u);
  EXPECT_NE(vx::AlertView::visibleAlerts()[0]->message().find("not set up"), std::string::npos);
  EXPECT_FALSE(alertUp("Uploading image to facebook ..."));
  EXPECT_EQ(renders, 0);
  // The list of visible alerts is reached through a static call, not through this fixture, so each
  // test takes down what it leaves up.
  vx::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
}

TEST_F(ShareScreen, OriginalImagePushesTheNextScreenWithoutRendering) {
  select({2, 0});
  // Gives the push time to finish before the top controller is looked at.
  ui->advance(0.4);
  auto* original = dynamic_cast<vx::OriginalImageController*>(nav->topViewController());
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(share->navigationItem().backButtonTitle(), "Back");
  EXPECT_EQ(renders + originals + crops, 0);
  // The next screen gets its blocks handed over unrun, which is why the three counts above are
  // still zero.
  EXPECT_TRUE(original->originalImageBlock() && original->croppedOriginalImageBlock());
}

TEST_F(ShareScreen, AFailedSaveTellsTheUserAndLeavesNoFile) {
  {
    // The replaced write reports 0 bytes taken each time, which has to end as a "No space left"
    // error. The inner block limits the replacement to the save itself.
    vx::ScopedFileWriteOps full({[](int, const void*, std::size_t) { return 0L; }, {}});
    select({0, 0});
    // Waits for this one title to go, not for an empty list: the error alert takes the progress
    // alert's place and would keep waitForNoAlert waiting.
    ASSERT_TRUE(ui->runUntil([this] { return !alertUp("Saving image to Photo Library ..."); }));
  }
  ui->runUntilIdle();
  auto alerts = vx::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0]->message().find("could not be saved"), std::string::npos);
  EXPECT_NE(alerts[0]->message().find("No space left"), std::string::npos);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Ok");
  // Without a title the error cannot be found through alertUp, so it is identified by its message.
  EXPECT_TRUE(alerts[0]->title().empty());
  EXPECT_TRUE(libraryFiles().empty());
  alerts[0]->dismissWithClickedButtonIndex(0, false);
  EXPECT_FALSE(ui->app().isIgnoringInteractionEvents());
}

TEST_F(ShareScreen, AMailThatCannotBeHandedOverIsSavedAndTheUserToldWhere) {
  // With no mail program to take it, the mail ends up as a file in the pictures folder, and the
  // alert must name that file.
  vxtest::NoMailProgram none;
  select({1, 1});
  ASSERT_TRUE(ui->runUntil([this] { return share->modalViewController() != nullptr; }));
  finishMail();
  ASSERT_EQ(vx::AlertView::visibleAlerts().size(), 1u);
  const std::string message = vx::AlertView::visibleAlerts()[0]->message();
  ASSERT_EQ(libraryFiles().size(), 1u);
  EXPECT_NE(message.find(libraryFiles()[0]), std::string::npos) << message;
  EXPECT_EQ(fs::path(libraryFiles()[0]).extension(), ".eml");
  vx::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
}

// The original image screen on its own, pushed as the share screen does it.
struct OriginalScreen : ShareScreen {
  // A bare pointer into the navigation stack, valid while the controller stays pushed.
  vx::OriginalImageController* original = nullptr;
  void SetUp() override {
    // Must come first, since it creates the navigation controller and the harness used below.
    ShareScreen::SetUp();
    select({2, 0});
    ui->advance(0.4);
    ui->runUntilIdle();
    original = dynamic_cast<vx::OriginalImageController*>(nav->topViewController());
    // A fatal failure in SetUp keeps the test body from running, so tests can use the pointer
    // unchecked.
    ASSERT_NE(original, nullptr);
  }
  // The assertion inside leaves only this helper; the calling test carries on after a failure.
  void save(int row, const std::string& alert) {
    original->didSelectRowAtIndexPath(original->tableView(), {0, row});
    EXPECT_TRUE(alertUp(alert));
    ASSERT_TRUE(waitForNoAlert());
  }
};

TEST_F(OriginalScreen, RowsAsListed) {
  vx::TableView* table = original->tableView();
  ASSERT_EQ(table->numberOfSections(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(original->cellForRowAtIndexPath(table, {0, 0})->textLabel()->text(),
            "Save Original Image");
  EXPECT_EQ(original->cellForRowAtIndexPath(table, {0, 1})->textLabel()->text(),
            "Save Cropped Original Image");
}

TEST_F(OriginalScreen, EachBlockRunsOnceAndOnlyForItsRow) {
  save(1, "Saving cropped original image to Photo Library ...");
  // The second save writes another file from the image already made, so there are two cropped
  // files but a single run of the block.
  save(1, "Saving cropped original image to Photo Library ...");
  EXPECT_EQ(crops, 1);
  EXPECT_EQ(originals, 0);
  save(0, "Saving original image to Photo Library ...");
  EXPECT_EQ(originals, 1);
  EXPECT_EQ(crops, 1);
  EXPECT_EQ(renders, 0);
  const auto files = libraryFiles();
  ASSERT_EQ(files.size(), 3u);
  int widths[2] = {0, 0};
  for (const std::string& f : files) {
    auto img = vx::loadImageFile(vx::paths::join(vx::PhotoLibrary::folder(), f));
    ASSERT_TRUE(img) << img.error;
    // Slot 0 counts the 400 pixel original and slot 1 anything else, here the two cropped files.
    widths[img.image->pixelWidth() == 400 ? 0 : 1]++;
  }
  EXPECT_EQ(widths[0], 1);
  EXPECT_EQ(widths[1], 2);
}

}  // namespace
