/*
 * Predicts, without running ffmpeg, the size and pixel shape that a picture has after each filter.
 * A frame starts from the job's probed texts, and the steps must be called in the order in which
 * the line filters, since each works on the size, pixel shape and chroma steps that the one before
 * it left. An invalid size stands for one that is not known, until a scale to a given size sets it
 * again. `fitEachPictureInto` leaves the sums to ffmpeg instead, as expressions that it evaluates
 * for the picture at hand.
 */
#include "commandline/state/output_frame.h"

#include "base/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tovicut {
namespace {

/// Down to whole steps of the chroma planes, as crop and pad round a size.
int downToStep(qint64 side, int step)
{
    // The integer division drops the remainder before the step is multiplied back: 817 in steps of
    // 2 gives 816.
    return static_cast<int>(side / step * step);
}

/// `a * b / c`, rounded to the nearest.
int rescaled(qint64 a, qint64 b, qint64 c)
{
    return c == 0 ? 0 : static_cast<int>((a * b + c / 2) / c);
}

// How many pixels wide and high the area of one chroma sample is: {2, 1} for 4:2:2 cuts widths in
// twos but heights to the single pixel.
QSize subsamplingOf(const QString& pixelFormat)
{
    const QString format = pixelFormat.isEmpty() ? QString("yuv420p") : pixelFormat;
    if (format.contains("420") || format.startsWith("nv"))
        return {2, 2};
    if (format.contains("422") || format.startsWith("yuyv") || format.startsWith("uyvy"))
        return {2, 1};
    if (format.contains("411"))
        return {4, 1};
    if (format.contains("410"))
        return {4, 4};
    if (format.contains("440"))
        return {1, 2};
    return {1, 1};
}

} // namespace

// QSize calls 0x0 valid, so an empty size is stored as the invalid one, on which `isKnown` rests.
// A pixel shape that is not known counts as square.
OutputFrame::OutputFrame(QSize size, Ratio sar, const QString& pixelFormat)
    : m_size(size.isEmpty() ? QSize() : size),
      m_sar(sar.isKnown() ? sar : Ratio{1, 1}),
      m_subsampling(subsamplingOf(pixelFormat))
{
}

Ratio OutputFrame::dar() const
{
    return isKnown() ? m_sar * Ratio::ofSize(m_size) : Ratio();
}

void OutputFrame::scale(QSize to)
{
    if (to.isEmpty())
        return;
    // A picture of a size that is known only at run time leaves the scale with square pixels, as far as is known here.
    if (!isKnown()) {
        m_size = to;
        m_sar = {1, 1};
        return;
    }
    // The pixels take up what the sides change: 720x576 at 16:15 scaled to 640x480 gives 16:15 *
    // 345600/368640, which is 1:1. The old size is needed here, so it is replaced only afterwards.
    m_sar = m_sar * Ratio::of(qint64{to.height()} * m_size.width(), qint64{to.width()} * m_size.height());
    m_size = to;
}

void OutputFrame::scale(int width, int height, int fit)
{
    if (!isKnown())
        return;
    const int sourceWidth = m_size.width();
    const int sourceHeight = m_size.height();
    int w = width == 0 ? sourceWidth : width;
    int h = height == 0 ? sourceHeight : height;
    // A side below -1 is also the step that it must be a multiple of: 1280 by -2 from 720x576
    // counts 512 steps of 2, so 1024 lines. Two negative sides leave the source's size, and thus
    // at most one is worked out from the other below.
    const int factorW = w < -1 ? -w : 1;
    const int factorH = h < -1 ? -h : 1;
    if (w < 0 && h < 0) {
        w = sourceWidth;
        h = sourceHeight;
    }
    if (w < 0)
        w = rescaled(h, sourceWidth, qint64{sourceHeight} * factorW) * factorW;
    if (h < 0)
        h = rescaled(w, sourceHeight, qint64{sourceWidth} * factorH) * factorH;
    if (fit == 1 || fit == 2) {
        // The box is compared with the picture's stored pixels, not its display shape. For
        // 1920x1080 in a box of 1280x1280, the fitted sides are 2276 and 720: fitting inside takes
        // 1280x720, rounded down to even, and covering takes 2276x1280, rounded up.
        const int fittedW = rescaled(h, sourceWidth, sourceHeight);
        const int fittedH = rescaled(w, sourceHeight, sourceWidth);
        if (fit == 1) {
            w = std::min(fittedW, w) / 2 * 2;
            h = std::min(fittedH, h) / 2 * 2;
        } else {
            w = (std::max(fittedW, w) + 1) / 2 * 2;
            h = (std::max(fittedH, h) + 1) / 2 * 2;
        }
    }
    scale(QSize(w, h));
}

void OutputFrame::widenToSquarePixels()
{
    if (isKnown())
        scale(QSize(static_cast<int>(std::round(m_size.width() * m_sar.value() / widthStep()) * widthStep()),
                    m_size.height()));
}

void OutputFrame::padToRatio(Ratio ratio)
{
    // Set before the size is looked at, so that the shape is kept for "-aspect" even where the
    // size is not known.
    m_fixedShape = ratio;
    if (!isKnown())
        return;
    // The expression's own arithmetic, in reals, which pad then cuts to whole pixels.
    const double shape = double(ratio.num) / double(ratio.den);
    const double width = std::max<double>(m_size.width(), m_size.height() * shape);
    const double height = std::max<double>(m_size.height(), width / shape);
    m_size = QSize(downToStep(static_cast<qint64>(width), m_subsampling.width()),
                   downToStep(static_cast<qint64>(height), m_subsampling.height()));
}

void OutputFrame::cropToRatio(Ratio ratio)
{
    m_fixedShape = ratio;
    if (!isKnown())
        return;
    const double shape = double(ratio.num) / double(ratio.den);
    const double width = std::min<double>(m_size.width(), m_size.height() * shape);
    // Rounds to the nearest pixel before the cut to chroma steps, where `padToRatio` truncates:
    // 1920x1080 cropped to 47:20 is 817.02 lines high, so 817 and then 816 in 4:2:0.
    m_size = QSize(downToStep(std::lrint(width), m_subsampling.width()),
                   downToStep(std::lrint(width / shape), m_subsampling.height()));
}

void OutputFrame::pad(qint64 width, qint64 height)
{
    m_fixedShape.reset();
    if (isKnown()) {
        m_size = QSize(downToStep(m_size.width() + width, m_subsampling.width()),
                       downToStep(m_size.height() + height, m_subsampling.height()));
    }
}

void OutputFrame::crop(qint64 width, qint64 height, bool keepShape)
{
    m_fixedShape.reset();
    if (!isKnown())
        return;
    const QSize cropped(downToStep(m_size.width() - width, m_subsampling.width()),
                        downToStep(m_size.height() - height, m_subsampling.height()));
    if (cropped.isEmpty()) {
        m_size = {};
        return;
    }
    // `dar` still reads the size before the crop, so `m_size` must change last. 720x576 at 16:15
    // cropped to 704x576 keeps its 4:3 with pixels of 12:11.
    if (keepShape)
        m_sar = dar() * Ratio::of(cropped.height(), cropped.width());
    m_size = cropped;
}

void OutputFrame::cropToScannedSize()
{
    m_fixedShape.reset();
    m_size = {};
}

void OutputFrame::turn()
{
    // The turns are counted without wrapping at four. Pixel shape and fixed shape turn with the
    // sides, 16:9 becoming 9:16.
    ++m_quarterTurns;
    m_size.transpose();
    m_sar = m_sar.inverted();
    if (m_fixedShape)
        m_fixedShape = m_fixedShape->inverted();
}

void OutputFrame::doubleHeight()
{
    if (isKnown()) {
        m_size.setHeight(m_size.height() * 2);
        // Twice the lines would halve the display shape, so each pixel becomes twice as wide for
        // its height.
        m_sar = m_sar * Ratio{2, 1};
    }
}

bool OutputFrame::filterIn(const QString& pixelFormat)
{
    // `exchange` hands back the old steps while the new ones are stored, so the comparison is of
    // old with new: yuv420p to yuv422p is true, yuv422p to yuyv422 false.
    return std::exchange(m_subsampling, subsamplingOf(pixelFormat)) != m_subsampling;
}

void OutputFrame::setSar(Ratio sar)
{
    m_sar = sar;
}

void OutputFrame::showAs(Ratio shape)
{
    if (isKnown() && shape.isKnown())
        m_sar = shape * Ratio::of(m_size.height(), m_size.width());
}

QString sizeText(QSize size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

QSize sizeOf(const QString& resolution)
{
    const QSize size(leadingInt(resolution), leadingInt(resolution.toLower().section('x', 1)));
    return size.isEmpty() ? QSize() : size;
}

QString fitEachPictureInto(QSize frame, Ratio sar)
{
    const QString width = QString::number(frame.width());
    const QString height = QString::number(frame.height());
    // The frame's pixels are num/den wide, so a picture is wider than the frame where dar * H * den > W * num. It then
    // takes the frame's width, else its height, and the other side follows from its shape, in even pixels.
    const auto times = [](const QString& term, qint64 factor) {
        return factor == 1 ? term : term + '*' + QString::number(factor);
    };
    const QString shownHeight = times("dar*" + height, sar.den);
    const QString wider = QString(R"(gt(%1\,%2))").arg(shownHeight, times(width, sar.num));
    // Rounding to even can pass an odd side, as 853 gives 854, and pad refuses a picture larger
    // than its frame; `min` prevents that.
    const QString fittedWidth =
        QString(R"(min(%1\,2*round(%2/2)))")
            .arg(width, sar.num == 1 ? shownHeight : shownHeight + '/' + QString::number(sar.num));
    const QString fittedHeight =
        QString(R"(min(%1\,2*round(%2/(%3)/2)))").arg(height, times(width, sar.num), times("dar", sar.den));
    // For 1280x720 in square pixels, a 4:3 picture has dar*720 = 960, so it becomes 960x720 with
    // bars of 160 on either side. The commas inside the expressions are escaped, as a bare one
    // would end the filter. "setsar" follows the scale, which otherwise sets a pixel shape of its
    // own to hold the display shape.
    return QString(R"(scale=w=if(%1\,%2\,%3):h=if(%1\,%4\,%5),setsar=%6/%7,pad=%2:%5:(ow-iw)/2:(oh-ih)/2)")
        .arg(wider, width, fittedWidth, fittedHeight, height)
        .arg(sar.num)
        .arg(sar.den);
}

OutputFrame sourceFrameOf(const batchObject& job)
{
    static const QRegularExpression sar(R"(SAR (\d+:\d+))", QRegularExpression::CaseInsensitiveOption);
    return {sizeOf(job.VideoResolution), Ratio::parse(sar.match(job.VideoSARDAR).captured(1)),
            sourcePixelFormatOf(job)};
}

QString sourcePixelFormatOf(const batchObject& job)
{
    // " YUV420P(TV, BT709, PROGRESSIVE)", or "NO PIXELFORMAT"
    const QString format = job.VideoPixelFormat.trimmed().section('(', 0, 0).toLower();
    // A space marks the probe's words for a missing format. The empty result then counts as
    // yuv420p in `OutputFrame`.
    return format.contains(' ') ? QString() : format;
}

} // namespace tovicut
