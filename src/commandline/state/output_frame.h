#pragma once

#include "base/ratio.h"
#include "model/batch_object.h"

#include <QSize>
#include <QString>

#include <algorithm>
#include <optional>

namespace tovicut {

/// The picture of a job as it leaves each of its filters and, once the builder has settled it, as the line writes it:
/// the size in pixels, the shape of a pixel and the shape in which a player shows it. Each step follows ffmpeg's own
/// arithmetic, rounding included, so that what the status says and what the refusals judge is the file's frame.
class OutputFrame {
public:
    OutputFrame() = default;
    /// The source as ffmpeg decodes it: already upright where the file says that it is turned. `pixelFormat` is
    /// ffmpeg's name, which tells the steps in which crop and pad cut; empty counts as yuv420p.
    OutputFrame(QSize size, Ratio sar, const QString& pixelFormat);

    /// Not known without the source's size, or after a crop of the size that a scan finds at run time.
    [[nodiscard]] bool isKnown() const { return m_size.isValid(); }
    [[nodiscard]] QSize size() const { return m_size; }
    [[nodiscard]] Ratio sar() const { return m_sar; }
    [[nodiscard]] Ratio dar() const;
    /// The display shape that a crop or a pad to a ratio has set, as it stands after the later filters; "-aspect"
    /// writes it, since the pixels are only nearly square after their rounding.
    [[nodiscard]] std::optional<Ratio> fixedShape() const { return m_fixedShape; }
    [[nodiscard]] int quarterTurns() const { return m_quarterTurns; }

    /// "scale=W:H", or "-s": the display shape stays, and the pixels change their shape for it.
    void scale(QSize to);
    /// A scale whose sides may follow from the other (-1, -2) or stay (0), as the Scale filter writes them.
    /// `fit` is 1 to fit inside the box, 2 to cover it; then both sides come out even.
    void scale(int width, int height, int fit);
    /// "scale=round(iw*sar/S)*S:ih", S being the `widthStep`: as wide as the picture is shown, in square pixels.
    void widenToSquarePixels();
    /// The step in which crop and pad cut a width: 4 for 4:1:1, else 2.
    [[nodiscard]] int widthStep() const { return std::max(2, m_subsampling.width()); }
    /// "pad=max(iw,ih*R):max(ih,ow/R):..."
    void padToRatio(Ratio ratio);
    /// "crop=min(iw,ih*R):ow/R"
    void cropToRatio(Ratio ratio);
    /// "pad=in_w+W:in_h+H:..."
    void pad(qint64 width, qint64 height);
    /// "crop=in_w-W:in_h-H:...", with ":1" keeping the display shape.
    void crop(qint64 width, qint64 height, bool keepShape);
    /// The size that a scan finds is known only when the job runs.
    void cropToScannedSize();
    /// "transpose"
    void turn();
    /// "tinterlace" modes that weave two fields into one frame.
    void doubleHeight();
    /// The picture is converted to this format before the filters, which then cut in its steps. Returns whether they
    /// differ from those of the format that it had.
    bool filterIn(const QString& pixelFormat);
    /// "setsar"
    void setSar(Ratio sar);
    /// "-aspect": the pixels take the shape that shows the frame so.
    void showAs(Ratio shape);
    /// The display shape that the end of the chain settles, for "-aspect" to write.
    void fixShape(Ratio shape) { m_fixedShape = shape; }

    /// Why the frame differs from what was chosen: "728x576 becomes 720x576: GXF holds ...".
    QString adaptation;

private:
    QSize m_size;
    Ratio m_sar{1, 1};
    QSize m_subsampling{2, 2};
    std::optional<Ratio> m_fixedShape;
    int m_quarterTurns = 0;
};

/// The size that a text such as "1280X720" gives; not valid unless both sides are above 0.
[[nodiscard]] QSize sizeOf(const QString& resolution);
/// "1280x720"
[[nodiscard]] QString sizeText(QSize size);

/// The filters that bring a picture of any shape, upright as ffmpeg decodes it, whole into a frame of this size and
/// pixel shape, with bars where the shapes differ. They read the picture that ffmpeg decodes, so one line serves
/// sources of every shape, and a turn or a pixel shape that the probe missed still comes out right.
[[nodiscard]] QString fitEachPictureInto(QSize frame, Ratio sar);

/// The job's source as ffmpeg decodes it: the import has turned its size and shapes upright already.
[[nodiscard]] OutputFrame sourceFrameOf(const batchObject& job);

/// The pixel format of the job's source picture, as ffmpeg names it; empty where it is not known.
[[nodiscard]] QString sourcePixelFormatOf(const batchObject& job);

} // namespace tovicut
