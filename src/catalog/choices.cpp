/*
 * Applies choices whose effects spread over several fields of a job. A choice first stores its own
 * value, then lets the fields that depend on it follow: the frame rate, the DNxHD format and last
 * the suggested bitrate, which reads the size, rate and mode stored before it. Adding a stream, or
 * choosing a codec in a container that resets on it, writes a whole set of defaults from the
 * container's catalog entry.
 */
#include "catalog/choices.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/bitrate_estimate.h"
#include "catalog/entries.h"
#include "catalog/fixed_formats.h"
#include "catalog/menus.h"

#include <cmath>

namespace tovicut {
namespace {

using namespace catalog;

constexpr int manualMode = 0;
constexpr int sameAsSourceMode = 1;
constexpr int originalAspect = 1;
constexpr int squareAspect = 2;
constexpr int syncOnStart = 1;

struct AspectRatio {
    const char* text;
    double width = 0; ///< 0 leaves the height alone
    double height = 1;
};

// A job stores the index of a row, so the order is part of its data: originalAspect and
// squareAspect must match their places here, and a row put in between would change the meaning of
// stored indexes.
constexpr AspectRatio aspectRatios[] = {
    {Stored::Auto},   {Stored::Original}, {"1:1", 1},       {"3:2", 3, 2},    {"2.20:1", 2.2}, {"1.37:1", 1.37},
    {"2.35:1", 2.35}, {"2.40:1", 2.4},    {"1.78:1", 1.78}, {"1.85:1", 1.85}, {"16:9", 16, 9}, {"4:3", 4, 3},
};

// Nothing means that the height stays as it is: for "Auto", for "Original" and for an index
// outside the table.
std::optional<QString> heightFor(const QString& width, int aspect)
{
    if (aspect == squareAspect)
        return width;
    if (aspect < 0 || aspect >= std::ssize(aspectRatios) || aspectRatios[aspect].width == 0)
        return std::nullopt;

    const AspectRatio& ratio = aspectRatios[aspect];
    // Halving before rounding and doubling after it gives an even height: 854 at 16:9 is 480.375,
    // halved 240.19, rounded 240, so 480.
    const double evenHeight = std::round(leadingNumber(width) * ratio.height / ratio.width / 2) * 2;
    return QString::number(truncatedInt(evenHeight));
}

void suggestBitrate(VideoObject& video, const SourceInfo& source)
{
    // In manual mode the user's number stands. DV and DNxHD are left out too, as their bitrate
    // does not come from an estimate.
    if (video.bitratePreset <= manualMode || isDv(video) || isDnxhd(video))
        return;
    if (video.bitratePreset == sameAsSourceMode) {
        video.bitrateManual = kilobitText(sourceVideoBitrate(source));
        return;
    }

    // With no size of its own the picture is estimated at the source's size, and below, a rate
    // without a positive number gives way to the source's rate.
    const bool keepsSize = video.resolution.isEmpty() || sameText(video.resolution, Stored::Original);
    const QString size = keepsSize ? source.VideoResolution : video.resolutionX + "x" + video.resolutionY;
    const QString rate = leadingNumber(video.fps) > 0 ? video.fps : source.VideoFPS;
    video.bitrateManual = kilobitText(EstimateVideoBitrate(size, rate, video.bitratePreset));
}

void storeSize(VideoObject& video, const QString& size)
{
    // Only the part before the first space holds the sides: "720x576 PAL" gives "720" and "576".
    // "Original" leaves both empty.
    QString numbers = size.section(' ', 0, 0);
    if (sameText(size, Stored::Original))
        numbers.clear();
    else if (sameText(size, Stored::Custom))
        numbers = "100x100";

    video.resolution = size;
    video.resolutionX = numbers.section('x', 0, 0);
    video.resolutionY = numbers.section('x', 1, 1);
    // Frees the height from any earlier ratio, so a width typed next does not alter it.
    video.aspectratio = originalAspect;
}

void followDnxhdFormat(VideoObject& video, batchObject& job)
{
    AdvancedObject& advanced = job.EncodeAdvancedObject;
    if (!isDnxhd(video))
        return;

    // The bitrate of DNxHD comes from its format, so constant quality is turned off and the mode
    // becomes manual, which also keeps suggestBitrate away. Where no format fits, the bitrate and
    // the interlacing stay as they were.
    video.CRF = -1;
    video.bitratePreset = manualMode;
    if (const auto format = dnxhdFormatOf(video, job.VideoPixelFormat)) {
        video.bitrateManual = format->bitrates.initial;
        advanced.EncodeOption_ILDCT = format->interlaced;
    }
}

void storeFrameRate(JobSettings& job, VideoObject& video, const QString& frameRate)
{
    video.fps = frameRate;
    if (!sameText(job.EncodeContainer, "VOB"))
        return;
    // A rate that names neither standard leaves the target type alone.
    if (containsText(frameRate, "PAL"))
        job.EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
    else if (containsText(frameRate, "NTSC"))
        job.EncodeGeneralObject.EncodeOption_TargetType = "NTSC-DVD";
}

void write(const Values& values, JobSettings& job)
{
    for (const auto& writeValue : values)
        writeValue(job);
}

// `video` must be the job's own record: the entry's values are written through the job, and the
// estimate then reads them through `video`. The estimate comes last because those values may set
// the bitrate mode; in manual mode the entry's initial bitrate remains.
void writeVideoDefaults(const Entry& entry, batchObject& job, VideoObject& video)
{
    storeSize(video, entry.picture.sizes.initial);
    storeFrameRate(job, video, entry.picture.frameRates.initial);
    video.bitrateManual = entry.picture.bitrates.initial;
    write(entry.sets, job);
    suggestBitrate(video, job);
}

void writeAudioDefaults(const Sound& sound, JobSettings& job, AudioObject& audio)
{
    audio.codec = sound.codecs.initial;
    audio.sampelrate = sound.sampleRates.initial;
    audio.bitrate = sound.bitrates.initial;
    audio.channels = sound.channels.initial;
    job.EncodeAudioSyncType = syncOnStart;
    write(sound.sets, job);
}

} // namespace

void chooseVideoCodec(batchObject& job, const QString& codec, int audioStream)
{
    auto& video = job.EncodeVideoStreamsObjects;
    if (!video)
        return;

    // Read before the codec is overwritten, since the old one decides below whether interlacing is
    // reset.
    const bool wasDnxhd = isDnxhd(*video);
    video->codec = codec;

    // ffmpeg refuses this tag for most other codecs.
    QString& tag = job.EncodeGeneralObject.EncodeOption_FOURCC;
    if (sameText(tag, "DX50") && !sameText(codec, "DX50"))
        tag.clear();
    // Nor do the files of one codec's stream, such as ".dv", take another.
    if (!extensionHoldsCodec(job.EncodeFileExtension, codec)) {
        // The menus are asked after the new codec is stored, so they offer extensions for that
        // one.
        if (const QStringList offered = menusFor(job).extensions; !offered.isEmpty())
            job.EncodeFileExtension = offered.first();
    }

    // Without an entry that resets, the choice ends here: size, rate, bitrate and sound keep their
    // values.
    const Container* container = findContainer(job.EncodeContainer);
    const Entry* entry = container && container->codecChoiceResets ? container->find(codec) : nullptr;
    if (!entry)
        return;

    // It was DNxHD's frame rate that asked for interlacing, not the user.
    if (wasDnxhd)
        write(progressiveDct, job);
    // Follows the reset of interlacing, so that an entry which sets it itself has the last word.
    writeVideoDefaults(*entry, job, *video);

    auto& streams = job.EncodeAudioStreamsObjects;
    if (!streams.empty()) {
        const bool exists = audioStream >= 0 && audioStream < std::ssize(streams);
        writeAudioDefaults(entry->sound, job, streams[exists ? audioStream : 0]);
    }
}

void chooseSize(batchObject& job, const QString& size)
{
    auto& video = job.EncodeVideoStreamsObjects;
    if (!video)
        return;

    storeSize(*video, size);
    // An empty or unreadable height counts as 0 lines. DV comes after this and puts its own rate
    // in place of the one found here.
    if (rateFollowsSize(job))
        video->fps = frameRateOfLines(typedSide(video->resolutionY).value_or(0));
    if (const DvFormat* format = dvFormatOf(*video)) {
        video->fps = format->frameRates.initial;
        video->PixelFormat = format->pixelFormat;
    }
    followDnxhdFormat(*video, job);
    suggestBitrate(*video, job);
}

void chooseFrameRate(batchObject& job, const QString& frameRate)
{
    auto& video = job.EncodeVideoStreamsObjects;
    if (!video)
        return;

    storeFrameRate(job, *video, frameRate);
    followDnxhdFormat(*video, job);
    suggestBitrate(*video, job);
}

void choosePixelFormat(batchObject& job, const QString& pixelFormat)
{
    if (auto& video = job.EncodeVideoStreamsObjects) {
        video->PixelFormat = pixelFormat;
        // No new estimate is needed, as the estimate does not depend on the pixel format.
        followDnxhdFormat(*video, job);
    }
}

void chooseBitrateMode(batchObject& job, int mode)
{
    if (auto& video = job.EncodeVideoStreamsObjects) {
        video->bitratePreset = mode;
        // Going back to manual keeps the last suggested bitrate as the starting value.
        suggestBitrate(*video, job);
    }
}

void enterWidth(batchObject& job, const QString& width)
{
    auto& video = job.EncodeVideoStreamsObjects;
    if (!video || width == "0")
        return;

    video->resolutionX = width;
    video->resolutionY = heightFor(width, video->aspectratio).value_or(video->resolutionY);
    suggestBitrate(*video, job);
}

// The width does not follow, so a typed height may depart from the chosen ratio until the next
// width is typed.
void enterHeight(batchObject& job, const QString& height)
{
    if (auto& video = job.EncodeVideoStreamsObjects) {
        video->resolutionY = height;
        suggestBitrate(*video, job);
    }
}

QStringList aspectRatioRows()
{
    QStringList rows;
    for (const AspectRatio& ratio : aspectRatios)
        rows << ratio.text;
    return rows;
}

bool addVideoStream(batchObject& job)
{
    if (job.EncodeVideoStreamsObjects)
        return false;

    const Entry& entry = containerOrMov(job).entryOrDefault({});
    // The record must exist, with its codec, before the defaults are written: the entry's values
    // for video are dropped in a job without one, and the estimate checks the codec.
    VideoObject& video = job.EncodeVideoStreamsObjects.emplace(VideoObject{.codec = entry.codec});
    writeVideoDefaults(entry, job, video);
    return true;
}

bool addAudioStream(JobSettings& job)
{
    const Sound& sound = soundOf(job);
    if (!sound.exists())
        return false;

    auto& streams = job.EncodeAudioStreamsObjects;
    if (streams.empty()) {
        writeAudioDefaults(sound, job, streams.emplace_back());
        return true;
    }

    // Changed as a copy, so the stream that it was taken from keeps its external file.
    AudioObject copy = streams.back();
    copy.ExternalFile.clear();
    copy.AudioExternalFileDisplay.clear();
    streams.push_back(copy);
    return true;
}

} // namespace tovicut
