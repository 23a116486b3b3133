#pragma once

#include "tools/frame_grabber.h"

#include <QWidget>

namespace tovicut {

/// Shows a frame at its own size, centred. What does not fit is cut off.
class FrameView : public QWidget {
    Q_OBJECT

public:
    explicit FrameView(const QSize& size, QWidget* parent = nullptr);

    [[nodiscard]] const QImage& frame() const { return m_frame; }
    void setFrame(const QImage& frame);
    /// Why there is no frame to show, in its place until the next frame comes.
    void setReason(const QString& reason);
    [[nodiscard]] QString reason() const { return m_reason; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QString m_reason;
};

/// The frames at the start and at the end of a range, side by side.
class RangeFrames : public QWidget {
public:
    explicit RangeFrames(const QSize& viewSize, QWidget* parent = nullptr);

    /// The earlier pictures stay until the new ones have come.
    void refresh(const FrameRequest& request) { m_grabber.request(request); }
    /// Shows why the range has no start picture, in its place, where the frame of a moment past the end would be black.
    void showStartReason(const QString& reason);
    /// Also drops the pictures that are still to come.
    void clear();

private:
    FrameView* m_start;
    FrameView* m_end;
    FrameGrabber m_grabber;
};

} // namespace tovicut
