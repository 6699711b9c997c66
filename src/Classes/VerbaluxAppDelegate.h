// The application delegate's word images: the device's pixel budget, and the stamp image of one
// word in one font (white ink on black in a Value8 buffer, gray levels the ink coverage), sized
// so that the word fills a box that grows with the budget. The budget also sizes the preview (a
// quarter of it) and the saved picture (all of it).
//
// It is also the application's delegate: at launch it makes the window and the main screen's
// controller and greets a first start. Those parts live with the main screen (its own library),
// so that the command-line renderer can use the word images without linking any screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/JtAppDelegate.h"
#include "JTCore/JTImage.h"

namespace vx {

class MainController;
class Window;

class VerbaluxAppDelegate : public JtAppDelegate {
 public:
  static constexpr const char* kWelcomeTitle = "Welcome to Verbalux!";
  static constexpr const char* kWelcomeMessage =
      "To get a feel for what you can do with Verbalux, try the different preset styles and "
      "words on the image beneath.";

  VerbaluxAppDelegate();
  // `photoPaths`: photos given on the command line; the first one that loads is shown instead
  // of the saved photo.
  explicit VerbaluxAppDelegate(std::vector<std::string> photoPaths);
  ~VerbaluxAppDelegate() override;

  // Makes the window and the main controller, shows the welcome alert on a first start.
  bool didFinishLaunching(Application& application) override;

  const std::shared_ptr<Window>& window() const { return window_; }
  const std::shared_ptr<MainController>& mainController() const { return mainController_; }

  // The pixel budget of the device this runs on (its machine identifier is read every call).
  static int wordImageApproxNumPx();
  // The budget table: the first row that matches the machine identifier wins.
  static int wordImageApproxNumPxForMachine(const std::string& machineIdentifier);

  // A new Value8 stamp image of `word` in the font with system font name `fontName`, owned by
  // the caller. The ink fills a box of maxW x maxH with maxW = (int)((int)sqrtf(budget) * 0.5),
  // maxH = (int)(maxW * 0.5): as wide as maxW or as high as maxH, with about 2 x s pixels of
  // background around it.
  static JTImage* createImageWithWord(const std::string& word, const std::string& fontName);

  // Constants of the first render: canvas, text origin and font size.
  static constexpr int kWordImageCanvasW = 400;
  static constexpr int kWordImageCanvasH = 100;
  static constexpr int kWordImageTextX = 40;
  static constexpr int kWordImageTextY = 30;
  static constexpr double kWordImageFontSize = 32;
  // Background kept on each side of the ink when the word is scaled.
  static constexpr int kWordImageMargin = 2;

 private:
  std::vector<std::string> photoPaths_;
  std::shared_ptr<Window> window_;
  std::shared_ptr<MainController> mainController_;
};

}  // namespace vx

// How the second render is laid out from the margins of the first: the scale s, the canvas, the
// text's top-left corner and the font size.
struct JTWordImageScaling {
  double s;
  int w, h;
  int x, y;
  double fontSize;
};

// The second render's layout for a first render on a w x h canvas at (x, y) with fontSize whose
// background margins are left, top, right and bottom. ok is false when the first render had no
// ink (the box to scale is then not positive) and the result is not to be used.
JTWordImageScaling JTWordImageScalingFromMargins(int maxW, int maxH, int w, int h, int x, int y,
                                                 double fontSize, int left, int top, int right,
                                                 int bottom, bool* ok);

// Renders `word` (UTF-8) in the font `fontName` at fontSize points into a new w x h Value8 image,
// white on black, with the top-left corner of the text's line box at (x, y), y growing downwards.
// The caller owns the result.
JTImage* JTImageFileCreateWordImage(const char* word, const char* fontName, double fontSize, int w,
                                    int h, int x, int y);

// Renders once on the w x h canvas at (x, y) with fontSize, measures the ink, and renders again
// scaled so that the ink plus 2 pixels of margin fills as much of maxW x maxH as the word's
// proportions allow. Returns the second image, owned by the caller. Ink outside the first canvas
// is lost there and stays cut at the same place. A word that draws no ink at all gives a 4 x 4
// image of background.
JTImage* JTImageFileCreateWordImageWithMaxSize(int maxW, int maxH, const char* word,
                                               const char* fontName, int w, int h, int x, int y,
                                               double fontSize);
