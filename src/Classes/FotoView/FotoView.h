// The picture area of the main screen. Normally it shows the latest result preview, which the
// user zooms (pinch, Ctrl + wheel, a tap or double click) and pans (drag); it keeps a short
// pyramid of downscaled copies of the preview and shows the smallest copy that is still sharp
// at the current zoom. In crop mode it shows the original photo with the crop frame exactly
// over it. While a render runs it dims the picture and turns a spinner.
//
// The pyramid's copies are made off the main thread, each from the one before it, so a large
// preview never stalls the animations; until they arrive the full preview is shown.
//
// All members are for the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Crop/CropView.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace vx {

class FotoView : public View, public ScrollViewDelegate, public GestureRecognizerDelegate {
 public:
  static constexpr float kDimAlpha = 0.3f;
  static constexpr double kDimSeconds = 0.2;
  static constexpr double kFaceSeconds = 0.6;
  static constexpr float kPyramidStep = 0.75f;

  explicit FotoView(Rect frame);
  ~FotoView() override;

  // Margins of the picture area inside the bounds; they take effect at the next layout.
  EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(EdgeInsets insets) { contentEdgeInsets_ = insets; }

  const std::shared_ptr<CropView>& cropView() const { return cropView_; }

  const ImageRef& orgImage() const { return orgImage_; }
  // Shows a new original photo (already reduced to screen size) and resets the crop frame.
  void setOrgImage(ImageRef image);

  // Shows a new result preview (nullptr clears it). The same object again only lays out.
  void setResImage(ImageRef image);
  // The preview and its copies, largest first; copies appear once made (see above).
  const std::vector<ImageRef>& resImages() const { return resImages_; }
  // True while copies of the current preview are still being made.
  bool isBuildingPyramid() const { return pyramidPending_ > 0; }

  bool activity() const { return activity_; }
  // Dims the picture and runs the spinner (true), or undims at once and stops it.
  void setActivity(bool activity);

  bool cropMode() const { return crop_; }
  // Switches between the result (false) and the original with the crop frame (true).
  void setCropMode(bool crop, bool animate);

  // Zooms the result back to its fitted size.
  void resetZoomAnimated(bool animated);
  // Puts the copy of the result that suits the zoom into resView; without hq one size smaller
  // (used while a pinch runs).
  void refreshImageForCurrentZoomHighQuality(bool hq);
  // The zoom at which an image of that size in points fits the picture area.
  float scaleForImageSizeWhenNotZoomed(Size size) const;
  // Tap handler: zooms out when zoomed in, else in to the maximum around the tap.
  void imageTapped(TapGestureRecognizer* recognizer);

  // The parts, for the main screen and tests.
  const std::shared_ptr<ImageView>& orgView() const { return orgView_; }
  const std::shared_ptr<ImageView>& resView() const { return resView_; }
  const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ActivityIndicator>& activityView() const { return activityView_; }
  const std::shared_ptr<View>& dimView() const { return dimView_; }
  const std::shared_ptr<TapGestureRecognizer>& tapRecognizer() const { return tap_; }

  // ScrollViewDelegate.
  View* viewForZoomingInScrollView(ScrollView* scrollView) override;
  void willBeginZooming(ScrollView* scrollView, View* view) override;
  void didEndZooming(ScrollView* scrollView, View* view, float scale) override;
  void willBeginDragging(ScrollView* scrollView) override;
  void didEndDragging(ScrollView* scrollView, bool willDecelerate) override;
  void didEndDecelerating(ScrollView* scrollView) override;

  // GestureRecognizerDelegate: the tap recogniser only sees first taps, so a double click
  // toggles the zoom once.
  bool shouldReceiveTouch(GestureRecognizer* recognizer, const Touch& touch) override;

  void layoutSubviews() override;

 private:
  void buildPyramid(const ImageRef& preview, float fitScale);
  void takeCopies(std::uint64_t generation, std::vector<ImageRef> copies);
  void placeResult(Size points);
  void layoutScrollView(float w, float h);
  void layoutOriginal(float availW, float availH);
  void moveDimView();
  void applyFaceAlphas(bool crop);
  void bringFaceToFront(bool crop);

  EdgeInsets contentEdgeInsets_;
  std::shared_ptr<ImageView> orgView_;
  std::shared_ptr<ImageView> resView_;
  ImageRef orgImage_;
  std::vector<ImageRef> resImages_;
  std::shared_ptr<CropView> cropView_;
  std::shared_ptr<ScrollView> scrollView_;
  std::shared_ptr<ActivityIndicator> activityView_;
  std::shared_ptr<View> dimView_;
  std::shared_ptr<TapGestureRecognizer> tap_;
  bool crop_ = false;
  bool activity_ = false;
  // Counts previews, so copies of an earlier preview arriving late are dropped.
  std::uint64_t generation_ = 0;
  int pyramidPending_ = 0;
};

}  // namespace vx
