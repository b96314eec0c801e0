#pragma once
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QTimer;

namespace plat {

// One picture from the computer's camera (Qt Multimedia). Without a camera
// the picture cannot be taken and available() says why.
class Camera : public QObject {
    Q_OBJECT
public:
    explicit Camera(QObject* parent = nullptr);
    ~Camera() override;

    // Whether a camera can take a picture; when not, reason says why.
    virtual bool available(QString* reason = nullptr) const;
    // Starts the camera and takes one picture. done runs once on the main
    // thread: with the picture, or with an empty image and the reason (no
    // camera, a camera error, no picture within the time limit, cancelled).
    virtual void takePicture(std::function<void(const QImage&, const QString&)> done);
    // Ends a picture in progress (done gets "cancelled").
    virtual void cancel();

    static constexpr int kTimeoutMs = 15000;

private:
    void finish(const QImage& image, const QString& error);

    std::unique_ptr<QMediaCaptureSession> session;
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QImageCapture> capture;
    QTimer* timeout = nullptr;
    std::function<void(const QImage&, const QString&)> pending;
};

} // namespace plat
