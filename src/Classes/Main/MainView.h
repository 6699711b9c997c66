// The main screen's view: the tiled background, the header bar with its four icon buttons
// (camera, library, share, info) and the footer bar with its four labelled buttons (CROP,
// WORDS, STYLE, FINETUNE). The controller wires the buttons; the view only slides the header.
#pragma once

#include <memory>

#include "JtGui/Footer.h"
#include "JtGui/Header.h"
#include "JtGui/JtButton.h"
#include "Platform/UI/ImageView.h"

namespace vx {

class MainView : public ImageView {
 public:
  static constexpr double kHeaderSlideDuration = 0.3;

  // Always 320 x 480 points at the frame's origin, whatever size `frame` has.
  explicit MainView(Rect frame = {});
  ~MainView() override;

  const std::shared_ptr<Header>& header() const { return header_; }
  const std::shared_ptr<Footer>& footer() const { return footer_; }
  const std::shared_ptr<JtButton>& bCamera() const { return bCamera_; }
  const std::shared_ptr<JtButton>& bLoad() const { return bLoad_; }
  const std::shared_ptr<JtButton>& bSave() const { return bSave_; }
  const std::shared_ptr<JtButton>& bInfo() const { return bInfo_; }
  const std::shared_ptr<JtButton>& bCrop() const { return bCrop_; }
  const std::shared_ptr<JtButton>& bText() const { return bText_; }
  const std::shared_ptr<JtButton>& bPreset() const { return bPreset_; }
  const std::shared_ptr<JtButton>& bFinetune() const { return bFinetune_; }

  // Keeps the 320 x 480 point size; only the origin follows.
  void setFrame(Rect frame) override;

  // Slide the header above the screen and back, in 0.3 s.
  void hideHeader();
  void showHeader();

 private:
  void buildHeader();
  void buildFooter();

  std::shared_ptr<Header> header_;
  std::shared_ptr<Footer> footer_;
  std::shared_ptr<JtButton> bCamera_, bLoad_, bSave_, bInfo_;
  std::shared_ptr<JtButton> bCrop_, bText_, bPreset_, bFinetune_;
};

}  // namespace vx
