/*
 * Takes one picture through Qt Multimedia. takePicture builds a session, a camera and an image
 * capture, connects their error, captured and ready signals and a single-shot timeout, and each of
 * these ends in finish. pending both keeps the callback and marks a picture in progress:
 * takePicture refuses a second request while it is set, and finish does nothing once it has been
 * cleared. finish hands the capture objects on for deferred deletion rather than destroying them,
 * since it usually runs inside one of their signals.
 */
#include "Platform/vision/Camera.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>

namespace plat {

Camera::Camera(QObject* parent)
    : QObject(parent)
{
}

Camera::~Camera()
{
    // With pending cleared, any finish reached while the members are torn down returns without
    // calling back.
    pending = nullptr;
}

bool Camera::available(QString* reason) const
{
    if (!QMediaDevices::videoInputs().isEmpty())
        return true;
    if (reason)
        *reason = QStringLiteral("No camera was found on this computer. Open an image file of the chart instead.");
    return false;
}

void Camera::takePicture(std::function<void(const QImage&, const QString&)> done)
{
    if (pending) {
        done(QImage(), QStringLiteral("The camera is already taking a picture."));
        return;
    }
    QString reason;
    if (!available(&reason)) {
        done(QImage(), reason);
        return;
    }
    // pending is set before the camera starts, so the ready handler and finish see a picture in
    // progress.
    pending = std::move(done);
    session = std::make_unique<QMediaCaptureSession>();
    camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    capture = std::make_unique<QImageCapture>();
    session->setCamera(camera.get());
    session->setImageCapture(capture.get());
    connect(camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        finish(QImage(), QStringLiteral("The camera failed: %1").arg(text));
    });
    connect(capture.get(), &QImageCapture::errorOccurred, this, [this](int, QImageCapture::Error, const QString& text) {
        finish(QImage(), QStringLiteral("The camera took no picture: %1").arg(text));
    });
    connect(capture.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage& image) { finish(image, QString()); });
    // The picture is taken as soon as the camera is ready.
    connect(capture.get(), &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        // Once finish has run, a late ready signal takes no second picture.
        if (ready && pending)
            capture->capture();
    });
    timeout = new QTimer(this);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this,
            [this] { finish(QImage(), QStringLiteral("The camera gave no picture in time.")); });
    timeout->start(kTimeoutMs);
    camera->start();
    // A capture already ready may never signal the change, so the picture is asked for here too.
    if (capture->isReadyForCapture())
        capture->capture();
}

void Camera::cancel()
{
    finish(QImage(), QStringLiteral("The picture was cancelled."));
}

void Camera::finish(const QImage& image, const QString& error)
{
    if (!pending)
        return;
    // The callback is taken out and pending cleared first, so a reentrant finish returns at once
    // and done itself may start another takePicture.
    auto done = std::move(pending);
    pending = nullptr;
    if (timeout) {
        timeout->stop();
        // deleteLater, since finish may be running inside this timer's own timeout signal.
        timeout->deleteLater();
        timeout = nullptr;
    }
    if (camera)
        camera->stop();
    // The capture objects go after the signal that brought us here returns.
    QObject* holder = new QObject;
    // The three objects move into a heap tuple that lives until holder is deleted by the event
    // loop, whose destroyed signal deletes the tuple.
    auto* keep =
        new std::tuple<std::unique_ptr<QMediaCaptureSession>, std::unique_ptr<QCamera>, std::unique_ptr<QImageCapture>>(
            std::move(session), std::move(camera), std::move(capture));
    connect(holder, &QObject::destroyed, [keep] { delete keep; });
    holder->deleteLater();
    // done runs last, after every member is reset.
    done(image, error);
}

} // namespace plat
