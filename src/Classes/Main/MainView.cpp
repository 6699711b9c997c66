/*
 * Builds the main screen's view in code. The constructor sets the background, then creates each
 * bar, fills it with four buttons laid out in equal columns and adds it as a subview. Afterwards
 * only the header moves: the two slide methods animate its frame and leave its height as it was.
 */
#include "Classes/Main/MainView.h"

#include "JtGui/JtGui.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageNamed.h"

namespace vx {
namespace {

constexpr float kScreenW = 320, kScreenH = 480;
// Four columns of 80 points fill the 320-point width: column 3 runs from 240 to 320.
constexpr float kButtonW = 80, kButtonH = 54;

std::shared_ptr<JtButton> headerButton(const char* icon, int column) {
  auto button = Header::buttonWithIconName(icon);
  button->setFrame({kButtonW * column, 0, kButtonW, kButtonH});
  return button;
}

std::shared_ptr<JtButton> footerButton(const char* icon, const char* label, int column) {
  auto button = Footer::buttonWithIconName(icon);
  // The shadow lies one device pixel below the text, whatever the scale.
  const float px = 1 / JtGui::mainScreenScale();
  // At a screen scale of 2, px is 0.5 point.
  button->setTextLabel(JtGui::labelWithText(label, Font::systemFontOfSize(10),
                                            Color::white(0, 0.9f), px, Color::white(1, 0.8f)));
  button->setTextLabelOffset({0, 18});
  button->setFrame({kButtonW * column, 6, kButtonW, kButtonH});
  return button;
}

}  // namespace

// The size is fixed here as well as in setFrame, because a virtual call made by the base
// constructor would not reach this class's override.
MainView::MainView(Rect frame) : ImageView(Rect{frame.x, frame.y, kScreenW, kScreenH}) {
  setBackgroundPatternImage(imageNamed("bg"));
  setUserInteractionEnabled(true);
  buildHeader();
  buildFooter();
}

MainView::~MainView() = default;

void MainView::setFrame(Rect frame) { ImageView::setFrame({frame.x, frame.y, kScreenW, kScreenH}); }

void MainView::buildHeader() {
  header_ = Header::header();
  bCamera_ = headerButton("icon_import_cam_g", 0);
  bLoad_ = headerButton("icon_import_photo_g", 1);
  bSave_ = headerButton("icon_share_g", 2);
  bInfo_ = headerButton("icon_info_g", 3);
  // The header's buttons are icons alone; screen readers need their names in words.
  bCamera_->setAccessibilityLabel("Camera");
  bLoad_->setAccessibilityLabel("Photo library");
  bSave_->setAccessibilityLabel("Share");
  bInfo_->setAccessibilityLabel("Info");
  // The list holds the members' addresses, so the four buttons must be assigned before this loop
  // or null pointers would be added.
  for (auto* b : {&bCamera_, &bLoad_, &bSave_, &bInfo_}) header_->addSubview(*b);
  addSubview(header_);
}

void MainView::buildFooter() {
  footer_ = Footer::footer();
  bCrop_ = footerButton("icon_crop_g", "CROP", 0);
  bText_ = footerButton("icon_text_g", "WORDS", 1);
  bPreset_ = footerButton("icon_style_g", "STYLE", 2);
  bFinetune_ = footerButton("icon_param_g", "FINETUNE", 3);
  for (auto* b : {&bCrop_, &bText_, &bPreset_, &bFinetune_}) footer_->addSubview(*b);
  addSubview(footer_);
}

void MainView::hideHeader() {
  const float h = header_->frame().h;
  // With a height of 54 the header ends at y = -54, its lower edge on the view's top edge.
  Animation::animate(kHeaderSlideDuration, [this, h] { header_->setFrame({0, -h, kScreenW, h}); });
}

// The target is absolute, so a repeated call, or one without hideHeader before it, ends at the
// same frame.
void MainView::showHeader() {
  const float h = header_->frame().h;
  Animation::animate(kHeaderSlideDuration, [this, h] { header_->setFrame({0, 0, kScreenW, h}); });
}

}  // namespace vx
