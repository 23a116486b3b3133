#include "catalog/choices.h"
#include "commandline/advanced/advanced_options.h"
#include "commandline/limits/option_reach.h"

#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace tovicut {
namespace {

using testing::AllOf;
using testing::Not;

JobPtr jobFor(const QString& codec, const QString& source = makeClip("in.mov", {.size = "64x64"}))
{
    JobPtr job = makeJob(source);
    job->EncodeVideoStreamsObjects->codec = codec;
    job->EncodeAdvancedObject.EncodeOption_264Profile = 0;
    return job;
}

QString lineOf(const batchObject& job)
{
    return argumentsOf(job).join(' ');
}

/// The checksum of each picture that a decode of the file's picture shows, from the start or after a seek to `seek`
/// seconds for one second, and whether it is a key frame.
std::vector<std::pair<QString, bool>> picturesShown(const QString& path, std::optional<double> seek = std::nullopt)
{
    static const QRegularExpression shown(R"(\] n:\s*\d+ pts:.*\biskey:([01]).*\bchecksum:([0-9A-F]+))");
    QStringList arguments{"-nostdin", "-hide_banner", "-threads", "1"};
    if (seek)
        arguments << "-ss" << QString::number(*seek) << "-t"
                  << "1";
    arguments << "-i" << path << "-map"
              << "0:v:0"
              << "-vf"
              << "showinfo"
              << "-f"
              << "null"
              << "-";
    std::vector<std::pair<QString, bool>> pictures;
    for (const QString& line : runAndWait(testFFmpeg(), arguments).messages.split('\n')) {
        if (const QRegularExpressionMatch found = shown.match(line); found.hasMatch())
            pictures.emplace_back(found.captured(2), found.captured(1) == "1");
    }
    return pictures;
}

QString probe(const QString& path, const QString& entries)
{
    return runAndWait("ffprobe", {"-v", "error", "-show_entries", entries, "-of", "compact", path}).data;
}

TEST(AdvancedOptions, ReachX264AndShowInItsOutput)
{
    const JobPtr job = jobFor("H264");
    AdvancedObject& advanced = job->EncodeAdvancedObject;
    advanced.EncodeOption_Refs = 5;
    advanced.EncodeOption_BFrames = 4;
    advanced.EncodeOption_264DeblockAlpha = 4;
    advanced.EncodeOption_264DeblockBeta = 7;
    advanced.EncodeOption_Trellis = 1;
    advanced.EncodeOption_PsyStrength = 80;
    advanced.EncodeOption_PsyTrellis = 0.25;
    advanced.EncodeOption_MotionEstimation = 1;
    advanced.EncodeOption_GOPAutoSet = true;
    advanced.EncodeOption_264Level = "3.1";
    advanced.EncodeOption_ColorPrimaries = advanced.EncodeOption_ColorTransfert = 1;
    advanced.EncodeOption_ColorSpace = 2;

    QFile output(converted(*job));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QByteArray bytes = output.readAll();
    EXPECT_THAT(QString(bytes.constData() + bytes.indexOf("options: ")),
                AllOf(Holds(" ref=4 "), Holds(" bframes=2 "), Holds(" deblock=1:-2:1 "), Holds(" psy_rd=0.80:0.25 "),
                      Holds(" me=esa "), Holds(" keyint=50 keyint_min=24 ")));
    const ProbedFields video = ffprobe(output.fileName()).video.at(0);
    EXPECT_EQ(video["level"], "31");
    for (const char* tag : {"color_primaries", "color_transfer", "color_space"})
        EXPECT_EQ(video[tag], "bt709") << tag;
}

TEST(AdvancedOptions, AnH264ProfileOverrulesTheFrameOptions)
{
    const JobPtr job = jobFor("H264");
    job->EncodeAdvancedObject.EncodeOption_BFrames = 4;
    job->EncodeAdvancedObject.EncodeOption_264Profile = 2;
    EXPECT_THAT(lineOf(*job), AllOf(Holds("-profile:v main"), Not(Holds("-bf"))));
}

TEST(AdvancedOptions, BFramesInAviPlayInStepWithTheSoundWithoutAPyramid)
{
    // A player of AVI shows each picture as it is decoded. B-frames play in step with the sound, x264's as MPEG-4's:
    // only a pyramid of them held each picture a frame later, and the white picture at 1 s showed 57 ms after its
    // tone at 25 frames a second.
    const JobPtr job =
        jobFor("H264", makeClip("flash.mp4", {.seconds = 2,
                                              .size = "64x48",
                                              .picture = "testsrc2,drawbox=c=white:t=fill:enable='gte(t,1)'",
                                              .sounds = {"sine=sample_rate=48000,volume=volume=0:enable='lt(t,1)'"}}));
    job->EncodeContainer = "AVI";
    job->EncodeFileExtension = ".avi";
    job->EncodeAdvancedObject.EncodeOption_BFrames = 5;
    for (const char* codec : {"H264", "MPEG4"}) {
        SCOPED_TRACE(codec);
        chooseVideoCodec(*job, codec);
        const QStringList arguments = argumentsOf(*job);
        EXPECT_EQ(valueOf(arguments, "-bf"), "3");
        const QString output = converted(*job);
        const ReadBack file = readBack(output);
        ASSERT_EQ(file.ofKind("video").size(), 1U);
        const std::vector<double> onsets = soundOnsets(output);
        ASSERT_EQ(onsets.size(), 1U);
        std::vector<int> numbers(20);
        std::iota(numbers.begin(), numbers.end(), 18);
        const std::vector<QImage> frames = framesNumbered(output, numbers);
        const auto white =
            std::ranges::find_if(frames, [](const QImage& frame) { return qGray(frame.pixel(32, 24)) > 240; });
        ASSERT_NE(white, frames.end());
        const double shown = file.ofKind("video").front()->start + (18 + double(white - frames.begin())) / 25;
        EXPECT_NEAR(shown, onsets.front(), 1 / 25.0) << onsets.front();
    }
    chooseVideoCodec(*job, "H264");
    EXPECT_EQ(valueOf(argumentsOf(*job), "-b-pyramid"), "none");
    for (const char* encoder : {"libx264", "libx265"}) {
        EXPECT_EQ(unreachedBecause(*job, {encoder, 7}, &AdvancedObject::EncodeOption_BFrames), "") << encoder;
        EXPECT_THAT(unreachedBecause(*job, {encoder, 7}, &AdvancedObject::EncodeOption_264PyramidBframes),
                    Holds("a pyramid of B-frames would make the picture play a frame late"))
            << encoder;
    }

    // AVI times FLAC by its samples and moved it on by the B-frames' lead, 48 ms on ffmpeg 5 and 96 ms on 7.
    job->EncodeAudioStreamsObjects.at(0).codec = "FLAC";
    EXPECT_EQ(valueOf(argumentsOf(*job), "-bf"), "0");
    EXPECT_THAT(unreachedBecause(*job, {"libx264", 7}, &AdvancedObject::EncodeOption_BFrames),
                Holds("moves it on by the lead of B-frames"));
    chooseVideoCodec(*job, "MPEG4");
    job->EncodeAudioStreamsObjects.at(0).codec = "FLAC"; // The codec's choice set the sound anew
    EXPECT_EQ(valueOf(argumentsOf(*job), "-bf"), "");
    chooseVideoCodec(*job, "H264");
    job->EncodeContainer = "MKV";
    job->EncodeFileExtension = ".mkv";
    EXPECT_EQ(valueOf(argumentsOf(*job), "-bf"), "3");
}

TEST(AdvancedOptions, AnMpeg2PictureTimedByItsDecodingIsShownWithItsSound)
{
    // ffmpeg's MPEG-2 encoder tells the decoder that B-frames may come even where it writes none, and the decoder then
    // holds each frame back one: ASF showed the first picture for two frames, so that the picture ran a frame longer
    // than its sound, and AVI every picture a frame late.
    const QString source = makeClip("in.mov", {.seconds = 1});
    for (const char* preset : {"ASF Container [.asf]", "AVI Container [.avi]"}) {
        SCOPED_TRACE(preset);
        const JobPtr job = makeJob(source, preset);
        chooseVideoCodec(*job, "MPEG2VIDEO");
        EXPECT_THAT(valueOf(argumentsOf(*job), "-flags:v"), Holds("+low_delay"));
        const ReadBack file = readBack(converted(*job));
        ASSERT_EQ(file.ofKind("video").size(), 1U);
        ASSERT_EQ(file.ofKind("audio").size(), 1U);
        const ReadStream& picture = *file.ofKind("video").front();
        EXPECT_NEAR(picture.start, file.ofKind("audio").front()->start, 0.01);
        EXPECT_NEAR(picture.seconds, 1, 0.01);

        // Beside B-frames, whose delay is the stream's own, the encoder refuses to say so.
        job->EncodeAdvancedObject.EncodeOption_BFrames = 4;
        job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-bf 1";
        EXPECT_THAT(lineOf(*job), AllOf(Holds("-bf 1"), Not(Holds("low_delay"))));
        EXPECT_TRUE(QFileInfo(converted(*job)).isFile());
    }
    const JobPtr asf = makeJob(source, "ASF Container [.asf]");
    chooseVideoCodec(*asf, "MPEG2VIDEO");
    asf->EncodeAdvancedObject.EncodeOption_BFrames = 4;
    EXPECT_THAT(lineOf(*asf), AllOf(Holds("-bf 2"), Not(Holds("low_delay"))));
    // Matroska keeps the time at which each frame is shown. GXF's reader would land later in its sound after a seek.
    for (const char* preset : {"Matroska Container [.mkv]", "GXF Container [.gxf]"}) {
        const JobPtr job = makeJob(source, preset);
        chooseVideoCodec(*job, "MPEG2VIDEO");
        EXPECT_THAT(lineOf(*job), Not(Holds("low_delay"))) << preset;
    }
}

TEST(AdvancedOptions, AProgramOrTransportStreamShowsItsOwnPictureWithinASecondOfASeek)
{
    // A player finds a place in these files by the times of their packets, and shows the picture from the next key
    // frame on: x264's and x265's own GOPs of 250 frames held one key frame in a short recording, so that a seek showed
    // nothing or, of x265's open GOPs, what its decoder made up of references that it never had.
    // No smaller: the frames of a tiny picture share the program stream's packets, whose times then come too seldom for
    // ffmpeg 7 to reach a key frame in the second after a seek.
    const QString source = makeClip("in.mov", {.seconds = 3, .size = "160x120"});
    struct Case {
        const char* container;
        const char* extension;
        const char* codec;
    };
    for (const auto& [container, extension, codec] : {Case{"MPEG TS", ".ts", "H264"},
                                                      {"MPEG TS", ".ts", "H265"},
                                                      {"MPEG PS", ".ps", "H264"},
                                                      {"MPEG PS", ".ps", "H265"},
                                                      {"AVCHD", ".m2ts", "H264"}}) {
        SCOPED_TRACE(QString("%1 %2").arg(container, codec).toStdString());
        const JobPtr job = makeJob(source);
        job->EncodeContainer = container;
        job->EncodeFileExtension = extension;
        chooseVideoCodec(*job, codec);
        const QString output = converted(*job);

        QStringList fromStart;
        for (const auto& [checksum, isKey] : picturesShown(output))
            fromStart << checksum;
        const auto afterSeek = picturesShown(output, 1.3);
        const auto firstKey = std::ranges::find_if(afterSeek, [](const auto& picture) { return picture.second; });
        ASSERT_NE(firstKey, afterSeek.end());
        EXPECT_TRUE(std::all_of(firstKey, afterSeek.end(),
                                [&](const auto& picture) { return fromStart.contains(picture.first); }));

        // A typed length means what it says, and x265's box for closed GOPs counts beside it.
        EXPECT_THAT(unreachedBecause(*job, {"libx265", 7}, &AdvancedObject::EncodeOption_ClosedGOP),
                    Holds("unless a GOP length is typed"));
        job->EncodeAdvancedObject.EncodeOption_GOPSize = "240";
        EXPECT_EQ(valueOf(argumentsOf(*job), "-g"), "240");
        EXPECT_EQ(unreachedBecause(*job, {"libx265", 7}, &AdvancedObject::EncodeOption_ClosedGOP), "");
    }
}

TEST(AdvancedOptions, AnH264ProfileLeavesTheBFramesOfOtherCodecsAlone)
{
    const JobPtr job = jobFor("MPEG4");
    job->EncodeAdvancedObject.EncodeOption_BFrames = 4;
    job->EncodeAdvancedObject.EncodeOption_264Profile = 2;
    EXPECT_EQ(valueOf(argumentsOf(*job), "-bf"), "2");
    EXPECT_THAT(probe(converted(*job), "frame=pict_type"), Holds("pict_type=B"));
}

TEST(AdvancedOptions, EachChoiceWritesWhatTheEncoderTakesAndNothingElse)
{
    using A = AdvancedObject;
    struct Case {
        const char* codec;
        std::function<void(A&)> choose;
        QString held; ///< Empty: the line stays as it was
    };
    const Case cases[] = {
        {"MPEG2VIDEO", [](A& a) { a.EncodeOption_NonLinearQuantizer = true; }, "-qmax 28 -non_linear_quant 1"},
        {"MPEG4", [](A& a) { a.EncodeOption_NonLinearQuantizer = true; }, ""},
        {"MPEG4", [](A& a) { a.EncodeOption_MotionEstimation = 10; }, "-motion_est zero"},
        {"MPEG4", [](A& a) { a.EncodeOption_MotionEstimation = 8; }, ""},
        {"MPEG4", [](A& a) { a.EncodeOption_MotionEstimation = 6; }, ""},
        {"H264", [](A& a) { a.EncodeOption_MotionEstimation = 8; }, "-motion-est umh"},
        {"H264", [](A& a) { a.EncodeOption_MotionEstimation = 10; }, ""},
        {"MPEG4", [](A& a) { a.EncodeOption_DecodeErrorDetectionAgressivity = 4; },
         "-err_detect careful+compliant+aggressive+crccheck+bitstream+buffer -"},
        {"MPEG4", [](A& a) { a.EncodeOption_DecodeRequestAudioChannels = 6; }, ""},
        {"MPEG4", [](A& a) { a.EncodeOption_CoderType = 5; }, ""},
        {"MPEG4", [](A& a) { a.EncodeOption_DecodeFrameFilter = 5; }, ""},
        {"MPEG4", [](A& a) { a.EncodeOption_DecodeFrameFilter = 4; }, "-skip_frame nokey"},
        {"MPEG4", [](A& a) { a.EncodeOption_UnlVector = a.EncodeOption_GlobalMotionCompensation = true; }, ""},
        {"H264", [](A& a) { a.EncodeOption_DataPart = true; }, ""},
        {"H264",
         [](A& a) { a.EncodeOption_Loop = a.EncodeOption_IntraCoding = a.EncodeOption_InterlacedMotion = true; }, ""},
        {"MPEG4",
         [](A& a) { a.EncodeOption_Loop = a.EncodeOption_IntraCoding = a.EncodeOption_InterlacedMotion = true; },
         "-flags:v +loop+aic+ilme"},
        {"MPEG2VIDEO", [](A& a) { a.EncodeOption_Loop = a.EncodeOption_InterlacedMotion = true; }, "-flags:v +ilme"},
        {"MPEG4", [](A& a) { a.EncodeOption_AllowSpeedTricks = true; }, ""},
    };
    for (const Case& choice : cases) {
        const JobPtr job = jobFor(choice.codec);
        const QString before = lineOf(*job);
        choice.choose(job->EncodeAdvancedObject);
        if (choice.held.isEmpty())
            EXPECT_EQ(lineOf(*job), before) << choice.codec;
        else
            EXPECT_THAT(lineOf(*job), Holds(choice.held)) << choice.codec;
    }
}

TEST(AdvancedOptions, TheNonLinearQuantizerOfMpeg2Converts)
{
    const JobPtr job = jobFor("MPEG2VIDEO");
    job->EncodeAdvancedObject.EncodeOption_Qmax = 51;
    const qint64 linear = QFileInfo(converted(*job)).size();
    job->EncodeAdvancedObject.EncodeOption_NonLinearQuantizer = true;
    EXPECT_NE(QFileInfo(converted(*job)).size(), linear);
}

TEST(AdvancedOptions, TheDecoderMixesDownWhenAsked)
{
    // Surround and 4.0 ask for stereo, the most that ffmpeg's decoders mix down to. A copied picture leaves the sound
    // decoded.
    const QString source = makeClip("in.mkv", {.options = {"-c:a", "ac3", "-ac", "6"}});
    const struct {
        const char* codec;
        int row;
        const char* channels;
    } cases[] = {{"MPEG4", 1, "1"}, {"PassThru", 2, "2"}, {"PassThru", 3, "2"}, {"MPEG4", 4, "2"}};
    for (const auto& [codec, row, channels] : cases) {
        const JobPtr job = jobFor(codec, source);
        job->EncodeAudioStreamsObjects.at(0).channels = "Original";
        job->EncodeAdvancedObject.EncodeOption_DecodeRequestAudioChannels = row;
        EXPECT_EQ(ffprobe(converted(*job)).audio.at(0)["channels"], channels) << codec << " " << row;
    }

    // GXF writes PCM in place of a copy, and so decodes the sound too: of a clip that fills a packet of its sound, into
    // the mono tracks that it holds, where stereo had failed.
    const JobPtr gxf =
        makeJob(makeClip("in.mkv", {.seconds = 0.64, .options = {"-c:a", "ac3", "-ac", "6"}}), "GXF Container [.gxf]");
    gxf->EncodeAudioStreamsObjects.at(0).codec = "PassThru";
    gxf->EncodeAdvancedObject.EncodeOption_DecodeRequestAudioChannels = 2;
    EXPECT_EQ(ffprobe(converted(*gxf)).audio.at(0)["channels"], "1");
}

TEST(AdvancedOptions, X265GetsTheBFramesOfTheMenuAndOnlyTheNumberOfTheLookAhead)
{
    const JobPtr job = jobFor("H265");
    job->EncodeAdvancedObject.EncodeOption_BFrames = 2;
    // A look-ahead that is no number of frames is refused, and writes no parameter of its own.
    job->EncodeAdvancedObject.EncodeOption_RCLookAhead = "20:csv=" + scratchPath("planted.csv");
    ASSERT_TRUE(planOf(*job).refusal);
    EXPECT_THAT(valueOf(argumentsOf(*job), "-x265-params"), Not(Holds("csv")));
    job->EncodeAdvancedObject.EncodeOption_RCLookAhead = "20";

    EXPECT_THAT(valueOf(argumentsOf(*job), "-x265-params"), Holds("bframes=0:rc-lookahead=20"));
    EXPECT_THAT(probe(converted(*job), "frame=pict_type"), AllOf(Holds("pict_type=P"), Not(Holds("pict_type=B"))));
    EXPECT_FALSE(QFileInfo::exists(scratchPath("planted.csv")));
}

TEST(AdvancedOptions, TickedBoxesSwitchTheirFlagsOn)
{
    const JobPtr job = jobFor("MPEG4");
    AdvancedObject& advanced = job->EncodeAdvancedObject;
    advanced.EncodeOption_PelMotion = advanced.EncodeOption_BitExact = advanced.EncodeOption_AlwaysTryMB =
        advanced.EncodeOption_RateQP = true;
    advanced.EncodeOption_MBD = 2;
    EXPECT_THAT(lineOf(*job), Holds("-flags:v +qpel+bitexact -mpv_flags +mv0+qp_rd"));
}

TEST(AdvancedOptions, Vp8SlidersAreWrittenAsTheyRead)
{
    const JobPtr job = jobFor("VP8");
    AdvancedObject& advanced = job->EncodeAdvancedObject;
    advanced.EncodeOption_VP8ALTREFNRMaxFrames = -1;
    EXPECT_THAT(lineOf(*job), AllOf(Not(Holds("-speed")), Not(Holds("-arnr"))));

    advanced.EncodeOption_VP8Speed = -5;
    advanced.EncodeOption_VP8ALTREFNRMaxFrames = 16;
    EXPECT_THAT(lineOf(*job), AllOf(Holds("-speed -5"), Holds("-arnr-maxframes 15")));
}

TEST(AdvancedOptions, WhatIsNotKnownIsLeftOut)
{
    const JobPtr job = jobFor("MPEG4");
    job->VideoFPS.clear();
    job->VideoStreams.remove(QRegularExpression(R"(, [\d.]+ (fps|tbr))"));
    job->EncodeAdvancedObject = {
        .EncodeOption_GOPAutoSet = true, .EncodeOption_WriteTimeCode = true, .EncodeOption_DecodeForceDecodeFPS = true};
    for (const char* option : {"-qmin", "-qmax", "-g", "-keyint_min", "-rc-lookahead", "-r"})
        EXPECT_THAT(argumentsOf(*job), Not(Holds(option)));
    // A timecode with no start typed begins where a new one would.
    EXPECT_EQ(valueOf(argumentsOf(*job), "-timecode"), "09:57:00:00");
    EXPECT_EQ(ffprobe(converted(*job)).codecs(), "mpeg4 aac");
}

TEST(AdvancedOptions, MotionVectorsAreDrawnIntoThePicture)
{
    const JobPtr job = jobFor("MPEG4");
    const QImage plain = frameAt(converted(*job), 0.2);
    job->EncodeAdvancedObject.EncodeOption_VisMotionVectors = 1;
    EXPECT_NE(frameAt(converted(*job), 0.2), plain);
}

TEST(AdvancedOptions, ACopiedVideoKeepsOnlyTheDecoderAndMuxerOptions)
{
    const JobPtr job = jobFor("PassThru", makeClip("in.TS"));
    job->EncodeAdvancedObject.EncodeOption_VisMotionVectors = 1;
    job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
    EXPECT_THAT(lineOf(*job),
                AllOf(Holds("-fflags +genpts -i "), Holds("-copyts"), Not(Holds("-qmin")), Not(Holds("codecview"))));

    job->EncodeVideoStreamsObjects.reset();
    EXPECT_THAT(lineOf(*job), AllOf(Not(Holds("-fflags")), Not(Holds("-copyts"))));
}

TEST(AdvancedOptions, ATransportStreamHasTheChosenPidsAndRate)
{
    for (const char* codec : {"H264", "PassThru"}) {
        const JobPtr job = jobFor(codec);
        job->EncodeContainer = "MPEG TS";
        job->EncodeFileExtension = ".ts";
        job->EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
        job->EncodeVideoStreamsObjects->CRF = -1;
        AdvancedObject& advanced = job->EncodeAdvancedObject;
        advanced.EncodeOption_MpegTSPMTStart = "128";
        advanced.EncodeOption_MpegTSStart_pid = "300";
        advanced.EncodeOption_MpegTSPayloadSize = advanced.EncodeOption_MpegTSResendHeaders = "80";
        // In kbit/s, as the field asks, or with its unit.
        advanced.EncodeOption_MpegTSMuxrate = QString(codec) == "H264" ? "4000" : "4 Mbit/s";
        advanced.EncodeOption_MpegTSReemitPATPMT = advanced.EncodeOption_MpegTSLATM = true;

        const QString output = converted(*job);
        EXPECT_THAT(probe(output, "program=pmt_pid:stream=id"), AllOf(Holds("pmt_pid=128"), Holds("id=0x12c")));
        EXPECT_GT(QFileInfo(output).size(), 0.3 * 4'000'000 / 8) << codec;
    }
}

TEST(AdvancedOptions, ThreadsFollowThePreference)
{
    const JobPtr job = jobFor("H264");
    job->EncodeAdvancedObject.EncodeOption_ThreadType = 1;
    job->EncodeAdvancedObject.EncodeOption_ThreadSlides = "4 slices";
    const auto lineWith = [&](int cores) {
        Preferences preferences;
        preferences.PrefCoreSelecting = cores;
        return BuildCommandLine(*job, {preferences, testCapabilities(), {}}, {}).encode_FFmpegCommandLine;
    };

    EXPECT_THAT(lineWith(3), Holds("-thread_type slice -slices 4 -threads 2"));
    EXPECT_THAT(lineWith(0), Not(Holds("-thread")));
    job->EncodeVideoStreamsObjects->codec = "WMV2";
    EXPECT_THAT(lineWith(3), Not(Holds("-thread")));
}

} // namespace
} // namespace tovicut
