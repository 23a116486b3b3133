#include "commandline/streams/video_options.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/fixed_formats.h"
#include "catalog/menus.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/rate_control.h"
#include "media/stream_line.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

namespace tovicut {
namespace {

struct VideoEncoder {
    const char* codec;
    const char* encoder;
};

/// Every other codec is its own encoder's name.
constexpr VideoEncoder videoEncoders[] = {
    {Stored::PassThru, "copy"},
    {"XVID", "mpeg4"},
    {"DX50", "mpeg4"},
    {"H264", "libx264"},
    {"H265", "libx265"},
    {"THEORA", "libtheora"},
    {"QUICKTIME RLE", "qtrle"},
    {"VP8", "libvpx"},
    {"VP9", "libvpx-vp9"},
    {"AVS", "libxavs"},
    {"SORENSON", "flv"},
    {"SCREEN VIDEO", "flashsv"},
    {"SCREEN VIDEO 2", "flashsv2"},
};

// The rows of the aspect menu.
constexpr int aspectAuto = 0;
constexpr int aspectOriginal = 1;
constexpr int firstFixedAspect = 2;
constexpr std::array fixedAspects{"1:1", "3:2", "2.20", "1.37", "2.35", "2.40", "1.78", "1.85", "16:9", "4:3"};

/// A copied picture of a camera's Ogg, whose pages may give its frames times that step back or stand still, as its
/// encoded picture is stamped from its count: each frame goes on from the one before by its own step where it steps
/// forward, and by its length where it does not. Its own steps, rather than its count, since ffmpeg 5 runs the filter
/// on the clock of the container that it writes but tells it the source's: the steps add up to the source's times on
/// any clock, where a count times the source's frame length would be read on the wrong one.
constexpr const char* copiedFramesInOrder =
    R"(setts=ts=if(N\,PREV_OUTPTS+if(gt(PTS\,PREV_INPTS)\,PTS-PREV_INPTS\,PREV_OUTDURATION)\,PTS))";

/// A picture's packet without a showing time is shown at its decoding time.
constexpr const char* untimedShownAsDecoded = R"(setts=pts=if(eq(PTS\,NOPTS)\,DTS\,PTS))";

/// The one of `rates` ("30000/1001", as an encoder lists them) that ffmpeg gives the frames of an encoder that takes
/// those alone, where `asked` is asked for.
double nearestRate(const QStringList& rates, double asked)
{
    std::optional<double> nearest;
    for (const QString& text : rates) {
        const double numerator = text.section('/', 0, 0).toDouble();
        const double denominator = text.contains('/') ? text.section('/', 1, 1).toDouble() : 1;
        if (const double rate = denominator > 0 ? numerator / denominator : 0;
            rate > 0 && (!nearest || std::abs(rate - asked) < std::abs(*nearest - asked)))
            nearest = rate;
    }
    return nearest.value_or(asked);
}

QStringList codecOptions(BuildState& build)
{
    QStringList options;
    // Only the unofficial extensions of MPEG-1 have rates as low as 12 and 15.
    if (build.videoEncoder == "amv" || (build.videoEncoder == "mpeg1video" && build.clock.frameRate < 20))
        options << QStringList{"-strict:v", "-1"};
    options << "-c:v" << build.videoEncoder;
    // AVI holds H.264 and HEVC with their setup in each packet, which Matroska and MP4 keep apart: ffmpeg refuses the
    // copy of such a source unless the setup is moved in.
    static const std::pair<const char*, const char*> copyFilters[] = {{"h264", "h264_mp4toannexb"},
                                                                      {"hevc", "hevc_mp4toannexb"}};
    const QString sourceCodec = build.job.VideoCodec.section(' ', 0, 0).toLower();
    // One chain: of two filters named one after the other, ffmpeg would run the last alone.
    QStringList bitstreamFilters;
    for (const auto& [codec, filter] : copyFilters) {
        if (build.VideoIsCopied && sourceCodec == codec && outputMuxerOf(build) == "avi")
            bitstreamFilters << filter;
    }
    // A program stream leaves some pictures without a time at which they are shown, and Matroska and FLV stop at the
    // first of them; where the probe found that each belongs at its decoding time, it is shown at that, as the other
    // muxers show it of themselves.
    if (build.VideoIsCopied && build.job.PictureTimesOwn && build.job.InputFormat.section(',', 0, 0) == "mpeg"
        && isAnyOf(outputMuxerOf(build), {"matroska", "flv"}))
        bitstreamFilters << untimedShownAsDecoded;
    // Held to the times that it stores, it lost every frame whose time stood still or stepped back: a camera's Ogg of
    // 8.3 s played 7.5 s. A merge copies many sources, each on a clock of its own.
    if (build.VideoIsCopied && build.is<ConversionRequest>() && stampsFramesAnew(build.job))
        bitstreamFilters << copiedFramesInOrder;
    if (!bitstreamFilters.isEmpty())
        options << "-bsf:v" << bitstreamFilters.join(',');

    // A target replaces the codecs named before it. VOB always has one, yet offers a choice of codecs.
    if (const auto target = targetOf(build.job); target && !target->ownsCodecs)
        build.TargetArgs << "-target" << target->name;

    // Still marked as a cover, the picture would be stored as one, which takes only JPEG and PNG.
    if (!build.VideoIsCopied && isCoverPicture(build.job.VideoStreams))
        options << QStringList{"-disposition:v", "0"};
    return options;
}

QStringList frameRateOptions(BuildState& build)
{
    QStringList options;
    const OutputClock& clock = build.clock;
    if (clock.frameRate > 0) {
        const bool chosen = typedFrameRate(build.video->fps).value_or(0) > 0;
        // An NTSC rate is shown as its menu has it.
        const double shown = std::round(clock.frameRate * 100) / 100;
        build.plan.StatusVideoText += "  " + numberText(shown) + (chosen ? "FPS" : "fps");
        if (rateFollowsSize(build.job))
            build.plan.StatusVideoNotes << QString("%1 takes the rate of the size.").arg(build.job.EncodeContainer);
        else if (chosen && catalog::dvFormatOf(*build.video)
                 && !qFuzzyCompare(typedFrameRate(build.video->fps).value_or(0), clock.frameRate))
            build.plan.StatusVideoNotes << QString("DV takes %1 fps alone at this size.").arg(numberText(shown));
        // ffmpeg 7 refuses a rate together with these, so the job keeps the source's, and says so.
        if (chosen && clock.keepsTimestamps())
            build.plan.StatusVideoNotes << QString(
                                               "The frame rate is dropped: Video Sync %1 keeps the source's timing.")
                                               .arg(clock.sync == VideoSync::EachFrame ? "Each Frame"
                                                                                       : "Passed Frames");
        // Frames that reach ffmpeg's constant rate already on it leave it nothing to repeat or drop.
        if (clock.resamplesByTime)
            build.videoGraph.resampleTo(frameRateText(clock.frameRate));
        if (clock.ratesInGraph()) {
            build.videoGraph.setFrameRate(frameRateText(clock.frameRate));
            options << "-vsync"
                    << "vfr";
        } else if (clock.writesRate || (build.stampsPictureAnew() && !clock.keepsTimestamps())) {
            // Left alone, ffmpeg keeps the source's timing, and frames that were dropped in the recording stay dropped.
            // Frames stamped anew by an expression have no rate at all in ffmpeg 7's graph, and a muxer of one rate
            // then has them at 25 a second: of a picture of 30 it drops one frame of six.
            options << "-r" << frameRateText(clock.frameRate);
            // ffmpeg 5 only stamps the frames anew for the muxers that take a variable rate, and leaves gaps. A
            // target's muxers take one rate alone, and for them ffmpeg's own choice under copied timestamps is that
            // rate from the first frame on, where "cfr" would fill the time from 0 to it with copies of that frame.
            if (clock.sync == VideoSync::Automatic && !(clock.targetWritesRate && clock.copiesTimestamps)) {
                options << "-vsync"
                        << "cfr";
                build.pictureBeginsAtZero = true;
            }
        }
    }
    if (build.video->ForceFrameRate)
        options << "-force_fps";
    return options;
}

/// A side that is no number would leave the picture its source's size, or a size that no one typed ("1,280" is not 1
/// pixel wide). A size that the encoder cannot take is refused by the frame that the job writes.
void refuseUnreadableSize(BuildState& build)
{
    const VideoObject& video = *build.video;
    for (const auto& [side, text] : {std::pair{"width", video.resolutionX}, {"height", video.resolutionY}}) {
        if (!isTyped(typed::side, text))
            build.refuse(QString("The %1 \"%2\" is no number of pixels.").arg(side, text), howToType(typed::side));
    }
    if (!isTyped(typed::frameRate, video.fps))
        build.refuse(QString("The frame rate \"%1\" is no number of frames a second.").arg(video.fps),
                     howToType(typed::frameRate));
}

QSize outputSizeOf(const BuildState& build)
{
    const QSize source = sizeOf(build.job.VideoResolution);
    if (typedSide(build.video->resolutionX).value_or(0) <= 0)
        return source;

    const QSize chosen(typedSide(build.video->resolutionX).value_or(0),
                       typedSide(build.video->resolutionY).value_or(0));
    if (build.video->DoNotScaleUpResolution && source.isValid() && source.width() < chosen.width())
        return source;
    if (!chosen.isEmpty())
        return chosen;
    // Joined sources of different sizes come out garbled unless they are scaled to one.
    return build.is<ComplexFilterMergeRequest>() ? source : QSize();
}

/// Settles the size that "-s" writes, and returns what the status says of it where it is not the source's. A source's
/// picture that the muxer or the encoder cannot take becomes the one of theirs whose frame rate is nearest to
/// `sourceRate`, so that no frames are dropped where that can be helped, and of those one that the size menu offers;
/// one that is no whole number of the encoder's steps becomes the nearest that is. A typed size that they cannot take
/// is refused.
QString fitOutputSize(BuildState& build, double sourceRate)
{
    refuseUnreadableSize(build);
    build.outputSize = outputSizeOf(build);
    const QSize typed = typedFrameSize(build.video->resolutionX, build.video->resolutionY);
    const SizeStep step = sizeStepOf(build.job, build.context.capabilities);
    // A typed size of odd sides is taken to the even one that every encoder of ours needs, and the notes say so; one
    // that an encoder of larger steps cannot take is refused.
    if (typed.isValid() && build.outputSize == typed) {
        const SizeStep even;
        if (!step.reason.isEmpty() || even.takes(typed))
            return {};
        build.outputSize = even.nearest(typed);
        return QString("%1 becomes %2: a picture is written with even sides, which its encoder needs.")
            .arg(sizeText(typed), sizeText(build.outputSize));
    }
    QSize fitting;
    QString reason;
    const PictureFit fit = picturesFitting(build.job, build.context.capabilities);
    if (!fit.takes(build.outputSize)) {
        fitting = fit.nearest(sourceRate, menusFor(build.job).sizes)->size;
        reason = fit.reason;
    } else if (build.outputSize.isValid() && !step.takes(build.outputSize)) {
        fitting = step.nearest(build.outputSize);
        reason = step.reason;
    } else {
        return {};
    }
    const QString adaptation =
        QString("%1 becomes %2: %3.")
            .arg(build.outputSize.isValid() ? sizeText(build.outputSize) : "The picture", sizeText(fitting), reason);
    build.outputSize = fitting;
    return adaptation;
}

QStringList sizeOptions(BuildState& build, const QString& adaptation)
{
    if (!build.outputSize.isValid())
        return {};

    // The size that the status tells is the frame's, which the filters may change yet.
    build.statusSizeAt = build.plan.StatusVideoText.size();
    build.sizeAdaptation = adaptation;
    build.sizeNotes = adaptation.isEmpty() ? QStringList() : QStringList{adaptation};
    if (const int chosenWidth = typedSide(build.video->resolutionX).value_or(0);
        build.video->DoNotScaleUpResolution && chosenWidth > build.outputSize.width())
        build.sizeNotes << QString("Not scaled up to %1 wide.").arg(chosenWidth);
    build.pageSizeStays = true;
    return {"-s", sizeText(build.outputSize)};
}

QString ratioOf(QSize size)
{
    return size.isEmpty() ? QString() : QString("%1:%2").arg(size.width()).arg(size.height());
}

QString ParseDAR(const QString& aspects)
{
    static const QRegularExpression ratio(R"(DAR ([1-9]\d*:[1-9]\d*))", QRegularExpression::CaseInsensitiveOption);
    return ratio.match(aspects).captured(1);
}

QString aspectOf(const BuildState& build)
{
    // A rotated picture is turned upright when it is decoded, but a copied one keeps the shape in which it is stored.
    const batchObject& job = build.job;
    const QSize source = sizeOf(build.VideoIsCopied ? ParseResolution(job.VideoStreams) : job.VideoResolution);
    const QString sourceAspect = ParseDAR(build.VideoIsCopied ? ParseSARDAR(job.VideoStreams) : job.VideoSARDAR);

    const VideoObject& video = *build.video;
    // A movie of stills fits each image into its frame in the image's own shape. In the first image's size the frame
    // keeps that image's shape too, whose pixels may be stored wide, as a frame of an anamorphic clip is; a size of the
    // user's has square pixels, which the images are fitted into.
    const bool ownShape =
        video.aspectratio == aspectOriginal && (!build.is<ImagesRequest>() || video.resolutionX.isEmpty());
    if (video.aspectratio == aspectAuto || (video.aspectratio == aspectOriginal && !ownShape)) {
        // The typed size as it is written, odd sides made even.
        const QSize typed = typedFrameSize(video.resolutionX, video.resolutionY);
        const bool madeEven = typed.isValid() && build.outputSize == SizeStep{}.nearest(typed);
        return ratioOf(video.resolutionX.isEmpty() ? source : madeEven ? build.outputSize : typed);
    }
    if (ownShape)
        return sourceAspect.isEmpty() ? ratioOf(source) : sourceAspect;
    if (video.aspectratio < firstFixedAspect || video.aspectratio >= firstFixedAspect + std::ssize(fixedAspects))
        return {};
    return fixedAspects.at(video.aspectratio - firstFixedAspect);
}

/// What "Default" writes where the muxer cannot store the pixel format that ffmpeg would leave: the nearest that it
/// stores to the source's, with what the status says of it. A source of an unknown format counts as a common one.
std::pair<QString, QString> adaptedPixelFormat(const BuildState& build)
{
    const PixelFit fit = pixelFormatsFitting(build.job, build.context.capabilities);
    const QString source = sourcePixelFormatOf(build.job);
    const QString written = source.isEmpty() ? QString("yuv420p") : source;
    if (fit.takes(written))
        return {};
    const QString fitting = fit.nearest(written);
    return {
        fitting,
        QString("%1 becomes %2: %3.").arg(source.isEmpty() ? "The picture" : source, fitting, fit.reasonFor(written))};
}

/// ffmpeg runs crop and pad in the source's format where a scale follows them, and in the written one where none does,
/// and they round to its chroma's steps: 814 pixels stay 814 in 4:2:0, and become 812 in the 4:1:1 of NTSC DV. The
/// picture is converted first, so that the frame is one answer whatever follows.
void cutInWrittenFormat(BuildState& build, const QString& format)
{
    const bool cuts = std::ranges::any_of(build.job.EncodeFilterObjects, [](const FilterObject& filter) {
        const std::optional<FilterKind> kind = kindOf(filter);
        return kind == FilterKind::Cropping || kind == FilterKind::Padding;
    });
    if (cuts && build.frame.filterIn(format))
        build.videoGraph.prepend("format=" + format);
}

QStringList pixelFormatOptions(BuildState& build)
{
    const QString format = pixelFormatName(build.video->PixelFormat);
    build.pixelFormat = format;
    if (format.isEmpty()) {
        const auto [fitting, adaptation] = adaptedPixelFormat(build);
        build.pixelFormat = fitting.isEmpty() ? sourcePixelFormatOf(build.job) : fitting;
        if (fitting.isEmpty())
            return {};
        build.plan.StatusVideoText += "  " + fitting;
        build.plan.StatusVideoNotes << adaptation;
        cutInWrittenFormat(build, fitting);
        return {"-pix_fmt", fitting};
    }
    cutInWrittenFormat(build, format);
    build.plan.StatusVideoText += "  " + format;
    // ffmpeg then writes the nearest that the encoder takes.
    if (!pixelFormatUnfit(build.job, build.video->PixelFormat, build.context.capabilities).isEmpty())
        build.plan.StatusVideoNotes
            << QString("%1 becomes the nearest pixel format that %2 takes.").arg(format, build.video->codec);
    return {"-pix_fmt", format};
}

} // namespace

QString videoEncoderOf(const JobSettings& job)
{
    if (!job.EncodeVideoStreamsObjects)
        return {};
    if (const auto target = ownTargetOf(job))
        return target->videoEncoder;
    const QString& codec = job.EncodeVideoStreamsObjects->codec;
    if (sameText(codec, "PRORES")) {
        switch (job.EncodeAdvancedObject.EncodeOption_ProresEncoder) {
        case 1: return "prores_ks";
        case 2: return "prores_aw";
        default: return "prores";
        }
    }
    for (const VideoEncoder& row : videoEncoders) {
        if (sameText(codec, row.codec))
            return row.encoder;
    }
    return codec.toLower();
}

QStringList BuildVideoOptions(BuildState& build)
{
    if (!build.video)
        return {"-vn"};

    build.videoEncoder = videoEncoderOf(build.job);
    if (const auto target = ownTargetOf(build.job)) {
        build.uses({.kind = FFmpegPart::Kind::VideoEncoder, .name = target->videoEncoder});
        build.plan.StatusVideoText = build.job.EncodeGeneralObject.EncodeOption_TargetType;
        QStringList options{"-target", target->name};
        if (const QString aspect = aspectOf(build); !aspect.isEmpty())
            options << "-aspect" << aspect;
        // The picture fits the target's frame at the end of the chain.
        build.pageSizeStays = true;
        return options;
    }
    build.VideoIsCopied = build.videoEncoder == "copy";
    if (!build.VideoIsCopied)
        build.uses({.kind = FFmpegPart::Kind::VideoEncoder, .name = build.videoEncoder, .shown = build.video->codec});
    build.plan.StatusVideoText = build.VideoIsCopied ? "copy" : build.video->codec;
    QString sizeAdaptation;
    if (!build.VideoIsCopied) {
        // Where the rate follows the size, whatever rate the job holds, a picture that must change becomes one of the
        // source's own rate.
        const bool followsSize = rateFollowsSize(build.job);
        // ffmpeg gives an encoder that codes a few rates alone the nearest of them, whatever the line asks for: a
        // source whose frames keep no one rate is resampled to that one.
        const QStringList rates = build.video->ForceFrameRate
                                      ? QStringList()
                                      : build.context.capabilities.formatsOf(build.videoEncoder).frameRates;
        if (build.clock.mayResample && !rates.isEmpty()) {
            build.clock.frameRate = nearestRate(rates, build.clock.frameRate);
            build.clock.resamplesByTime = !build.clock.ratesInGraph();
        }
        sizeAdaptation = fitOutputSize(build, followsSize ? nominalFrameRateOf(build.job) : build.clock.frameRate);
        // The one change to the clock that waits for the frame.
        if (followsSize)
            build.clock.frameRate = leadingNumber(frameRateOfLines(build.outputSize.height()));
    }

    // What the video page greys out for a copied stream has no say in it either.
    QStringList options = codecOptions(build);
    if (!build.VideoIsCopied) {
        options << rateControlOptions(build);
        options << frameRateOptions(build);
        options << sizeOptions(build, sizeAdaptation);
    }
    if (const QString aspect = aspectOf(build); !aspect.isEmpty())
        options << "-aspect" << aspect;
    if (!build.VideoIsCopied) {
        options << pixelFormatOptions(build);
        if (const VideoSync sync = build.clock.sync; sync != VideoSync::Automatic && !build.clock.ratesInGraph())
            options << "-vsync" << QString::number(static_cast<int>(sync) - 1);
    }
    if (containsText(build.job.EncodeContainer, "OGG"))
        options << QStringList{"-f", "ogg"};
    return options;
}

bool hasFixedAspect(const VideoObject& video)
{
    return video.aspectratio >= firstFixedAspect && video.aspectratio < firstFixedAspect + std::ssize(fixedAspects);
}

void DropSizeAndAspectOptions(BuildState& build)
{
    removeOption(build.VideoOptionArgs, "-s");
    if (!build.video || (build.video->aspectratio != aspectOriginal && build.video->aspectratio != aspectAuto))
        return;
    // Both ratios were taken from the picture before the filters. The filters carry the source's ratio on by
    // themselves; "Auto" asks for square pixels in the picture that they leave.
    removeOption(build.VideoOptionArgs, "-aspect");
    build.squarePixels = build.video->aspectratio == aspectAuto;
}

QString pixelFormatName(const QString& row)
{
    const QString format = row.trimmed().toLower();
    if (format.isEmpty() || sameText(format, Stored::Default))
        return {};
    // The menu's name, which preset files hold
    return format == "yuv4444p10le" ? "yuva444p10le" : format;
}

QString frameRateText(double rate)
{
    for (const int nominal : {24000, 30000, 60000}) {
        if (std::abs(rate - nominal / 1001.0) < 0.01)
            return QString::number(nominal) + "/1001";
    }
    return numberText(rate);
}

} // namespace tovicut
