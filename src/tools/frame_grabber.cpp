#include "tools/frame_grabber.h"

#include "commandline/state/trimming.h"
#include "platform/child_process.h"

#include <utility>

namespace tovicut {
namespace {

/// A picture of pixels that are not square, as of anamorphic PAL, is shown in its own shape, and one that a phone
/// stored turned is shown upright, as ffmpeg turns it when it decodes it: its "dar" is that of the upright picture.
/// Within a box, a tall picture is fitted to its height, where it would be cut.
QString scaleFilterOf(const FrameRequest& request)
{
    const QString width = QString::number(request.width);
    if (request.height <= 0)
        return QString("scale=%1:ow/dar").arg(width);
    const QString height = QString::number(request.height);
    return QString(R"(scale=w=min(%1\,round(%2*dar)):h=min(%2\,round(%1/dar)),setsar=1)").arg(width, height);
}

} // namespace

void FrameGrabber::request(const FrameRequest& request)
{
    m_waiting = request;
    if (!m_folder)
        beginWaitingRequest();
}

void FrameGrabber::cancel()
{
    delete m_ffmpeg.data();
    m_waiting.reset();
    m_folder.reset();
}

void FrameGrabber::beginWaitingRequest()
{
    m_folder.reset();
    if (!m_waiting)
        return;
    m_current = *std::exchange(m_waiting, std::nullopt);
    m_folder.emplace();
    grab(Frame::Start);
}

void FrameGrabber::grab(Frame frame)
{
    const QString file = m_folder->filePath(QString("frame%1.png").arg(static_cast<int>(frame)));

    QStringList arguments;
    if (frame == Frame::LastOfMovie) {
        // Each frame of the last second overwrites the one before it.
        arguments = {"-sseof", "-1", "-i", m_current.source};
    } else {
        const double time = frame == Frame::Start ? m_current.start : m_current.end;
        arguments = {"-ss", seekText(time + m_current.clockStart), "-i", m_current.source, "-r", "1", "-vframes", "1"};
    }
    arguments += {"-vf", scaleFilterOf(m_current), "-update", "1", "-f", "image2", "-y", file};

    m_ffmpeg =
        runProgram({.program = m_current.ffmpeg, .arguments = arguments, .inputs = ffmpegInputsOf(arguments)}, this,
                   [this, frame, file](const ProcessResult&, const QString&) { take(frame, QImage(file)); });
}

void FrameGrabber::take(Frame frame, const QImage& picture)
{
    if (frame == Frame::Start) {
        grab(Frame::End);
        emit startGrabbed(picture);
    } else if (frame == Frame::End && picture.isNull()) {
        // A seek to the very end of a movie finds no frame.
        grab(Frame::LastOfMovie);
    } else {
        beginWaitingRequest();
        emit endGrabbed(picture);
    }
}

} // namespace tovicut
