/*
 * Shows one of two faces in the same area: the original photo under a crop frame, or the rendered
 * result in a zooming scroll view. A new result is shown at once from its full-size image, while a
 * background job makes smaller copies that join resImages_ later; zooming and scrolling then
 * choose among them. Layout fits both faces into the bounds less contentEdgeInsets_ and puts the
 * dim layer on the current face. generation_ ties a background job to the result it was started
 * for.
 */
#include "Classes/FotoView/FotoView.h"

#include <cfloat>
#include <cmath>

#include "Extensions/GeometryHelpers.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "Extensions/UIView+JtExtensions.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Screen.h"

namespace vx {

namespace {

// The scales of the copies below the preview: kPyramidStep^k for every k >= 1 that is still
// above the fit scale plus a margin.
int pyramidCopies(float fitScale) {
  // The margin of 0.1 leaves out a copy that would be hardly larger than the fitted picture. If
  // the step were 0.5 and the fit scale 0.2, the limit would be 0.3: 0.5 counts, 0.25 ends the
  // loop, and the answer is 1.
  int copies = 0;
  float l = 1;
  for (;;) {
    l *= FotoView::kPyramidStep;
    if (l <= fitScale + 0.1f) return copies;
    ++copies;
  }
}

}  // namespace

FotoView::FotoView(Rect frame) : View(frame) {
  orgView_ = std::make_shared<ImageView>();
  addShadows(*orgView_);
  cropView_ = std::make_shared<CropView>(Rect{0, 0, frame.w, frame.h});

  resView_ = std::make_shared<ImageView>();
  resView_->setUserInteractionEnabled(true);

  scrollView_ = std::make_shared<ScrollView>(bounds());
  scrollView_->setDecelerationRate(kScrollDecelerationFast);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBouncesZoom(true);
  scrollView_->setDelaysContentTouches(false);
  scrollView_->setDelegate(this);
  scrollView_->addSubview(resView_);
  addSubview(scrollView_);

  dimView_ = std::make_shared<View>();
  dimView_->setBackgroundColor(Color::white(0, kDimAlpha));
  // Lets touches through to the picture beneath, so tapping and zooming still work under the dim
  // layer.
  dimView_->setUserInteractionEnabled(false);
  resView_->addSubview(dimView_);

  activityView_ = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
  addSubview(activityView_);

  // Set to the opposite of the wanted mode, because setCropMode returns at once when nothing
  // changes. The call then does the first layout, stacking and alphas. It needs activityView_ in
  // place, since the faces are inserted below it.
  crop_ = true;
  setCropMode(false, false);

  tap_ = std::make_shared<TapGestureRecognizer>();
  tap_->setNumberOfTapsRequired(1);
  tap_->setDelegate(this);
  tap_->addTarget(this, &FotoView::imageTapped);
  resView_->addGestureRecognizer(tap_);
}

FotoView::~FotoView() {
  // The scroll view and the recognizer are shared objects that refer back to this view, so these
  // links are cut before it goes.
  scrollView_->setDelegate(nullptr);
  tap_->setDelegate(nullptr);
  tap_->removeTarget(this);
}

// ----- fitting and layout

float FotoView::scaleForImageSizeWhenNotZoomed(Size size) const {
  const Rect b = bounds();
  const EdgeInsets& in = contentEdgeInsets_;
  const float availW = b.w - in.left - in.right;
  const float availH = b.h - in.top - in.bottom;
  // The side that is tighter decides. In an area of 300 by 400, a 600 by 400 image is limited by
  // width and gives 0.5; a 300 by 1600 image is limited by height and gives 0.25.
  if (size.w / size.h >= availW / availH) return availW / size.w;
  return availH / size.h;
}

void FotoView::layoutSubviews() {
  const Rect b = bounds();
  const EdgeInsets& in = contentEdgeInsets_;
  const float availW = b.w - in.left - in.right;
  const float availH = b.h - in.top - in.bottom;
  layoutScrollView(availW, availH);
  layoutOriginal(availW, availH);
  // Comes last because the dim layer copies the bounds of its parent, which the steps above may
  // have changed.
  moveDimView();
}

// Fits the result into the picture area at the minimum zoom; the axis with room to spare is
// centred in the whole bounds. A layout that changes nothing keeps the user's zoom.
void FotoView::layoutScrollView(float availW, float availH) {
  const Rect b = bounds();
  // Uses the bounds, not the frame: zooming changes the frame, while the bounds keep the unzoomed
  // size that the fit needs.
  const Size r = resView_->bounds().size();
  // Nothing to fit yet, or no room to fit it in (a view not yet given its size).
  if (!(r.w > 0 && r.h > 0 && availW > 0 && availH > 0)) {
    if (!(scrollView_->frame() == b)) scrollView_->setFrame(b);
    return;
  }
  EdgeInsets inset = contentEdgeInsets_;
  float t;
  if (r.w / r.h >= availW / availH) {
    t = availW / r.w;
    // With bounds of 320 by 480, no edge insets and a 640 by 480 result, t is 0.5, the picture is
    // 240 high and 120 goes above and below it.
    inset.top = inset.bottom = (b.h - t * r.h) / 2;
  } else {
    t = availH / r.h;
    inset.left = inset.right = (b.w - t * r.w) / 2;
  }
  if (scrollView_->frame() == b && scrollView_->contentInset() == inset &&
      scrollView_->minimumZoomScale() == t)
    return;
  scrollView_->setFrame(b);
  // The minimum goes first, so that t is already an allowed scale when the zoom is set to it.
  scrollView_->setMinimumZoomScale(t);
  scrollView_->setZoomScale(t);
  scrollView_->setContentInset(inset);
}

void FotoView::layoutOriginal(float availW, float availH) {
  // Without a photo the bounds stand in for its size, so the crop view still gets a usable frame.
  const Size size = orgImage_ ? orgImage_->size() : bounds().size();
  const EdgeInsets& in = contentEdgeInsets_;
  const Rect r = CGRectFitInsideCentered(size, {in.left, in.top, availW, availH});
  // Everything below depends on this rectangle, so an unchanged one means nothing needs to move.
  if (orgView_->frame() == r) return;
  orgView_->setFrame(r);
  cropView_->setFrame(r);
  // The spinner keeps its own size, centred in the picture.
  const Size spinner = activityView_->sizeThatFits(r.size());
  // Rounded to whole points: a spinner 37 wide in a picture 300 wide is offset by 132, not 131.5.
  activityView_->setFrame({r.x + std::round((r.w - spinner.w) / 2),
                           r.y + std::round((r.h - spinner.h) / 2), spinner.w, spinner.h});
  updateShadows(*orgView_);
  cropView_->setNeedsLayout();
}

void FotoView::moveDimView() {
  // As a child of the picture, the dim layer covers just the picture and not the margins, and on
  // the result it follows zoom and scrolling.
  View& parent = crop_ ? static_cast<View&>(*orgView_) : static_cast<View&>(*resView_);
  if (dimView_->superview() != &parent) parent.addSubview(dimView_);
  const Rect pb = parent.bounds();
  dimView_->setFrame({0, 0, pb.w, pb.h});
}

// ----- the original photo

void FotoView::setOrgImage(ImageRef image) {
  if (image != orgImage_) {
    orgImage_ = std::move(image);
    orgView_->setImage(orgImage_);
  }
  layoutSubviews();
  // The crop view must have the new photo's size before resetCrop, because the crop frame is kept
  // in units of its bounds. The layout is therefore forced here instead of being left for later.
  // The reset also happens when the same photo is set again.
  cropView_->setNeedsLayout();
  cropView_->layoutIfNeeded();
  cropView_->resetCrop();
}

// ----- the result and its pyramid

void FotoView::setResImage(ImageRef image) {
  // The same result again keeps its copies and the user's zoom.
  if (image && !resImages_.empty() && resImages_.front() == image) {
    setNeedsLayout();
    return;
  }
  // Makes copies still being made for the former result obsolete, also when the new image is null.
  ++generation_;
  pyramidPending_ = 0;
  resImages_.clear();
  resView_->setImage(nullptr);
  if (!image) {
    setNeedsLayout();
    return;
  }
  resImages_.push_back(image);
  const float scale = Screen::scale();
  const Size points{image->pixelWidth() / scale, image->pixelHeight() / scale};
  buildPyramid(image, scaleForImageSizeWhenNotZoomed(points));
  // placeResult gives resView_ its size, the layout derives the zoom from that size, and the
  // refresh measures the zoomed width. Each step needs the one before it.
  placeResult(points);
  layoutSubviews();
  refreshImageForCurrentZoomHighQuality(true);
  setNeedsLayout();
}

// A preview of a new size starts unzoomed, so the next layout fits it afresh.
void FotoView::placeResult(Size points) {
  if (resView_->bounds().size() == points) return;
  // A result smaller than the area has a minimum above 1, which would not allow the scale of 1 set
  // next. At scale 1 the frame assigned below equals the unzoomed size.
  if (scrollView_->minimumZoomScale() > 1) scrollView_->setMinimumZoomScale(1);
  scrollView_->setZoomScale(1);
  resView_->setFrame({0, 0, points.w, points.h});
  addShadows(*resView_);
  scrollView_->setContentSize(resView_->bounds().size());
}

// The copies are made on the background queue, each from the one before it, and handed back
// together; a newer preview makes late copies of an older one obsolete.
void FotoView::buildPyramid(const ImageRef& preview, float fitScale) {
  const int copies = pyramidCopies(fitScale);
  if (copies == 0) return;
  pyramidPending_ = 1;
  const std::uint64_t generation = generation_;
  // The weak pointer keeps the job from prolonging the view's life. The background part works on
  // its own images and leaves resImages_ to the main queue.
  std::weak_ptr<View> weak = weak_from_this();
  dispatchAsyncBackground([weak, preview, copies, generation] {
    std::vector<ImageRef> made;
    ImageRef last = preview;
    for (int k = 0; k < copies && last; ++k) {
      // A failed scaling ends the chain, but the copies made so far are still handed over.
      last = imageScaledWithAmount(*last, kPyramidStep);
      if (last) made.push_back(last);
    }
    dispatchAsyncMain([weak, generation, made = std::move(made)]() mutable {
      if (auto self = std::static_pointer_cast<FotoView>(weak.lock()))
        self->takeCopies(generation, std::move(made));
    });
  });
}

void FotoView::takeCopies(std::uint64_t generation, std::vector<ImageRef> copies) {
  if (generation != generation_) return;
  pyramidPending_ = 0;
  for (auto& c : copies) resImages_.push_back(std::move(c));
  // If a pinch is under way, the lower quality chosen for it is kept.
  refreshImageForCurrentZoomHighQuality(!scrollView_->isZooming());
}

// Picks the smallest copy at least 1.2 times as wide as the picture on screen, in pixels. With
// widths 2000, 1000 and 500 and a picture 200 points wide at scale 2, the threshold is 480 and the
// 500 copy is used; at 250 points it is 600 and the 1000 copy is used.
void FotoView::refreshImageForCurrentZoomHighQuality(bool hq) {
  const std::size_t n = resImages_.size();
  if (n == 0) return;
  const double target = std::round(resView_->frame().w * Screen::scale());
  const double threshold = target * 1.2;
  std::size_t i = 0;
  // Runs from the smallest copy up and stops before index 0, which is the default when no copy is
  // wide enough. With a single image the loop does not run.
  for (std::size_t k = n - 1; k >= 1; --k) {
    if (resImages_[k]->pixelWidth() >= threshold) {
      i = k;
      break;
    }
  }
  // Low quality goes one copy smaller, or stays at the smallest.
  if (!hq) i = i + 1 < n ? i + 1 : n - 1;
  if (resView_->image() != resImages_[i]) resView_->setImage(resImages_[i]);
}

// ----- activity

void FotoView::setActivity(bool activity) {
  activity_ = activity;
  if (activity) {
    activityView_->startAnimating();
    // The dimming fades in but is removed at once, even if the caller is inside an animation. This
    // alpha multiplies the kDimAlpha of the background colour.
    Animation::animate(kDimSeconds, [this] { dimView_->setAlpha(1); });
  } else {
    Animation::performWithoutAnimation([this] { dimView_->setAlpha(0); });
    activityView_->stopAnimating();
  }
}

// ----- faces

void FotoView::setCropMode(bool crop, bool animate) {
  if (crop == crop_) return;
  // Set before the layout, because moveDimView chooses its parent by it.
  crop_ = crop;
  layoutSubviews();
  bringFaceToFront(crop);
  if (!animate) return applyFaceAlphas(crop);
  // The completion may run after the view is gone, so it holds a weak pointer.
  std::weak_ptr<View> weak = weak_from_this();
  Animation::animate(
      kFaceSeconds, [this, crop] { applyFaceAlphas(crop); },
      [weak, crop](bool) {
        if (auto self = std::static_pointer_cast<FotoView>(weak.lock()))
          self->applyFaceAlphas(crop);
      });
}

// Puts the incoming face on top, just under the spinner, and makes it transparent so that it can
// fade in over the old one. The crop view goes in after the photo and so lies above it.
void FotoView::bringFaceToFront(bool crop) {
  if (crop) {
    insertSubviewBelow(orgView_, activityView_.get());
    insertSubviewBelow(cropView_, activityView_.get());
    orgView_->setAlpha(0);
    cropView_->setAlpha(0);
  } else {
    insertSubviewBelow(scrollView_, activityView_.get());
    resView_->setAlpha(0);
  }
}

void FotoView::applyFaceAlphas(bool crop) {
  orgView_->setAlpha(crop ? 1 : 0);
  cropView_->setAlpha(crop ? 1 : 0);
  resView_->setAlpha(crop ? 0 : 1);
}

// ----- zoom

void FotoView::resetZoomAnimated(bool animated) {
  scrollView_->setZoomScale(scrollView_->minimumZoomScale(), animated);
}

void FotoView::imageTapped(TapGestureRecognizer* recognizer) {
  const float min = scrollView_->minimumZoomScale();
  if (scrollView_->zoomScale() >= min + FLT_EPSILON) {
    scrollView_->setZoomScale(min, true);
    return;
  }
  const Point p = recognizer->locationInView(resView_.get());
  // Filling the view with a 1 by 1 rectangle would take an enormous scale, so the scroll view's
  // maximum zoom sets the result, around the tapped point.
  scrollView_->zoomToRect({p.x, p.y, 1, 1}, true);
}

bool FotoView::shouldReceiveTouch(GestureRecognizer* /*recognizer*/, const Touch& touch) {
  // Ignores the second touch of a double tap, which would otherwise undo the zoom the first one
  // started.
  return touch.tapCount() == 1;
}

// ----- scroll view delegate

View* FotoView::viewForZoomingInScrollView(ScrollView* /*scrollView*/) { return resView_.get(); }

void FotoView::willBeginZooming(ScrollView*, View*) {
  refreshImageForCurrentZoomHighQuality(false);
}

void FotoView::didEndZooming(ScrollView*, View*, float) {
  refreshImageForCurrentZoomHighQuality(true);
}

void FotoView::willBeginDragging(ScrollView*) { refreshImageForCurrentZoomHighQuality(true); }

void FotoView::didEndDragging(ScrollView*, bool willDecelerate) {
  // If the content glides on, didEndDecelerating does the refresh instead.
  if (!willDecelerate) refreshImageForCurrentZoomHighQuality(true);
}

void FotoView::didEndDecelerating(ScrollView*) { refreshImageForCurrentZoomHighQuality(true); }

}  // namespace vx
