// A small program of the widget kit for the desktop accessibility test: the main screen's
// header and footer buttons, and a menu panel that STYLE opens.
#include <memory>

#include "Classes/MenuView/MenuView.h"
#include "JtGui/Footer.h"
#include "JtGui/Header.h"
#include "JtGui/JtGui.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

using namespace vx;

namespace {

// Builds the whole screen in loadView: the root first, then the two button bars on it, and last
// the panel, which is kept aside for the STYLE button.
class DemoScreen : public vx::ViewController {
 protected:
  void loadView() override {
    auto root = std::make_shared<vx::ImageView>(vx::Rect{0, 0, 320, 480});
    root->setBackgroundPatternImage(vx::imageNamed("bg"));
    // The buttons are descendants of this view, so it has to accept interaction for touches to get
    // to them.
    root->setUserInteractionEnabled(true);
    setView(root);
    addHeader(*root);
    addFooter(*root);
    // The frame starts at y = 480, the bottom edge of the screen. The panel is not added to the
    // root here; the STYLE action calls show() on it.
    panel_ = std::make_shared<MenuView>(vx::Rect{0, 480, 320, 160});
    auto blur = MenuView::sliderWithText("BLUR");
    // Centred in the panel: 7 + 306 + 7 = 320.
    blur->setFrame({7, 60, 306, 30});
    blur->setAccessibilityLabel("Blur");
    panel_->addSubview(blur);
    panel_->bClose()->setAccessibilityLabel("Close");
  }

 private:
  void addHeader(vx::View& root) {
    auto header = Header::header();
    const char* icons[] = {"icon_import_cam_g", "icon_import_photo_g", "icon_share_g",
                           "icon_info_g"};
    const char* names[] = {"Camera", "Photo library", "Share", "Info"};
    for (int i = 0; i < 4; ++i) {
      auto b = Header::buttonWithIconName(icons[i]);
      // Four buttons of 80 points fill the width of 320, with left edges at 0, 80, 160 and 240.
      b->setFrame({80.0f * float(i), 0, 80, 54});
      b->setAccessibilityLabel(names[i]);  // icon buttons show no text of their own
      header->addSubview(b);
    }
    root.addSubview(header);
  }

  void addFooter(vx::View& root) {
    auto footer = Footer::footer();
    const char* icons[] = {"icon_crop_g", "icon_text_g", "icon_style_g", "icon_param_g"};
    const char* labels[] = {"CROP", "WORDS", "STYLE", "FINETUNE"};
    for (int i = 0; i < 4; ++i) {
      auto b = Footer::buttonWithIconName(icons[i]);
      b->setTextLabel(JtGui::labelWithText(labels[i], vx::Font::systemFontOfSize(10),
                                           vx::Color::white(0, 0.9f), 0.5f,
                                           vx::Color::white(1, 0.8f)));
      b->setTextLabelOffset({0, 18});
      b->setFrame({80.0f * float(i), 6, 80, 54});
      // Index 2 is STYLE, the one footer button given an action. Its lambda holds a bare this, so
      // the screen must live as long as the button can be tapped.
      if (i == 2)
        b->addAction(vx::ControlEvent::TouchUpInside,
                     [this](vx::Control*, const vx::Event*) { panel_->show(); });
      footer->addSubview(b);
    }
    root.addSubview(footer);
  }

  // Set at the end of loadView, after the footer's lambda is made; the lambda reads it at tap
  // time, so that order works.
  std::shared_ptr<MenuView> panel_;
};

class DemoDelegate : public vx::ApplicationDelegate {
 public:
  bool didFinishLaunching(vx::Application&) override {
    window_ = std::make_shared<vx::Window>();
    window_->setFrameAutosaveName({});  // a test program: leaves no trace
    // The root controller is in place before the window is shown, so the first display already has
    // its content.
    window_->setRootViewController(std::make_shared<DemoScreen>());
    window_->makeKeyAndVisible();
    return true;
  }

 private:
  // Held by the delegate because didFinishLaunching returns while the program goes on using the
  // window.
  std::shared_ptr<vx::Window> window_;
};

}  // namespace

int main(int argc, char** argv) {
  return vx::Application::main(argc, argv, std::make_unique<DemoDelegate>());
}
