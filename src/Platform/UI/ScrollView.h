// A view that shows a larger content area through its bounds: panning by dragging, and zooming
// of one content view (named by the delegate) by trackpad pinch, Ctrl + wheel, or the program.
//
// The content offset is the bounds' origin: the content point shown at the top-left corner.
// The content inset adds room around the content: the offset runs from (-left, -top) to
// (contentW + right - boundsW, contentH + bottom - boundsH), pinned to the lower end when the
// content is smaller. Zooming scales the zooming view (its zoom()) about the content origin and
// sets the content size to the zooming view's bounds size times the zoom scale.
//
// A new content size or inset moves a resting offset into the allowed range (not while the
// user drags, zooms or the content decelerates). Dragging pans only along an axis whose range
// is not a single point; past the ends it moves at half speed and springs back on release.
#pragma once

#include "Platform/UI/View.h"

namespace vx {

class ScrollView;
class PanGestureRecognizer;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // The content view that zooms, or nullptr (no zooming).
  virtual View* viewForZoomingInScrollView(ScrollView* /*scrollView*/) { return nullptr; }
  virtual void didScroll(ScrollView* /*scrollView*/) {}
  virtual void willBeginZooming(ScrollView* /*scrollView*/, View* /*view*/) {}
  virtual void didZoom(ScrollView* /*scrollView*/) {}
  virtual void didEndZooming(ScrollView* /*scrollView*/, View* /*view*/, float /*scale*/) {}
  virtual void willBeginDragging(ScrollView* /*scrollView*/) {}
  virtual void didEndDragging(ScrollView* /*scrollView*/, bool /*willDecelerate*/) {}
  virtual void willBeginDecelerating(ScrollView* /*scrollView*/) {}
  virtual void didEndDecelerating(ScrollView* /*scrollView*/) {}
  virtual void didEndScrollingAnimation(ScrollView* /*scrollView*/) {}
};

// Deceleration per millisecond of the drag's velocity after release.
inline constexpr float kScrollDecelerationNormal = 0.998f;
inline constexpr float kScrollDecelerationFast = 0.99f;

class ScrollView : public View {
 public:
  ScrollView();
  explicit ScrollView(Rect frame);
  ~ScrollView() override;

  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin(); }
  void setContentOffset(Point offset);
  // Animated: moves over 0.3 s and reports didEndScrollingAnimation.
  void setContentOffset(Point offset, bool animated);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets inset);
  // The allowed offsets (see above).
  Point minContentOffset() const;
  Point maxContentOffset() const;
  // Clamps an offset to the allowed range.
  Point clampedOffset(Point offset) const;

  float zoomScale() const { return zoomScale_; }
  // Sets the scale (clamped to min..max) keeping the middle of the visible area in place.
  void setZoomScale(float scale, bool animated = false);
  float minimumZoomScale() const { return minZoom_; }
  void setMinimumZoomScale(float scale) { minZoom_ = scale; }
  float maximumZoomScale() const { return maxZoom_; }
  void setMaximumZoomScale(float scale) { maxZoom_ = scale; }
  // Zooms so that `rect` (in the zooming view's coordinates) fills the bounds as far as the
  // scale range allows, centred on it.
  void zoomToRect(Rect rect, bool animated);
  // Zooms by `factor` keeping `anchor` (in this view's bounds coordinates) in place, as a
  // pinch does; begin/end bracket one gesture for the delegate.
  void beginZoomGesture();
  void zoomBy(float factor, Point anchor);
  void endZoomGesture();

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isZooming() const { return zooming_; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool bounces) { bouncesZoom_ = bounces; }
  float decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(float rate) { decelerationRate_ = rate; }
  bool showsHorizontalScrollIndicator() const { return showsH_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsH_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsV_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsV_ = shows; }
  // Kept for the content's sake; touches always reach the content at once.
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }

  PanGestureRecognizer* panGestureRecognizer() const { return pan_.get(); }

  void setBounds(Rect bounds) override;
  void layoutSubviews() override;

 private:
  friend struct ScrollViewDriver;
  View* zoomingView();
  void applyZoom(float scale, Point anchorInBounds);
  void onPan();
  void startDeceleration(Point velocity);
  void stopDeceleration();

  ScrollViewDelegate* delegate_ = nullptr;
  Size contentSize_;
  EdgeInsets contentInset_;
  float zoomScale_ = 1, minZoom_ = 1, maxZoom_ = 1;
  bool dragging_ = false, decelerating_ = false, zooming_ = false;
  bool scrollEnabled_ = true, bounces_ = true, bouncesZoom_ = true;
  bool showsH_ = true, showsV_ = true, delaysContentTouches_ = true;
  float decelerationRate_ = kScrollDecelerationNormal;
  Point dragStartOffset_;
  std::uint64_t decelTimer_ = 0;
  std::shared_ptr<PanGestureRecognizer> pan_;
};

}  // namespace vx
