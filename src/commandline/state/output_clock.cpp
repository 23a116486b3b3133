#include "commandline/state/output_clock.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "base/typed_values.h"
#include "catalog/fixed_formats.h"
#include "catalog/menus.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/target_type.h"
#include "media/stream_line.h"
#include "model/filter_kind.h"
#include "model/run_plan.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace tovicut {
namespace {

bool isMerge(const BuildRequest& request)
{
    return std::holds_alternative<ConcatMergeRequest>(request)
           || std::holds_alternative<ComplexFilterMergeRequest>(request);
}

/// ffmpeg's Ogg reader tells an Opus stream's length as the time of its last granule, which counts from 0: an Ogg
/// that a recorder began to write part of the way in, its granules from 10 s on, claimed 14 s for 4 s that it holds.
bool opusCountsFromZero(const batchObject& job)
{
    return job.InputFormat.split(',').contains("ogg") && job.AudioStreams.contains(QLatin1String("Audio: opus"));
}

/// The same of FLAC, whose first page ffmpeg stamps from 0 too, so that the file's start tells nothing: its granules
/// tell where it begins.
bool flacCountsFromZero(const batchObject& job)
{
    return job.FlacGranulesBegin > 0 && job.InputFormat.split(',').contains("ogg");
}

double inputSeconds(const batchObject& job, const BuildContext& context, const BuildRequest& request)
{
    if (const auto* images = std::get_if<ImagesRequest>(&request))
        return movieSeconds(*images);
    if (!isMerge(request)) {
        return opusCountsFromZero(job) || flacCountsFromZero(job) ? ownSecondsOf(job, context.capabilities.majorVersion)
                                                                  : secondsOf(job.PlayTime);
    }

    double sum = 0;
    for (const JobPtr& source : context.BatchList)
        sum += ownSecondsOf(*source, context.capabilities.majorVersion);
    return sum;
}

/// ffmpeg's targets set the rate of their television standard.
double targetFrameRate(const Target& target)
{
    if (target.name.startsWith("ntsc"))
        return 30000 / 1001.0;
    return target.name.startsWith("film") ? 24000 / 1001.0 : 25;
}

/// The advanced options reach only a job with video, and a preview leaves out their "-copyts". A target and a merge
/// that copies leave them out altogether, and such a merge the user's own options of the output too.
bool copiesTimestamps(const batchObject& job, const BuildRequest& request, bool hasVideo)
{
    const GeneralObject& general = job.EncodeGeneralObject;
    const bool copiesStreams = std::holds_alternative<ConcatMergeRequest>(request);
    const bool keepsAdvanced =
        hasVideo && !std::holds_alternative<PreviewRequest>(request) && !ownTargetOf(job) && !copiesStreams;
    if (keepsAdvanced && job.EncodeAdvancedObject.EncodeOption_CopyTimestamp)
        return true;
    return splitWords(general.EncodeOption_Customdecodeoptions).contains("-copyts")
           || (!copiesStreams && splitWords(general.EncodeOption_CustomEncodeoptions).contains("-copyts"));
}

/// Where keeping the source's rate still needs a number: a forced rate, sources joined into one, a DVD, a movie of
/// stills, and the containers in which ffmpeg fills or drops frames to one rate in any case.
bool needsConstantRate(const batchObject& job, const BuildRequest& request)
{
    return job.EncodeVideoStreamsObjects->ForceFrameRate || std::holds_alternative<ComplexFilterMergeRequest>(request)
           || std::holds_alternative<DvdRequest>(request) || std::holds_alternative<ImagesRequest>(request)
           || isAnyOf(job.EncodeContainer, {"MPEG", "MPEG PS", "VOB", "MXF", "GXF", "ASF"});
}

/// How much faster the job's filters give out frames than they take them: a deinterlacer that makes a frame of each
/// field doubles the rate, a weave of two frames into one halves it, and a decimation after field matching leaves four
/// frames of five.
double rateOfFilters(const batchObject& job)
{
    double factor = 1;
    for (const FilterObject& filter : job.EncodeFilterObjects) {
        const std::optional<FilterKind> kind = kindOf(filter);
        if (deinterlacesNothing(job, filter))
            continue;
        if (kind == FilterKind::Yadif && (filter.YadifMode == 1 || filter.YadifMode == 3))
            factor *= 2;
        else if (kind == FilterKind::W3FDeinterlacing)
            factor *= 2;
        else if (kind == FilterKind::Telecine && filter.TelecineDecimate)
            factor *= 0.8;
        else if (kind == FilterKind::TemporalInterlacing && filter.TInterlacedMode >= 0 && filter.TInterlacedMode <= 6)
            factor *= std::array{0.5, 0.5, 0.5, 1.0, 0.5, 0.5, 2.0}.at(filter.TInterlacedMode);
    }
    return factor;
}

/// The rate that the job chose, as the line can write it. DV stamps its frames at the rate of its standard whatever it
/// is handed, and plays a picture of another too fast or too slow: a rate that the standard lacks becomes its own.
double chosenRate(const VideoObject& video)
{
    const double chosen = typedFrameRate(video.fps).value_or(0);
    const catalog::DvFormat* dv = catalog::dvFormatOf(video);
    const auto isOffered = [&](const QString& row) { return qFuzzyCompare(leadingNumber(row), chosen); };
    if (!dv || chosen <= 0 || std::ranges::any_of(dv->frameRates.rows, isOffered))
        return chosen;
    return leadingNumber(dv->frameRates.initial);
}

/// The rate that ffmpeg guesses from the step of the picture's timestamps ("tbr"), 0 where it states none. Its average
/// ("fps") is not the rate a recording was made at, once a frame was dropped or the sound outlasts the picture. "90k"
/// is a clock, not a rate.
double guessedFrameRateOf(const batchObject& job)
{
    static const QRegularExpression nominal(R"(^(\d+(\.\d+)?) tbr$)", QRegularExpression::CaseInsensitiveOption);
    for (const QString& field : streamFieldsOf(job.VideoStreams)) {
        if (const QRegularExpressionMatch match = nominal.match(field); match.hasMatch())
            return match.captured(1).toDouble();
    }
    return 0;
}

/// The muxers that give the frames one rate of their own, where the line writes none: ffmpeg repeats and drops frames
/// for RealMedia at the rate at which the graph hands them over. AVI stores a frame in each tick of that rate, Ogg's
/// Theora counts its frames at it, and the MOV family stamps them on the encoder's clock of one tick a frame of it: of
/// frames that crowd a tick, ffmpeg drops some and pushes the next ones late.
bool muxerKeepsOneRate(const batchObject& job)
{
    static const QStringList ofOneRate{"avi", "mov", "mp4", "3gp", "3g2", "ipod", "psp", "ogg", "ogv"};
    return job.EncodeContainer == "RealMedia" || ofOneRate.contains(outputMuxerOf(job));
}

void settleFrameRates(OutputClock& clock, const batchObject& job, const BuildRequest& request)
{
    // Where the rate follows the size, the line writes that of the size whatever the job holds, and the frames are
    // counted at it: a chosen 50 fps in GXF is 25.
    const double chosen = rateFollowsSize(job) ? 0 : chosenRate(*job.EncodeVideoStreamsObjects);
    // Frames that keep their timing come at the rate at which the probe counted them.
    const double average = job.VideoCountedFPS > 0 ? job.VideoCountedFPS : leadingNumber(job.VideoFPS);
    const double nominal = nominalFrameRateOf(job);
    const int syncRow = job.EncodeVideoStreamsObjects->VSync;
    clock.sync = syncRow >= 1 && syncRow <= 3 ? static_cast<VideoSync>(syncRow) : VideoSync::Automatic;
    // Joined sources need one frame rate, and ffmpeg takes none together with these methods.
    if (clock.keepsTimestamps() && std::holds_alternative<ComplexFilterMergeRequest>(request))
        clock.sync = VideoSync::Automatic;
    clock.writesRate = !clock.keepsTimestamps() && (chosen > 0 || needsConstantRate(job, request));
    clock.averageFrameRate = chosen > 0 ? chosen : average > 0 ? average : nominal;
    // Read at a forced rate, every frame of the source lasts as long as that rate says, and so does the output's where
    // the line gives it no rate of its own. The source's nominal rate is one that the MPEG encoders take.
    if (job.EncodeAdvancedObject.EncodeOption_DecodeForceDecodeFPS)
        clock.decodingRate = clock.averageFrameRate;
    clock.targetWritesRate = targetOf(job).has_value();
    if (const auto target = ownTargetOf(job))
        clock.frameRate = targetFrameRate(*target);
    else if (chosen > 0)
        clock.frameRate = chosen;
    else
        clock.frameRate = clock.decodingRate > 0 && !clock.writesRate ? clock.decodingRate : nominal;

    // Without a rate of their own, the frames keep the rate that the filters give them. Where the format needs a rate
    // written, the frames of every field are kept, and a halved rate is filled up again to the source's, which the
    // MPEG formats take.
    const double filters = rateOfFilters(job);
    const bool keepsFilterRate = !clock.writesRate || filters > 1;
    // A disc and a movie of stills have rates of their own, and a merge that copies has no filters.
    const bool filtersApply = std::holds_alternative<ConversionRequest>(request)
                              || std::holds_alternative<PreviewRequest>(request)
                              || std::holds_alternative<ComplexFilterMergeRequest>(request);
    if (filtersApply)
        clock.filterFrameFactor = filters;
    if (chosen <= 0 && !ownTargetOf(job) && keepsFilterRate && filtersApply) {
        clock.frameRate *= filters;
        clock.filterRateFactor = filters;
    }
    // Decided for a conversion alone: the sources of a join and a disc are each fitted to their own clock.
    clock.mayResample = std::holds_alternative<ConversionRequest>(request) && framesKeepNoRate(job)
                        && clock.frameRate > 0 && !clock.keepsTimestamps();
    clock.resamplesByTime = clock.mayResample && !clock.ratesInGraph() && (clock.writesRate || muxerKeepsOneRate(job));
    // Each title of a disc comes into the disc's rate from one of its own, and ffmpeg's constant rate filled the end of
    // one of another rate with copies of its last frame: a clip of 2.0 s at 50 fps gave 52 frames at 25, one of 3.003 s
    // at 29.97 fps 77, 3.08 s beside 3.04 s of sound. The graph gives each slot the frame that is shown at its time.
    if (std::holds_alternative<DvdRequest>(request) && clock.frameRate > 0 && !clock.keepsTimestamps()
        && !clock.ratesInGraph())
        clock.resamplesByTime = true;
}

/// How long the source's own picture and sound that the job writes last: see `OutputClock::streamsSeconds`. A merge's
/// length is its sources', each of which may begin late. Where the job writes the source's picture beside the sound of
/// another file alone, only the picture counts, and only the source's index tells its length apart from its sound's.
double ownStreamsSecondsOf(const batchObject& job, const OutputClock& clock, const BuildRequest& request, int version,
                           bool leavesOutSound)
{
    const bool isConversion = std::holds_alternative<ConversionRequest>(request);
    if (leavesOutSound && !job.AudioStreams.isEmpty())
        return isConversion && job.PictureSeconds > 0 ? secondsWithin(clock.range, job.PictureSeconds) : 0;
    if (isConversion && job.StreamsSeconds > 0)
        return secondsWithin(clock.range, job.StreamsSeconds);
    // The times of frames that are stamped anew tell nothing of their count, which only the run finds.
    if (!job.SubtitlesStreams.isEmpty() || std::holds_alternative<ConcatMergeRequest>(request) || stampsFramesAnew(job))
        return 0;
    if (clock.sourceStart <= endingLeeway(clock.frameRate))
        return clock.seconds;
    // ffmpeg takes the length of these from the first and the last of their timestamps, and that of Matroska and an
    // MP4 from 0 or from where the clock begins, as `ownSecondsOf` knows.
    static const QStringList known{"mpegts", "mpeg", "ogg", "flv", "matroska", "mp4"};
    const QStringList formats = job.InputFormat.split(',');
    const bool isKnown = std::ranges::any_of(known, [&](const QString& format) { return formats.contains(format); });
    return isConversion && isKnown ? secondsWithin(clock.range, ownSecondsOf(job, version)) : 0;
}

/// See `OutputClock::streamsSeconds`: the longest of the streams that the line writes, the source's own and each sound
/// of another file from where its offset puts it on, or 0 where one of them is not known.
double streamsSecondsOf(const batchObject& job, const OutputClock& clock, const BuildRequest& request, int version,
                        bool hasVideo)
{
    double besides = 0;
    // Where the line writes nothing of the source, the output begins with the first of the other files' sounds.
    std::optional<double> firstBegins;
    const auto within = [&](double seconds) {
        return clock.range ? std::clamp(seconds - clock.range->start, 0.0, clock.range->length) : seconds;
    };
    bool writesOwnSound = false;
    for (const AudioObject& audio : job.EncodeAudioStreamsObjects) {
        if (audio.ExternalFile.isEmpty()) {
            writesOwnSound = true;
            continue;
        }
        // Copied timestamps and a join move a file beside on clocks of their own.
        const QString typed = audio.AudioItOffset.trimmed();
        const std::optional<double> offset = typed.isEmpty() ? 0.0 : typedSeconds(typed);
        if (!offset || audio.ExternalSeconds <= 0 || clock.copiesTimestamps
            || !std::holds_alternative<ConversionRequest>(request))
            return 0;
        besides = std::max(besides, secondsWithin(clock.range, std::max(*offset + audio.ExternalSeconds, 0.0)));
        const double begins = within(std::max(*offset, 0.0));
        firstBegins = std::min(firstBegins.value_or(begins), begins);
    }
    if (!hasVideo && !writesOwnSound && besides > 0)
        return besides - firstBegins.value_or(0);
    const bool leavesOutSound = besides > 0 && !writesOwnSound;
    const double own = ownStreamsSecondsOf(job, clock, request, version, leavesOutSound);
    if (own > 0 || !leavesOutSound)
        return own > 0 ? std::max(own, besides) : 0;
    // A picture lasts no longer than all of its source, so a sound that outlasts that is what the job lasts.
    const double whole = ownStreamsSecondsOf(job, clock, request, version, false);
    return whole > 0 && whole <= besides ? besides : 0;
}

QString secondsText(double seconds)
{
    return numberText(std::round(seconds * 1000) / 1000);
}

} // namespace

double ownSecondsOf(const batchObject& job, int ffmpegVersion)
{
    // The source's own index, where it was counted, tells how long its picture and sound last.
    if (job.StreamsSeconds > 0)
        return job.StreamsSeconds;
    const double stated = secondsOf(job.PlayTime);
    const double start = leadingNumber(job.StartTime);
    const QStringList formats = job.InputFormat.split(',');
    // As ffmpeg 5 reads an MP4, not as 7 does.
    constexpr int lastCountingMp4Start = 5;
    if (flacCountsFromZero(job) && stated > job.FlacGranulesBegin)
        return stated - job.FlacGranulesBegin;
    const bool countsStart = formats.contains("matroska") || opusCountsFromZero(job)
                             || (formats.contains("mp4") && ffmpegVersion <= lastCountingMp4Start);
    return countsStart && start > 0 && stated > start ? stated - start : stated;
}

OutputClock clockOf(const batchObject& job, const BuildContext& context, const BuildRequest& request)
{
    OutputClock clock;
    clock.range = trimmingRangeOf(job);
    clock.sourceSeconds = inputSeconds(job, context, request);
    clock.seconds = secondsWithin(clock.range, clock.sourceSeconds);
    // The first job's trimming cuts its own source, and the later ones are joined whole.
    if (std::holds_alternative<ComplexFilterMergeRequest>(request)) {
        const double first = ownSecondsOf(job, context.capabilities.majorVersion);
        clock.seconds = secondsWithin(clock.range, first) + clock.sourceSeconds - first;
    }
    clock.sourceStart = leadingNumber(job.StartTime);
    if (const auto* preview = std::get_if<PreviewRequest>(&request))
        clock.range = {.start = 1.0 * preview->startSeconds, .length = 1.0 * preview->lengthSeconds};

    const bool hasVideo = job.EncodeVideoStreamsObjects && !job.VideoStreams.isEmpty();
    clock.copiesTimestamps = copiesTimestamps(job, request, hasVideo);
    if (hasVideo)
        settleFrameRates(clock, job, request);
    clock.streamsSeconds = streamsSecondsOf(job, clock, request, context.capabilities.majorVersion, hasVideo);
    return clock;
}

QString OutputClock::firstStamp() const
{
    const double begins = streamsBegin();
    return begins == 0 ? QString(R"(max(STARTPTS\,0))") : QString(R"(max(STARTPTS\,%1/TB))").arg(secondsText(begins));
}

QString OutputClock::firstPacketStamp() const
{
    const double begins = streamsBegin();
    return begins == 0 ? QString(R"(max(PTS\,0))") : QString(R"(max(PTS\,%1/TB))").arg(secondsText(begins));
}

QStringList OutputClock::rangeEnd() const
{
    if (!range)
        return {};
    if (copiesTimestamps)
        return {"-to", secondsText(sourceStart + range->start + range->length)};
    return {"-t", seekText(range->length)};
}

QStringList OutputClock::besideSource(const QString& offset) const
{
    const QString typed = offset.trimmed();
    const double inPoint = range ? range->start : 0;
    const std::optional<double> delay = typedSeconds(typed);
    // A text that is no time is refused with the job, and ffmpeg would refuse it too.
    if (!delay)
        return {"-itsoffset", typed};
    const bool movesTime = inPoint > 0 || (copiesTimestamps && sourceStart != 0);
    // A file that begins earlier is read from the moment that belongs to the source's start. Given a negative offset,
    // the Matroska muxer would move the whole output on by it, and so start the picture late. Where the timestamps are
    // copied, a seek would leave the file's own timestamps as they are, and only the offset moves the sound.
    if (!movesTime && *delay < 0 && !copiesTimestamps)
        return {"-ss", secondsText(-*delay)};
    if (!movesTime)
        return *delay != 0 ? QStringList{"-itsoffset", secondsText(*delay)} : QStringList();

    // The source is read from the in-point, and its time counts from there, or from its own start where it is copied.
    // The file is read from the same moment of the source's time, or it begins that much later.
    QStringList options;
    const double shift = copiesTimestamps ? sourceStart + *delay : std::max(*delay - inPoint, 0.0);
    if (shift != 0)
        options << "-itsoffset" << secondsText(shift);
    if (const double seek = inPoint - *delay; seek > 0)
        options << "-ss" << secondsText(seek);
    return options;
}

double granuleClockBegins(const batchObject& source)
{
    return flacCountsFromZero(source) ? source.FlacGranulesBegin : 0;
}

QStringList readOnOwnClock(const batchObject& source, std::optional<double> seek)
{
    const double begins = granuleClockBegins(source);
    if (begins <= 0)
        return seek ? QStringList{"-ss", seekText(*seek)} : QStringList();
    // ffmpeg takes a leap of more than 10 s in an Ogg's timestamps for a clock begun again, and moves all that follows
    // back onto the clock before it: the first page's leap to its granules put the rest of the sound 10 s before the
    // picture, or the picture's later frames seconds after its first. The picture's first frame comes after the first
    // page of sound, and leaps back from its end by the file's start and that page. The threshold holds for every input
    // of the line, so it is raised only just past that leap, and only where the leap reaches it: a transport stream
    // joined beside such a file keeps its own clock's jumps mended.
    constexpr double ffmpegsLeap = 10;
    constexpr double pastTheLeap = 0.5;
    const double leapsBy = begins + source.FlacFirstPageSeconds;
    const QStringList leap = leapsBy + pastTheLeap > ffmpegsLeap
                                 ? QStringList{"-dts_delta_threshold", secondsText(leapsBy + pastTheLeap)}
                                 : QStringList();
    // Past the first page, the file's timestamps are its own, and a seek lands where its granules put the moment.
    if (seek)
        return leap + QStringList{"-ss", seekText(*seek + begins)};
    return leap + QStringList{"-itsoffset", secondsText(-begins)};
}

bool deinterlacesNothing(const batchObject& job, const FilterObject& filter)
{
    const std::optional<FilterKind> kind = kindOf(filter);
    const bool fieldRate = filter.YadifMode == 1 || filter.YadifMode == 3;
    const bool interlacedAlone = (kind == FilterKind::Yadif && fieldRate && filter.YadifAuto == 1)
                                 || (kind == FilterKind::W3FDeinterlacing && filter.w3fdifDeint == 1);
    // ffmpeg says "progressive" of a stream only where the file says so; nothing is known of the others.
    return interlacedAlone && streamFieldsOf(job.VideoStreams.section('\n', 0, 0)).join(' ').contains("progressive");
}

bool stampsFramesAnew(const batchObject& job)
{
    // A cover of a song in Ogg is read as a picture too, but as one still.
    const QString codec = job.VideoCodec.section(' ', 0, 0);
    return job.InputFormat.split(',').contains("ogg") && (sameText(codec, "theora") || sameText(codec, "vp8"));
}

bool framesKeepNoRate(const batchObject& job)
{
    // Below 70 a second on a clock of more than 210: the clock is no rate that a camera records at.
    constexpr double finestGuess = 210;
    constexpr double highestAverage = 70;
    const double average = leadingNumber(job.VideoFPS);
    return guessedFrameRateOf(job) > finestGuess && average > 0 && average < highestAverage;
}

double nominalFrameRateOf(const batchObject& job)
{
    // ffmpeg 7 counts a raw H.264 stream's in fields, twice what 5 says, and RealMedia keeps a whole number: the probe
    // has read their rates from those.
    const QStringList formats = job.InputFormat.split(',');
    if (formats.contains("h264") || formats.contains("hevc") || formats.contains("rm"))
        return leadingNumber(job.VideoFPS);
    const double average = leadingNumber(job.VideoFPS);
    const double guessed = guessedFrameRateOf(job);
    if (guessed <= 0 || average <= 0)
        return guessed > 0 ? guessed : average;
    // ffmpeg gives the decoded frames a rate of its own guess, and stamps and counts them at it. A phone's recording of
    // variable rate stamps its frames on a fine clock, from which ffmpeg reads 240 and more: it then takes the average.
    if (framesKeepNoRate(job))
        return average;
    // A codec that may code each field on its own, where the timestamps step by a field now and then, as a phone's
    // recording in a transport stream does, reads as twice its rate: ffmpeg then takes the rate that the stream's own
    // parameters tell, which is the average's.
    constexpr double fieldShare = 0.7;
    const bool codesFields = isAnyOf(job.VideoCodec.section(' ', 0, 0), {"h264", "mpeg2video", "mpeg1video", "vc1"});
    return codesFields && average < guessed * fieldShare ? average : guessed;
}

} // namespace tovicut
