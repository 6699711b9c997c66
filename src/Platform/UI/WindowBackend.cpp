#include "Platform/UI/WindowBackend.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PainterImpl.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextFieldInput.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

std::vector<WindowBackend*>& backends() {
  static auto* all = new std::vector<WindowBackend*>;  // views may die during exit
  return *all;
}

// The local files of a drag, or none when it carries anything else.
std::vector<std::string> localFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

// The screen presented last over `window`'s root screen, or nullptr.
ViewController* topModalScreen(Window& window) {
  ViewController* top = nullptr;
  for (ViewController* c = window.rootViewController(); c && c->modalViewController();)
    c = top = c->modalViewController();
  return top;
}

// The bar button a user would press to leave `screen`: its "Cancel", else its "Done".
BarButtonItem* wayOut(ViewController& screen) {
  NavigationItem& item = screen.navigationItem();
  for (const char* title : {"Cancel", "Done"})
    for (const auto& b : {item.leftBarButtonItem(), item.rightBarButtonItem()})
      if (b && b->isEnabled() && b->title() == title) return b.get();
  return nullptr;
}

bool isBusy() {
  return Application::exists() && Application::shared().isIgnoringInteractionEvents();
}

}  // namespace

ScreenFit ScreenFit::inside(Size screen, float widthPx, float heightPx) {
  ScreenFit f;
  if (!(screen.w > 0 && screen.h > 0 && widthPx > 0 && heightPx > 0)) return f;
  f.scale = std::min(widthPx / screen.w, heightPx / screen.h);
  // Whole device pixels keep the screen's edges and the background tiles crisp.
  f.x = std::floor((widthPx - screen.w * f.scale) * 0.5f);
  f.y = std::floor((heightPx - screen.h * f.scale) * 0.5f);
  return f;
}

WindowBackend::WindowBackend(Window* window, float scale)
    : window_(window), scale_(scale), router_(window), focus_(window) {
  backends().push_back(this);
}

WindowBackend::~WindowBackend() {
  closing = true;
  qwindow_.reset();
  auto& all = backends();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void WindowBackend::show() {
  if (!qwindow_) {
    Accessibility::install();
    qwindow_ = std::make_unique<ScreenWindow>(this);
    qwindow_->setTitle(QStringLiteral("Verbalux"));
    double dpr = qwindow_->devicePixelRatio();
    if (!(dpr > 0)) dpr = 1;
    Rect b = window_->bounds();
    // The first size shows one point as `scale` physical pixels.
    qwindow_->resize(int(std::lround(b.w * scale_ / dpr)), int(std::lround(b.h * scale_ / dpr)));
    qwindow_->setMinimumSize(QSize(int(std::lround(b.w * 0.5)), int(std::lround(b.h * 0.5))));
    restoring_ = true;
    bool restored = restoreFrame();
    restoring_ = false;
    if (restored) return;
  }
  qwindow_->show();
  requestUpdate();
}

void WindowBackend::hide() {
  if (qwindow_) qwindow_->hide();
}

bool WindowBackend::isVisible() const { return qwindow_ && qwindow_->isVisible(); }

void WindowBackend::setFullScreen(bool on) {
  if (!qwindow_ || on == isFullScreen()) return;
  if (on)
    qwindow_->showFullScreen();
  else
    qwindow_->showNormal();
  requestUpdate();
}

bool WindowBackend::isFullScreen() const {
  return qwindow_ && (qwindow_->windowStates() & Qt::WindowFullScreen);
}

void WindowBackend::requestUpdate() {
  if (!qwindow_ || updatePending_) return;
  updatePending_ = true;
  qwindow_->update();
}

void WindowBackend::requestUpdateAll() {
  for (WindowBackend* b : backends()) b->requestUpdate();
}

void WindowBackend::viewDestroyed(View* view) {
  for (WindowBackend* b : backends()) b->router_.viewGone(view);
}

void WindowBackend::viewLeftWindow(View*) {}

void WindowBackend::layout() {
  // Layout may mark views again (a view placing its parts); a few passes settle it.
  for (int pass = 0; pass < 4 && window_->subtreeNeedsLayout(); ++pass) window_->layoutIfNeeded();
}

// ----- painting and coordinates

QImage WindowBackend::render() {
  updatePending_ = false;
  layout();
  Rect b = window_->bounds();
  QImage img(int(std::lround(b.w * scale_)), int(std::lround(b.h * scale_)),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  {
    QPainter qp(&img);
    qp.scale(scale_, scale_);
    Painter painter(Painter::Impl::over(qp, scale_));
    window_->renderInto(painter);
    focus_.drawRing(painter);
  }
  return img;
}

void WindowBackend::paint(QPainter& qp) {
  updatePending_ = false;
  layout();
  double dpr = qwindow_ ? qwindow_->devicePixelRatio() : 1;
  QSize device = qwindow_ ? qwindow_->size() * dpr : QSize();
  ScreenFit f = fit();
  // The Qt painter of a window works in its logical coordinates; draw in device pixels.
  qp.save();
  qp.scale(1 / dpr, 1 / dpr);
  paintBackground(qp, f, device);
  qp.translate(f.x, f.y);
  qp.scale(f.scale, f.scale);
  Rect b = window_->bounds();
  qp.setClipRect(QRectF(0, 0, b.w, b.h));
  Painter painter(Painter::Impl::over(qp, f.scale));
  window_->renderInto(painter);
  focus_.drawRing(painter);
  qp.restore();
}

QImage WindowBackend::renderWindow() {
  if (!qwindow_) return render();
  double dpr = qwindow_->devicePixelRatio();
  QImage img(qwindow_->size() * dpr, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(dpr);
  img.fill(Qt::black);
  QPainter qp(&img);
  paint(qp);
  qp.end();
  img.setDevicePixelRatio(1);
  return img;
}

void WindowBackend::paintBackground(QPainter& qp, const ScreenFit& f, QSize device) {
  Rect b = window_->bounds();
  bool margin = f.x > 0 || f.y > 0 || device.width() > std::lround(b.w * f.scale) + 1 ||
                device.height() > std::lround(b.h * f.scale) + 1;
  if (!margin) return;
  qp.fillRect(QRect(QPoint(0, 0), device), Qt::black);
  ImageRef tile = imageNamedAtScale("bg", f.scale);
  if (!tile) return;
  // Tiles in screen points, aligned with the screen, so they continue its own background.
  qp.save();
  qp.translate(f.x, f.y);
  qp.scale(f.scale, f.scale);
  Painter painter(Painter::Impl::over(qp, f.scale));
  float left = std::ceil(f.x / f.scale / tile->size().w) * tile->size().w;
  float top = std::ceil(f.y / f.scale / tile->size().h) * tile->size().h;
  painter.drawTiledImage(*tile, {-left, -top, device.width() / f.scale + 2 * left,
                                 device.height() / f.scale + 2 * top});
  qp.restore();
}

ScreenFit WindowBackend::fit() const {
  Rect b = window_->bounds();
  if (!qwindow_) return ScreenFit{scale_, 0, 0};
  double dpr = qwindow_->devicePixelRatio();
  return ScreenFit::inside(b.size(), float(qwindow_->width() * dpr),
                           float(qwindow_->height() * dpr));
}

float WindowBackend::logicalPerPoint() const {
  double dpr = qwindow_ ? qwindow_->devicePixelRatio() : 1;
  return float(fit().scale / (dpr > 0 ? dpr : 1));
}

Point WindowBackend::toPoints(double x, double y) const {
  double dpr = qwindow_ ? qwindow_->devicePixelRatio() : 1;
  ScreenFit f = fit();
  return {float((x * dpr - f.x) / f.scale), float((y * dpr - f.y) / f.scale)};
}

QPointF WindowBackend::toWindow(Point p) const {
  double dpr = qwindow_ ? qwindow_->devicePixelRatio() : 1;
  ScreenFit f = fit();
  return QPointF((p.x * f.scale + f.x) / dpr, (p.y * f.scale + f.y) / dpr);
}

// ----- keys

bool WindowBackend::keyPressed(const QKeyEvent& e) {
  if (!Application::exists()) return false;
  Application& app = Application::shared();
  QKeyCombination combo(e.modifiers() & ~Qt::KeypadModifier, Qt::Key(e.key()));
  const std::string keys = QKeySequence(combo).toString(QKeySequence::PortableText).toStdString();
  // Busy: every key is swallowed, none reaches Qt's own handling either; only the shortcuts
  // that must always work (quitting) run.
  if (app.isIgnoringInteractionEvents()) {
    app.performShortcut(keys);
    return true;
  }
  if (typeIntoField(e)) return true;
  // Tab from the last field keeps the keyboard in it, as the fields' own order says.
  bool tab = e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab;
  if (tab && dynamic_cast<TextField*>(View::currentFirstResponder())) return true;
  if (focus_.keyPressed(e)) return true;
  if (e.key() == Qt::Key_Escape && e.modifiers() == Qt::NoModifier && escapeModal()) return true;
  if (app.performShortcut(keys)) return true;
  if (e.key() == Qt::Key_F11 && e.modifiers() == Qt::NoModifier) {
    setFullScreen(!isFullScreen());
    return true;
  }
  return false;
}

bool WindowBackend::keyReleased(const QKeyEvent& e) {
  if (isBusy()) return true;
  return focus_.keyReleased(e);
}

bool WindowBackend::escapeModal() {
  EditMenu& menu = EditMenu::shared();
  if (menu.isVisible()) return menu.hide(), true;
  std::vector<AlertView*> alerts = AlertView::visibleAlerts();
  if (!alerts.empty()) {
    AlertView* alert = alerts.back();
    int index = alert->cancelButtonIndex();
    if (index < 0 && alert->numberOfButtons() == 1) index = 0;
    // An alert without a way out (progress, or a real choice) keeps Esc from the screen below.
    if (Control* button = alert->buttonAtIndex(index))
      button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
  }
  ViewController* modal = topModalScreen(*window_);
  if (!modal) return false;
  // The screen's own way out runs what leaving means to it (applying a choice, telling a
  // delegate); a pushed screen without one goes back; the last resort closes the screen.
  auto* stack = dynamic_cast<NavigationController*>(modal);
  ViewController* top = stack && stack->topViewController() ? stack->topViewController() : modal;
  if (BarButtonItem* way = wayOut(*top))
    way->trigger();
  else if (stack && stack->viewControllers().size() > 1)
    stack->popViewControllerAnimated(true);
  else
    modal->dismissModalViewControllerAnimated(true);
  return true;
}

bool WindowBackend::typeIntoField(const QKeyEvent& e) {
  auto* field = dynamic_cast<TextField*>(View::currentFirstResponder());
  if (!field || field->window() != window_) return false;
  // An alert over the field takes the keys (Enter, Esc); typing must not go on behind it.
  if (!AlertView::visibleAlerts().empty()) return false;
  if (TextFieldInput::keyPress(*field, e)) return true;
  // Tab past the first or last field keeps the keyboard in the field, away from the focus ring.
  return e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab;
}

// ----- lifecycle, drops and the remembered frame

void WindowBackend::visibilityChanged(bool visible) {
  if (!Application::exists() || !window_->isKeyWindow()) return;
  if (visible)
    Application::shared().enterForeground();
  else
    Application::shared().enterBackground();
}

bool WindowBackend::acceptsDrop(const QMimeData* data) const {
  return Application::exists() && Application::shared().acceptsFileDrops() &&
         !localFiles(data).empty();
}

bool WindowBackend::drop(const QMimeData* data) {
  return Application::exists() && Application::shared().dropFiles(localFiles(data));
}

void WindowBackend::frameChanged() {
  requestUpdate();
  if (restoring_ || autosaveName_.empty() || saveScheduled_ || !qwindow_) return;
  // Dragging a window edge sends a stream of resizes: store once it settles.
  saveScheduled_ = true;
  QTimer::singleShot(500, qwindow_.get(), [this] {
    saveScheduled_ = false;
    saveFrame();
  });
}

// Stored as "x y width height state" in Qt's logical pixels; state is "normal", "maximized"
// or "fullscreen". The normal frame is kept also while maximised, for the way back.
void WindowBackend::saveFrame() {
  if (autosaveName_.empty() || !qwindow_ || !qwindow_->isVisible()) return;
  Qt::WindowStates s = qwindow_->windowStates();
  if (s & Qt::WindowMinimized) return;
  std::string state = (s & Qt::WindowFullScreen)  ? "fullscreen"
                      : (s & Qt::WindowMaximized) ? "maximized"
                                                  : "normal";
  UserDefaults& settings = UserDefaults::standard();
  std::string old = settings.stringForKey(autosaveName_);
  QRect g = qwindow_->geometry();
  int x = g.x(), y = g.y(), w = g.width(), h = g.height();
  if (state != "normal") {
    std::istringstream in(old);
    int ox, oy, ow, oh;
    if (in >> ox >> oy >> ow >> oh) x = ox, y = oy, w = ow, h = oh;
  }
  std::ostringstream text;
  text << x << ' ' << y << ' ' << w << ' ' << h << ' ' << state;
  if (text.str() == old) return;
  settings.setObject(autosaveName_, Value(text.str()));
  // A failed write is reported by the settings themselves and retried with the next change.
  (void)settings.synchronize();
}

// Shows the window at its stored frame; false when nothing usable is stored.
bool WindowBackend::restoreFrame() {
  if (autosaveName_.empty()) return false;
  std::istringstream in(UserDefaults::standard().stringForKey(autosaveName_));
  int x, y, w, h;
  std::string state;
  if (!(in >> x >> y >> w >> h >> state) || w <= 0 || h <= 0) return false;
  QRect frame(x, y, w, h);
  // A frame left on a screen that is gone comes back on the primary screen.
  bool onScreen = false;
  for (QScreen* screen : QGuiApplication::screens())
    onScreen = onScreen || screen->availableGeometry().intersects(frame);
  if (!onScreen && QGuiApplication::primaryScreen())
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
  qwindow_->setGeometry(frame);
  if (state == "fullscreen")
    qwindow_->showFullScreen();
  else if (state == "maximized")
    qwindow_->showMaximized();
  else
    qwindow_->show();
  requestUpdate();
  return true;
}

}  // namespace vx
