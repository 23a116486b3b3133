#pragma once

#include "platform/private_folder.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <optional>

namespace tovicut {

class ChildProcess;

struct FrameRequest {
    QString ffmpeg;
    QString source;
    double start = 0; ///< In seconds, like `end`
    double end = 0;
    int width = 0;  ///< Of the pictures
    int height = 0; ///< The most that a picture may take; 0 for that of its shape at `width`
    /// Where ffmpeg's clock puts the source's start, from which `start` and `end` count: an Ogg of FLAC from a later
    /// granule is stamped from where its granules begin.
    double clockStart = 0;
};

/// Fetches the frames at both ends of a range. While it works on one request, only the newest other one waits.
class FrameGrabber : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~FrameGrabber() override { cancel(); }

    void request(const FrameRequest& request);
    /// Nothing that was requested so far will be answered.
    void cancel();

signals:
    // A frame that cannot be had is a null image.
    void startGrabbed(const QImage& frame);
    void endGrabbed(const QImage& frame);

private:
    enum class Frame { Start, End, LastOfMovie };

    void beginWaitingRequest();
    void grab(Frame frame);
    void take(Frame frame, const QImage& picture);

    FrameRequest m_current;
    std::optional<FrameRequest> m_waiting;
    std::optional<PrivateFolder> m_folder; ///< There is one while a request is being worked on
    QPointer<ChildProcess> m_ffmpeg;
};

} // namespace tovicut
