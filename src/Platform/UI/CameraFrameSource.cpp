/*
 * Supplies camera pictures through Qt Multimedia, or through a replacement backend when one is
 * set. makeCameraSource checks availability first and then builds the source. In the Qt source, a
 * capture session joins the camera to a video sink for live frames and to an image capture object
 * for stills. The newest full-size frame is kept in last_, which links the two paths: it becomes
 * the photo when no still capture is ready.
 */
#include "Platform/UI/CameraFrameSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include "Platform/Graphics/QtBridge.h"

namespace vx {
namespace {

// Viewfinder frames are shown small; converting them at full size would cost the main thread.
constexpr int kViewfinderSide = 960;

class QtCameraFrameSource : public CameraFrameSource {
 public:
  bool start(std::function<void(ImageRef)> onFrame, std::string* error) override {
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
      if (error) *error = "No camera was found.";
      return false;
    }
    camera_ = std::make_unique<QCamera>(device);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    session_.setImageCapture(&imageCapture_);
    // With context_ as receiver and a queued connection, the handler runs in the event loop of the
    // thread that created this source, even if the sink signals from another thread.
    QObject::connect(
        &sink_, &QVideoSink::videoFrameChanged, &context_,
        [this, onFrame](const QVideoFrame& frame) {
          QImage img = frame.toImage();
          if (img.isNull()) return;
          // Kept before scaling, so a fallback photo has full resolution. QImage shares its
          // pixels, so this copy is cheap, and scaling below gives img new pixels without changing
          // last_. A 1920 x 1080 frame is shown as 960 x 540.
          last_ = img;
          if (std::max(img.width(), img.height()) > kViewfinderSide)
            img = img.scaled(kViewfinderSide, kViewfinderSide, Qt::KeepAspectRatio,
                             Qt::FastTransformation);
          onFrame(qt::makeImage(std::move(img)));
        },
        Qt::QueuedConnection);
    camera_->start();
    if (camera_->error() != QCamera::NoError) {
      if (error)
        *error = "The camera could not be started: " + camera_->errorString().toStdString();
      return false;
    }
    return true;
  }

  void stop() override {
    if (camera_) camera_->stop();
  }

  void capture(std::function<void(ImageRef, const std::string&)> done) override {
    if (!imageCapture_.isReadyForCapture()) {
      // Some drivers offer no still capture; the latest full-size frame is the photo then.
      if (last_.isNull()) return done(nullptr, "The camera has no picture yet.");
      return done(qt::makeImage(last_), "");
    }
    // The handlers of the previous photo are removed first; otherwise its done would run again for
    // this one. Before the first photo both connections are empty and disconnecting does nothing.
    QObject::disconnect(captured_);
    QObject::disconnect(failed_);
    captured_ = QObject::connect(
        &imageCapture_, &QImageCapture::imageCaptured, &context_, [done](int, const QImage& img) {
          done(qt::makeImage(img.convertToFormat(QImage::Format_RGB32)), "");
        });
    failed_ =
        QObject::connect(&imageCapture_, &QImageCapture::errorOccurred, &context_,
                         [done](int, QImageCapture::Error, const QString& text) {
                           done(nullptr, "The photo could not be taken: " + text.toStdString());
                         });
    imageCapture_.capture();
  }

 private:
  QObject context_;
  QMediaCaptureSession session_;
  QVideoSink sink_;
  QImageCapture imageCapture_;
  std::unique_ptr<QCamera> camera_;
  QImage last_;
  QMetaObject::Connection captured_, failed_;
};

CameraBackend& backend() {
  static CameraBackend b;
  return b;
}

}  // namespace

bool isCameraAvailable() {
  // The two backend functions are replaced independently: without available, the machine's camera
  // list decides, and without make, the Qt source is built.
  if (backend().available) return backend().available();
  return !QMediaDevices::videoInputs().isEmpty();
}

std::unique_ptr<CameraFrameSource> makeCameraSource() {
  if (!isCameraAvailable()) return nullptr;
  if (backend().make) return backend().make();
  return std::make_unique<QtCameraFrameSource>();
}

void setCameraBackend(CameraBackend b) { backend() = std::move(b); }

}  // namespace vx
