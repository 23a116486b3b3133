#include "base/numbers.h"
#include "catalog/bitrate_estimate.h"
#include "catalog/choices.h"
#include "catalog/h264_levels.h"
#include "commandline/state/output_frame.h"
#include "commandline/streams/format_fit.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

namespace tovicut {
namespace {

struct Codec {
    const char* name;
    const char* probed;
    const char* container = "MKV";
    const char* extension = ".mkv";
};

class EveryVideoCodec : public testing::TestWithParam<std::vector<Codec>> {};

TEST_P(EveryVideoCodec, ConvertsAClip)
{
    const JobPtr job = makeJob(makeClip("a.mov", {.seconds = 0.2, .rate = "15", .sounds = {}}), "MOV Container [.mov]");
    job->EncodeVideoStreamsObjects->PixelFormat = "Default";
    job->EncodeAdvancedObject.EncodeOption_Trellis = 0;
    for (const Codec& codec : GetParam()) {
        job->EncodeVideoStreamsObjects->codec = codec.name;
        job->EncodeContainer = codec.container;
        job->EncodeFileExtension = codec.extension;
        const Conversion result = convert(*job);
        EXPECT_EQ(result.probed().codecs(), codec.probed) << result.log;
    }
}

INSTANTIATE_TEST_SUITE_P(VideoOptions, EveryVideoCodec,
                         testing::Values(std::vector<Codec>{{"XVID", "mpeg4"},
                                                            {"DX50", "mpeg4"},
                                                            {"THEORA", "theora", "OGG", ".ogg"},
                                                            {"JPEG2000", "jpeg2000"},
                                                            {"QUICKTIME RLE", "qtrle", "MOV", ".mov"},
                                                            {"PRORES", "prores", "MOV", ".mov"}},
                                         std::vector<Codec>{{"VP8", "vp8"},
                                                            {"VP9", "vp9"},
                                                            {"SORENSON", "flv1", "FLV", ".flv"},
                                                            {"SCREEN VIDEO", "flashsv", "FLV", ".flv"},
                                                            {"SCREEN VIDEO 2", "flashsv2", "FLV", ".flv"},
                                                            {"GIF", "gif", "GIF", ".gif"}},
                                         std::vector<Codec>{{"AMV", "amv", "AVI", ".avi"},
                                                            {"H265", "hevc", "AVI", ".avi"},
                                                            {"H265", "hevc", "MP4", ".m4v"},
                                                            {"MPEG1VIDEO", "mpeg1video", "MPEG", ".mpg"}}));

TEST(VideoOptions, EstimatesTheBitrateOfAVariableRateRecordingFromItsAverageRate)
{
    const JobPtr job = makeJob(makeClip("recording.mp4", variableRate(2)));
    job->EncodeVideoStreamsObjects = VideoObject{.codec = "MPEG4", .resolution = "Original", .bitratePreset = 5};
    ASSERT_THAT(job->VideoStreams, Holds("30 tbr"));
    ASSERT_LT(leadingNumber(job->VideoFPS), 28);

    const double average = EstimateVideoBitrate(job->VideoResolution, job->VideoFPS, 5);
    EXPECT_NE(average, EstimateVideoBitrate(job->VideoResolution, "30", 5));
    EXPECT_EQ(valueOf(argumentsOf(*job), "-b:v"), kilobitText(average) + 'k');
}

TEST(VideoOptions, DerivesTheBitrateAndItsLimits)
{
    batchObject job = *makeJob(makeClip("a.mov"));
    job.VideoResolution = "1920X1080";
    job.VideoBitrate.clear();
    job.TotalBitRate = "1628 kb/s";
    job.AudioBitrate = "128 KB/S";
    job.PlayTime = "01:20:00.00";
    const auto rates = [&](const VideoObject& video) {
        job.EncodeVideoStreamsObjects = video;
        const QStringList arguments = argumentsOf(job);
        QStringList values;
        for (const char* option : {"-crf", "-b:v", "-minrate:v", "-maxrate:v", "-bufsize:v"})
            values << valueOf(arguments, option);
        return values.join('|');
    };

    // x264 ignores a maximum rate without a buffer.
    EXPECT_EQ(rates({.codec = "H264", .CRF = 18, .bufsize = "auto", .Maxrate = "3000"}), "18|||3000k|6000k");
    EXPECT_EQ(rates({.codec = "VP9", .bitrateManual = "2000", .CRF = 20, .Maxrate = "3000"}), "|2000k||3000k|4000k");
    EXPECT_EQ(rates({.codec = "MPEG4", .bitrateManual = "2000", .CBRMode = true}), "|2000k|2000k|2000k|2000k");
    // As people type them.
    EXPECT_EQ(rates({.codec = "MPEG4", .bitrateManual = "1.5M", .bufsize = "3M"}), "|1500k||3000k|3000k");
    EXPECT_EQ(rates({.codec = "MPEG4", .bitrateManual = "800k", .bufsize = "Auto"}), "|800k||1600k|1600k");
    EXPECT_EQ(rates({.codec = "MPEG4", .bitrateManual = "2000 kbit/s"}), "|2000k||4000k|4000k");
    for (const VideoObject& typed : {VideoObject{.codec = "MPEG4", .bitrateManual = "fast"},
                                     VideoObject{.codec = "MPEG4", .bitrateManual = "1.5G"},
                                     VideoObject{.codec = "H264", .CRF = 20, .bufsize = "big"}}) {
        job.EncodeVideoStreamsObjects = typed;
        const RunPlan plan = planOf(job);
        ASSERT_TRUE(plan.refusal) << typed.bitrateManual;
        EXPECT_THAT(plan.refusal->text, Holds("is not a number of kbit/s"));
    }
    EXPECT_EQ(rates({.codec = "MPEG4", .bitratePreset = 1}), "|1500k||3000k|3000k");
    EXPECT_EQ(rates({.codec = "MPEG4", .resolution = "Original", .bitratePreset = 5}), "|18144k||36288k|36288k");
    EXPECT_EQ(rates({.codec = "MPEG4"}), "||||");
    EXPECT_EQ(rates({.codec = "DNxHD", .bitrateManual = "36000"}), "|36000k|||");
    EXPECT_EQ(rates({.codec = "Prores", .bitrateManual = "2000"}), "||||");

    job.EncodeGeneralObject.EncodeOption_TargetFileSize = "750";
    job.EncodeAudioStreamsObjects.at(0).bitrate = "128kbit/s"; // What is written shares the size, not the source's
    EXPECT_EQ(rates({.codec = "MPEG4", .bitratePreset = 1}), "|1152k||2304k|2304k");
    job.EncodeTrimming = true; // The size goes to the 40 minutes that are written.
    job.EncodeTrimmingStart = "00:10:00";
    job.EncodeTrimmingStop = "00:50:00";
    EXPECT_EQ(rates({.codec = "MPEG4", .bitratePreset = 1}), "|2432k||4864k|4864k");
    job.EncodeTrimming = false;
    job.PlayTime = "N/A";
    EXPECT_EQ(rates({.codec = "MPEG4", .bitratePreset = 1}), "|1500k||3000k|3000k");
}

TEST(VideoOptions, ADiscSizeOverAShortClipIsRefusedAndALargeRateThatFitsConverts)
{
    // A Blu-ray's size over a fraction of a second asks for more than ffmpeg's buffer holds: cut to that, the size
    // asked could not be reached, so the job is refused with the reason. A size just within it is written as asked.
    const QString source = makeClip("a.mov", {.seconds = 0.4});
    for (const char* preset : {"H264 Main Profile [.mp4]", "MPEG Container [.mpg]", "WEBM Container [.webm]"}) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeGeneralObject.EncodeOption_TargetFileSize = "25000";
        job->EncodeVideoStreamsObjects->CRF = -1;
        const RunPlan refused = planOf(*job);
        ASSERT_TRUE(refused.refusal) << preset;
        EXPECT_THAT(refused.refusal->text, Holds("more than the 2000000 kbit/s")) << preset;

        job->EncodeGeneralObject.EncodeOption_TargetFileSize = "80";
        const QString rate = valueOf(argumentsOf(*job), "-b:v");
        EXPECT_GT(leadingNumber(rate), 1'000'000) << preset;
        EXPECT_LE(leadingNumber(rate), 2'000'000) << preset;
        EXPECT_TRUE(decodesCleanly(converted(*job))) << preset;
    }
}

TEST(VideoOptions, WritesOnlySizesAndRatiosThatExist)
{
    batchObject job = *makeJob(makeClip("a.mov"));
    const auto shape = [&](const VideoObject& video) {
        job.EncodeVideoStreamsObjects = video;
        const QStringList arguments = argumentsOf(job);
        return valueOf(arguments, "-s") + '|' + valueOf(arguments, "-aspect");
    };

    EXPECT_EQ(shape({}), "64x48|64:48");
    // The ratio is the written size's, whose pixels are square.
    EXPECT_EQ(shape({.resolutionX = "33", .resolutionY = "20"}), "34x20|34:20");
    EXPECT_EQ(shape({.resolutionX = "640", .resolutionY = "360", .aspectratio = 1, .DoNotScaleUpResolution = true}),
              "64x48|4:3");
    // The status line tells the size alone, and its tool tip why.
    EXPECT_TRUE(planOf(job).StatusVideoText.endsWith("  25fps  64x48")) << planOf(job).StatusVideoText;
    EXPECT_EQ(planOf(job).StatusVideoNotes, QStringList{"Not scaled up to 640 wide."});
    // A smaller size of the picture's own shape takes it whole, so the box has nothing to add to the line.
    EXPECT_EQ(shape({.resolutionX = "32", .resolutionY = "24", .DoNotScaleUpResolution = true}), "32x24|32:24");
    EXPECT_EQ(shape({.resolutionX = "640"}), "|");
    EXPECT_EQ(shape({.aspectratio = 12}), "64x48|");

    job.VideoResolution = "48X64"; // As for a rotated picture
    EXPECT_EQ(shape({.codec = "PassThru"}), "|64:48");
}

TEST(VideoOptions, APortraitClipStaysUpright)
{
    const QString portrait = scratchPath("portrait.mp4");
    const QStringList input{"-i", makeClip("a.mp4"), "-c", "copy"};
    runFFmpeg(testFFmpegMajorVersion() >= 6 ? QStringList{"-display_rotation", "90"} + input + QStringList{portrait}
                                            : input + QStringList{"-metadata:s:v", "rotate=90", portrait});

    const ProbedFields video = ffprobe(converted(*makeJob(portrait))).video.at(0);

    EXPECT_EQ(video["width"] + 'x' + video["height"], "48x64");
    EXPECT_EQ(video["display_aspect_ratio"], "3:4");
}

TEST(VideoOptions, GivesMpeg2AnExactNtscRateAndTheChosenRatio)
{
    const JobPtr job = makeJob(makeClip("a.mov"), "MOV Container [.mov]");
    job->EncodeVideoStreamsObjects = {
        .codec = "MPEG2VIDEO", .aspectratio = 5, .fps = "29.97fps NTSC", .ForceFrameRate = true};

    const ProbedFields video = ffprobe(converted(*job)).video.at(0);
    EXPECT_EQ(video["r_frame_rate"], "30000/1001");
    const QString ratio = video["display_aspect_ratio"];
    EXPECT_NEAR(ratio.section(':', 0, 0).toDouble() / ratio.section(':', 1).toDouble(), 1.37, 0.01);
}

TEST(VideoOptions, OriginalKeepsTheSourcesRateAndTheMenusRatesAreExact)
{
    const QString ntsc = makeClip("ntsc.mov", {.rate = "30000/1001", .sounds = {}});
    const QString dropped = makeClip("dropped.mp4", {.seconds = 1, .rate = "30", .sounds = {}, .droppedFrames = true});
    const QString pal = makeClip("pal.mov", {.sounds = {}});
    const struct {
        const QString& source;
        const char* preset;
        const char* fps;
        const char* written; ///< What follows "-r"
        const char* rate;    ///< ffprobe's, of the output
    } cases[] = {
        {ntsc, "H264 Main Profile [.mp4]", "Original", "", "30000/1001"},
        {dropped, "H264 Main Profile [.mp4]", "Original", "", "30/1"},
        {dropped, "Matroska Container [.mkv]", "Original", "", "30/1"},
        {dropped, "MPEG Container [.mpg]", "Original", "30", "30/1"},
        {pal, "H264 Main Profile [.mp4]", "29.97fps NTSC", "30000/1001", "30000/1001"},
        {pal, "H264 Main Profile [.mp4]", "23.976fps NTSC", "24000/1001", "24000/1001"},
        {pal, "H264 Main Profile [.mp4]", "59.94fps", "60000/1001", "60000/1001"},
    };
    for (const auto& [source, preset, fps, written, rate] : cases) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeVideoStreamsObjects->fps = fps;
        SCOPED_TRACE(QString("%1 %2 %3").arg(QFileInfo(source).fileName(), preset, fps).toStdString());
        EXPECT_EQ(valueOf(argumentsOf(*job), "-r"), written);
        EXPECT_EQ(ffprobe(converted(*job)).video.at(0)["r_frame_rate"], rate);
    }

    // A forced rate needs a number, which is the recording's own.
    const JobPtr job = makeJob(ntsc);
    job->EncodeVideoStreamsObjects->ForceFrameRate = true;
    EXPECT_EQ(valueOf(argumentsOf(*job), "-r"), "30000/1001");
}

TEST(VideoOptions, TakesEverySyncMethodAndTheMenusOddPixelFormats)
{
    const JobPtr job = makeJob(makeClip("a.mov"), "Matroska Container [.mkv]");
    job->EncodeVideoStreamsObjects = {.codec = "FFV1", .PixelFormat = "YUV440p ", .fps = "12fps", .VSync = 1};
    EXPECT_EQ(ffprobe(converted(*job)).video.at(0)["pix_fmt"], "yuv440p");

    job->EncodeVideoStreamsObjects = {.codec = "FFV1", .PixelFormat = "YUV4444p10le", .fps = "12fps", .VSync = 3};
    EXPECT_EQ(ffprobe(converted(*job)).video.at(0)["pix_fmt"], "yuva444p10le");
}

TEST(VideoOptions, WhatFfmpegDecidesFromSeveralValuesConverts)
{
    // A picture with an alpha plane: libvpx refuses its alternate reference frames.
    const JobPtr vp8 = makeJob(makeClip("a.mov"), "WEBM Container [.webm]");
    vp8->EncodeVideoStreamsObjects->PixelFormat = "YUVA420p";
    EXPECT_EQ(valueOf(argumentsOf(*vp8), "-auto-alt-ref"), "0");
    EXPECT_EQ(ffprobe(converted(*vp8)).codecs(), "vp8 vorbis");

    // Ten bits at 1080p25, where the 8 bits' 120 Mbit/s is no profile.
    const JobPtr dnxhd = makeJob(makeClip("b.mov"), "AVID DNxHD [.mov]");
    choosePixelFormat(*dnxhd, "YUV422p10le");
    EXPECT_EQ(ffprobe(converted(*dnxhd)).video.at(0)["pix_fmt"], "yuv422p10le");
    dnxhd->EncodeVideoStreamsObjects->bitrateManual = "120000";
    ASSERT_TRUE(planOf(*dnxhd).refusal);
    EXPECT_EQ(planOf(*dnxhd).refusal->explanation, "Choose 185000 kbit/s as its bitrate.");
    // At "Default" a ten-bit source stays ten bits, and the bitrate is one of theirs.
    const JobPtr deep = makeJob(makeClip("deep.mov", {.options = {"-pix_fmt", "yuv420p10le"}}), "AVID DNxHD [.mov]");
    choosePixelFormat(*deep, Stored::Default);
    EXPECT_EQ(deep->EncodeVideoStreamsObjects->bitrateManual, "185000");
    EXPECT_EQ(ffprobe(converted(*deep)).video.at(0)["pix_fmt"], "yuv422p10le");
    // ffmpeg lists 4:4:4 for DNxHD, but writes it in the DNxHR profiles alone.
    choosePixelFormat(*dnxhd, "YUV444p10le");
    ASSERT_TRUE(planOf(*dnxhd).refusal);
    EXPECT_EQ(planOf(*dnxhd).refusal->text, "DNxHD writes no yuv444p10le pictures.");

    // GXF holds the pictures of PAL and NTSC alone, each at its own rate, which follows from the size: a source
    // becomes the one of its own rate, so that no frames are dropped. Its clips fill a packet of its sound.
    for (const auto& [rate, size, written] :
         {std::tuple{"30000/1001", "720x480", "30000/1001"}, {"25", "720x576", "25/1"}}) {
        const JobPtr gxf =
            makeJob(makeClip("c.mov", {.seconds = 0.64, .size = "128x72", .rate = rate}), "GXF Container [.gxf]");
        chooseSize(*gxf, Stored::Original);
        EXPECT_THAT(planOf(*gxf).StatusVideoNotes.join(' '), Holds(QString("128x72 becomes %1: GXF holds ").arg(size)));
        const ProbedFile probed = ffprobe(converted(*gxf));
        EXPECT_EQ(probed.size(), size);
        EXPECT_EQ(probed.video.at(0)["r_frame_rate"], written);
    }
    const JobPtr gxf = makeJob(makeClip("c.mov", {.seconds = 0.64, .size = "128x72"}), "GXF Container [.gxf]");
    chooseSize(*gxf, Stored::Original);
    gxf->EncodeFilterObjects = {{.filterType = "Scale", .ScaleWidth = 320, .ScaleHeight = 240}};
    ASSERT_TRUE(planOf(*gxf).refusal);
    EXPECT_EQ(planOf(*gxf).refusal->explanation, "Scale to one of these sizes, or remove the Scale filter.");
}

TEST(VideoOptions, TheBoxComparesWidthsAloneUnlessTheSizeWouldBreakTheLevel)
{
    const JobPtr job = makeJob(makeClip("hd.mov", {.seconds = 0.08, .size = "1920x1080", .sounds = {}}));
    VideoObject& video = *job->EncodeVideoStreamsObjects;
    video.resolution = Stored::Custom;
    video.DoNotScaleUpResolution = true;
    const auto sizeAndChain = [&](const char* width, const char* height) {
        video.resolutionX = width;
        video.resolutionY = height;
        const QStringList arguments = argumentsOf(*job);
        return valueOf(arguments, "-s") + '|' + valueOf(arguments, "-vf");
    };
    // A width above the source's keeps the source's size; a taller picture keeps the height that was typed.
    EXPECT_EQ(sizeAndChain("3840", "2160"), "1920x1080|");
    EXPECT_EQ(sizeAndChain("1280", "2000"), "1280x2000|");
    EXPECT_EQ(ffprobe(converted(*job)).size(), "1280x2000");
    // 1280x2000 is more than level 3.1 holds, and so is any picture fitted into it with bars: as the picture may be
    // smaller than typed, it becomes the largest of its shape that the level holds.
    job->EncodeAdvancedObject.EncodeOption_264Level = "3.1";
    EXPECT_EQ(sizeAndChain("1280", "2000"), "|scale=768:1200");
    EXPECT_EQ(sizeAndChain("1280", "720"), "1280x720|");
    EXPECT_EQ(planOf(*job).chosenSizeUnused, "");
    // At level 4 a field-rate deinterlacer doubles the rate, which 1920x1080 breaks at any height near it.
    job->EncodeAdvancedObject.EncodeOption_264Level = "4";
    job->EncodeFilterObjects = {{.filterType = "Yadif", .YadifMode = 1}};
    EXPECT_EQ(sizeAndChain("1920", "1080"), "|yadif=mode=1:parity=-1:deint=0,scale=1480:832");
    EXPECT_THAT(planOf(*job).StatusVideoText, Holds("50fps  1480x832"));

    // A phone's picture upright is wider than it is tall no more: kept down to its own width it would break the
    // level, and the size that was typed holds it, so the picture goes into it whole, with bars.
    const JobPtr phone = makeJob(makeClip("phone.mov", {.seconds = 0.08, .size = "1080x1920", .sounds = {}}));
    phone->EncodeVideoStreamsObjects->resolution = Stored::Custom;
    phone->EncodeVideoStreamsObjects->DoNotScaleUpResolution = true;
    phone->EncodeVideoStreamsObjects->resolutionX = "1280";
    phone->EncodeVideoStreamsObjects->resolutionY = "720";
    phone->EncodeAdvancedObject.EncodeOption_264Level = "3.1";
    const QStringList arguments = argumentsOf(*phone);
    EXPECT_EQ(valueOf(arguments, "-s") + '|' + valueOf(arguments, "-vf"),
              "|scale=406:720,setsar=1/1,pad=1280:720:(ow-iw)/2:(oh-ih)/2");
    EXPECT_EQ(ffprobe(converted(*phone)).size(), "1280x720");
}

TEST(VideoOptions, APictureThatBreaksItsLevelIsFittedWhereItMayBeSmallerAndElseTheLevelIsLeftToX264)
{
    struct Case {
        const char* size;
        const char* rate;
        const char* preset;
        const char* level; ///< Empty for the preset's own
        bool doNotScaleUp;
        bool doublesRate;
        const char* written; ///< The size of the file
        const char* levelOption;
    };
    const Case cases[] = {
        {"1920x1080", "25", "H264 Main Profile [.mp4]", "3.1", false, false, "1920x1080", ""},
        {"1920x1080", "25", "H264 Main Profile [.mp4]", "3.0", true, false, "854x480", "30"},
        {"1920x1080", "25", "H264 Main Profile [.mp4]", "3.1", true, false, "1280x720", "31"},
        {"1920x1080", "25", "H264 Main Profile [.mp4]", "4.0", false, true, "1920x1080", ""},
        {"1920x1080", "25", "H264 Main Profile [.mp4]", "4.1", false, false, "1920x1080", "41"},
        {"1280x720", "50", "iPhone4 [.mp4]", "", true, false, "974x548", "31"},
    };
    for (const Case& each : cases) {
        const JobPtr job = makeJob(makeClip(QString("%1p%2.mov").arg(each.size, each.rate),
                                            {.seconds = 0.08, .size = each.size, .rate = each.rate, .sounds = {}}),
                                   each.preset);
        if (*each.level != 0)
            job->EncodeAdvancedObject.EncodeOption_264Level = each.level;
        VideoObject& video = *job->EncodeVideoStreamsObjects;
        video.DoNotScaleUpResolution = each.doNotScaleUp;
        if (each.doublesRate)
            job->EncodeFilterObjects = {{.filterType = "Yadif", .YadifMode = 1}};
        const QString asked = job->EncodeAdvancedObject.EncodeOption_264Level;
        const RunPlan plan = planOf(*job);
        const QString case_ = QString("%1 at %2 fps, level %3").arg(each.size, each.rate, asked);
        EXPECT_EQ(valueOf(argumentsOf(*job), "-level"), each.levelOption) << case_;
        const QString notes = plan.StatusVideoNotes.join(' ');
        if (*each.levelOption == 0) {
            EXPECT_THAT(notes, Holds(QString("Level %1 holds no").arg(asked))) << case_;
        } else if (QString(each.written) != each.size) {
            EXPECT_THAT(notes, Holds(QString("becomes %1: level %2 holds no larger picture").arg(each.written, asked)))
                << case_;
        }

        const ProbedFile written = ffprobe(converted(*job));
        ASSERT_EQ(written.video.size(), 1) << case_;
        EXPECT_EQ(written.size(), each.written) << case_;
        const int level = written.video[0]["level"].toInt();
        const double rate = (each.doublesRate ? 2 : 1) * leadingNumber(each.rate);
        EXPECT_TRUE(
            catalog::h264LevelHolds(QString("%1.%2").arg(level / 10).arg(level % 10), sizeOf(each.written), rate))
            << case_ << ": the header says level " << level;
    }
}

/// The refusal of a job at a typed size, with its explanation; empty where there is none.
QString refusalAtSize(batchObject& job, const char* width, const char* height)
{
    VideoObject& video = *job.EncodeVideoStreamsObjects;
    video.resolution = Stored::Custom;
    video.resolutionX = width;
    video.resolutionY = height;
    const RunPlan plan = planOf(job);
    return plan.refusal ? plan.refusal->text + ' ' + plan.refusal->explanation : QString();
}

TEST(VideoOptions, ASizeIsRefusedOnlyBeyondWhatItsEncoderAndFfmpegTake)
{
    // Beyond 8K, as long as x264 takes each side.
    const JobPtr job = makeJob(makeClip("a.mov", {.seconds = 0.08, .sounds = {}}));
    for (const auto& [width, height] : {std::pair{"9000", "4000"}, {"16000", "240"}}) {
        EXPECT_EQ(refusalAtSize(*job, width, height), "");
        EXPECT_EQ(ffprobe(converted(*job)).size(), QString("%1x%2").arg(width, height));
    }
    EXPECT_EQ(
        refusalAtSize(*job, "16400", "240"),
        "A picture of 16400x240 is larger than H264 takes. Choose a smaller size: H264 takes pictures up to 16384 "
        "pixels wide and 16384 high.");
    EXPECT_EQ(refusalAtSize(*job, "240", "16400"),
              refusalAtSize(*job, "16400", "240").replace("16400x240", "240x16400"));

    // Each side is what the encoder takes, and ffmpeg makes no picture whose sides span 2^28 pixels with a border.
    const JobPtr lossless = makeJob(makeClip("a.mov", {.seconds = 0.08, .sounds = {}}), "MOV Container [.mov]");
    chooseVideoCodec(*lossless, "FFV1");
    EXPECT_EQ(refusalAtSize(*lossless, "16400", "240"), "");
    EXPECT_EQ(ffprobe(converted(*lossless)).size(), "16400x240");
    EXPECT_EQ(refusalAtSize(*lossless, "16384", "16384"),
              "A picture of 16384x16384 is larger than FFmpeg makes. Choose a smaller size: FFmpeg makes no picture "
              "whose sides, each with 128 pixels more, span 2^28 pixels or more.");
}

TEST(VideoOptions, RawVideoInMovTakesAPixelFormatThatMovStores)
{
    // ffmpeg writes a planar picture into a MOV without a complaint, and it reads back as another format or not at all.
    // "Default" becomes the nearest one that MOV stores: of the same colours, and with the source's alpha.
    for (const auto& [source, written] : {std::pair{"yuv420p", "uyvy422"}, {"yuva420p", "argb"}, {"bgr0", "rgb24"}}) {
        const QString clip = makeClip(QString("%1.mkv").arg(source), {.options = {"-c:v", "ffv1", "-pix_fmt", source}});
        const JobPtr job = makeJob(clip, "MOV Container [.mov]");
        chooseVideoCodec(*job, "RAWVIDEO");
        choosePixelFormat(*job, Stored::Default);
        EXPECT_THAT(planOf(*job).StatusVideoNotes.join(' '),
                    Holds(QString("%1 becomes %2: MOV holds RAWVIDEO pictures as ").arg(source, written)));
        const QString output = converted(*job);
        EXPECT_EQ(ffprobe(output).video.at(0)["pix_fmt"], written);
        EXPECT_TRUE(decodesCleanly(output));
    }
    const JobPtr job = makeJob(makeClip("a.mov"), "MOV Container [.mov]");
    chooseVideoCodec(*job, "RAWVIDEO");
    choosePixelFormat(*job, "YUV422p");
    ASSERT_TRUE(planOf(*job).refusal);
    EXPECT_EQ(planOf(*job).refusal->text,
              "MOV holds RAWVIDEO pictures as rgb24, bgr24, uyvy422, argb, rgba, abgr or bgra only.");
    EXPECT_EQ(planOf(*job).refusal->explanation, "Choose another pixel format, or Default, which adapts.");
}

TEST(VideoOptions, ATypedSizeOfPartStepsIsRefused)
{
    // RV10 takes sizes in steps of 16 pixels; a source's own size adapts, as the recordings show.
    const JobPtr job = makeJob(makeClip("a.mov"), "RealMedia [.rm]");
    chooseVideoCodec(*job, "RV10");
    job->EncodeVideoStreamsObjects->resolution = Stored::Custom;
    job->EncodeVideoStreamsObjects->resolutionX = "136";
    job->EncodeVideoStreamsObjects->resolutionY = "80";
    ASSERT_TRUE(planOf(*job).refusal);
    EXPECT_EQ(planOf(*job).refusal->text, "RV10 takes sizes in steps of 16 pixels only.");
    job->EncodeVideoStreamsObjects->resolutionX = "144";
    EXPECT_FALSE(planOf(*job).refusal);
}

TEST(VideoOptions, ARateThatTheVideoSyncRulesOutIsDroppedWithAWord)
{
    const JobPtr job = makeJob(makeClip("a.mov", {.rate = "25"}));
    job->EncodeVideoStreamsObjects->fps = "15fps";
    job->EncodeVideoStreamsObjects->VSync = 1;
    const RunPlan plan = planOf(*job);
    EXPECT_THAT(plan.StatusVideoText, Holds("  15FPS  64x48"));
    EXPECT_EQ(plan.StatusVideoNotes,
              QStringList{"The frame rate is dropped: Video Sync Each Frame keeps the source's timing."});
    EXPECT_EQ(valueOf(argumentsOf(*job), "-r"), "");
    EXPECT_EQ(ffprobe(converted(*job)).video.at(0)["r_frame_rate"], "25/1");
}

TEST(VideoOptions, EndsNearATargetSizeAlsoWhenTrimmed)
{
    const JobPtr job = makeJob(
        makeClip("a.mov", {.seconds = 4, .size = "160x120", .picture = "testsrc2,noise=alls=60:allf=t", .sounds = {}}));
    job->EncodeVideoStreamsObjects->CRF = -1;
    job->EncodeGeneralObject.EncodeOption_TargetFileSize = "0.2";
    job->EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
    EXPECT_NEAR(QFileInfo(converted(*job)).size(), 210'000, 40'000);

    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:03";
    EXPECT_NEAR(QFileInfo(converted(*job)).size(), 210'000, 40'000);
}

TEST(VideoOptions, ATargetSizeLeavesTheWrittenSoundItsShare)
{
    // A camera's 5.1 PCM takes 4,608 kbit/s, of which only the AAC's 128 reach the file.
    const JobPtr job =
        makeJob(makeClip("camera.mov", {.seconds = 4,
                                        .size = "640x360",
                                        .picture = "testsrc2,noise=alls=40:allf=t",
                                        .sounds = {"anoisesrc=r=48000,pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0"},
                                        .options = {"-c:a", "pcm_s16le"}}));
    job->EncodeVideoStreamsObjects->CRF = -1;
    job->EncodeAudioStreamsObjects.at(0).bitrate = "128kbit/s";
    job->EncodeGeneralObject.EncodeOption_TargetFileSize = "3";
    job->EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
    EXPECT_EQ(valueOf(argumentsOf(*job), "-b:v"), "6016k");
    EXPECT_NEAR(QFileInfo(converted(*job)).size(), 3 * 1024 * 1024, 400'000);

    // A size of 0 is none, as the page's menu takes it.
    job->EncodeGeneralObject.EncodeOption_TargetFileSize = "0";
    EXPECT_FALSE(planOf(*job).refusal);
    EXPECT_NE(valueOf(argumentsOf(*job), "-b:v"), "6016k");
    for (const char* size : {"-1", "0.001", "MB"}) {
        job->EncodeGeneralObject.EncodeOption_TargetFileSize = size;
        const RunPlan plan = planOf(*job);
        ASSERT_TRUE(plan.refusal) << size;
        EXPECT_THAT(plan.refusal->text, Holds(size == QString("0.001") ? "cannot hold 4 s" : "no size in megabytes"));
    }
}

TEST(VideoOptions, PassThruLeavesThePacketsUnchanged)
{
    const JobPtr job = makeJob(makeClip("a.mov"));
    job->EncodeVideoStreamsObjects->codec = "PassThru";
    const auto digest = [](const QString& file) {
        return runFFmpeg({"-i", file, "-an", "-c", "copy", "-f", "md5", "-"});
    };

    EXPECT_EQ(digest(converted(*job)), digest(job->sourcePath));
}

// Each copy of a picture is a test of its own, so that they run side by side.
struct PictureCopy {
    const char* name;
    const char* source; ///< Its kind of file tells ffmpeg how to read it
    const char* codec;
    const char* preset;
    const char* refusal; ///< Empty where it converts
    QStringList encoding = {};
    double seconds = 0.5;
};

const PictureCopy pictureCopies[] = {
    {"Theora into MP4", "theora.ogv", "libtheora", "MP4 Container [.mp4]",
     "MP4 files cannot hold the source's THEORA video."},
    // The file is written, but reads back as data or as another codec, without the source's pictures.
    {"H.264 of MP4 into MPEG-PS", "h264.mp4", "libx264", "MPEG PS Container [.ps]",
     "MPEG PS files cannot hold the source's H264 video."},
    {"MJPEG into GIF", "mjpeg.avi", "mjpeg", "Animated GIF [.gif]", "GIF files cannot hold the source's MJPEG video."},
    // A raw stream carries no times, which a transport stream needs.
    {"raw H.264 into MPEG TS", "raw.h264", "libx264", "MPEG TS Container [.ts]",
     "MPEG TS files cannot hold the source's H264 video."},
    // Nor its B-frames, whose pictures MP4 would show out of order.
    {"raw H.264 into MP4", "raw.h264", "libx264", "MP4 Container [.mp4]",
     "MP4 files cannot hold the source's H264 video."},
    // Nor does it in a program stream, which needs them, so that nothing can seek in it or tell its length.
    {"raw H.264 into MPEG-PS", "raw.h264", "libx264", "MPEG PS Container [.ps]",
     "MPEG PS files cannot hold the source's H264 video."},
    // Matroska needs every packet's time: it stops half-way at the first one that has none.
    {"raw HEVC into Matroska",
     "raw.hevc",
     "libx265",
     "Matroska Container [.mkv]",
     "MKV files cannot hold the source's HEVC video.",
     {"-x265-params", "log-level=error"}},
    {"H.264 of AVI into Matroska", "h264.avi", "libx264", "Matroska Container [.mkv]",
     "MKV files cannot hold the source's H264 video."},
    // Without B-frames, AVI's reader shows each packet at the time at which it is decoded, which these need.
    {"H.264 without B-frames of AVI into Matroska",
     "in-order.avi",
     "libx264",
     "Matroska Container [.mkv]",
     "",
     {"-bf", "0"}},
    {"H.264 without B-frames of AVI into MP4", "in-order.avi", "libx264", "MP4 Container [.mp4]", "", {"-bf", "0"}},
    {"H.264 without B-frames of AVI into MPEG TS",
     "in-order.avi",
     "libx264",
     "MPEG TS Container [.ts]",
     "",
     {"-bf", "0"}},
    {"H.264 without B-frames of AVI into FLV", "in-order.avi", "libx264", "FLV Container [.flv]", "", {"-bf", "0"}},
    // MOV stores a few packed formats of raw pictures alone, and writes planar YUV so that nothing reads it.
    {"planar raw pictures of AVI into MOV",
     "raw.avi",
     "rawvideo",
     "MOV Container [.mov]",
     "MOV files cannot hold the source's raw YUV420P pictures.",
     {"-pix_fmt", "yuv420p"}},
    // A program stream leaves some of its B-frames without times, which are read with the times that they imply.
    {"MPEG-2 with B-frames of a VOB into Matroska",
     "bframes.vob",
     "mpeg2video",
     "Matroska Container [.mkv]",
     "",
     {"-bf", "2"},
     1},
    {"Theora into Matroska", "theora.ogv", "libtheora", "Matroska Container [.mkv]", ""},
    {"MPEG-1 of an MPEG file into Matroska", "mpeg1.mpg", "mpeg1video", "Matroska Container [.mkv]", ""},
    {"MPEG-1 of an MPEG file into MOV", "mpeg1.mpg", "mpeg1video", "MOV Container [.mov]", ""},
    // AVI holds H.264 with its setup in each packet, which Matroska keeps apart.
    {"H.264 of Matroska into AVI", "h264.mkv", "libx264", "AVI Container [.avi]", ""},
    {"H.264 of MP4 into MPEG TS", "h264.mp4", "libx264", "MPEG TS Container [.ts]", ""},
    // FLV keeps the setup of H.264 apart from its packets as MP4 does, and Matroska that of MPEG-4: a transport
    // stream's muxer puts it back into the packets of H.264 alone, a program stream's into none.
    {"H.264 of FLV into MPEG TS", "h264.flv", "libx264", "MPEG TS Container [.ts]", ""},
    {"H.264 of FLV into MPEG-PS", "h264.flv", "libx264", "MPEG PS Container [.ps]",
     "MPEG PS files cannot hold the source's H264 video."},
    {"MPEG-4 of Matroska into MPEG TS", "mpeg4.mkv", "mpeg4", "MPEG TS Container [.ts]",
     "MPEG TS files cannot hold the source's MPEG4 video."},
    // ASF holds a copy of MPEG-2 at 30 fps, B-frames and all.
    {"MPEG-2 of a VOB into ASF", "mpeg2.vob", "mpeg2video", "ASF Container [.asf]", "", {"-bf", "2"}, 2},
    // H.265 in a program stream, as the program writes it there: another program stream holds a copy, but
    // Matroska stops at the first of the pictures that it leaves without times, which the refusal names.
    {"H.265 of an MPEG-PS into MPEG-PS",
     "hevc.vob",
     "libx265",
     "MPEG PS Container [.ps]",
     "",
     {"-g", "15", "-x265-params", "log-level=error:no-open-gop=1"},
     2},
    {"H.265 of an MPEG-PS into Matroska",
     "hevc.vob",
     "libx265",
     "Matroska Container [.mkv]",
     "The source leaves some of its pictures without a time at which they are shown, where their decoding time is "
     "another picture's, and FFmpeg would stop at the first of them in a copy into MKV files.",
     {"-g", "15", "-x265-params", "log-level=error:no-open-gop=1"},
     2},
    // Of large pictures each has a time of its own, which the probe finds of the whole file, and a copy keeps.
    {"H.265 of large pictures of an MPEG-PS into Matroska",
     "large.vob",
     "libx265",
     "Matroska Container [.mkv]",
     "",
     {"-crf", "2", "-g", "15", "-x265-params", "log-level=error:no-open-gop=1"},
     2},
    {"H.265 of large pictures of an MPEG-PS into MP4",
     "large.vob",
     "libx265",
     "MP4 Container [.mp4]",
     "",
     {"-crf", "2", "-g", "15", "-x265-params", "log-level=error:no-open-gop=1"},
     2},
    // A program stream stamps a pack with the time of the first picture that begins in it. Pictures smaller than
    // its pack, as a broadcast's small ones are, share one and are read back with times of each other's; of larger
    // ones, as the program writes them at a usual size, no two begin in one pack.
    {"H.265 of small pictures of an MPEG TS into MPEG-PS",
     "hevc.ts",
     "libx265",
     "MPEG PS Container [.ps]",
     "MPEG PS files cannot hold the source's HEVC video.",
     {"-x265-params", "log-level=error"},
     2},
    {"H.265 of large pictures of an MPEG TS into MPEG-PS",
     "large.ts",
     "libx265",
     "MPEG PS Container [.ps]",
     "",
     {"-crf", "0", "-x265-params", "log-level=error"},
     2},
    {"H.265 without B-frames of large pictures of AVI into MPEG-PS",
     "large.avi",
     "libx265",
     "MPEG PS Container [.ps]",
     "",
     {"-crf", "0", "-x265-params", "bframes=0:log-level=error", "-vtag", "HEVC"},
     2},
    // GXF holds DV of PAL's size and rate, as it writes it itself.
    {"DV of a GXF into GXF",
     "dv.gxf",
     "dvvideo",
     "GXF Container [.gxf]",
     "",
     {"-s", "720x576", "-r", "25", "-pix_fmt", "yuv420p"},
     0.4},
};

/// "H.264 of MP4 into MPEG-PS" as "H264OfMP4IntoMPEGPS".
std::string testNameOf(const char* name)
{
    std::string test;
    bool startsWord = true;
    for (const char* at = name; *at != 0; ++at) {
        const char character = *at;
        if (std::isalnum(static_cast<unsigned char>(character)) == 0) {
            startsWord = character == ' ' || character == '-';
            continue;
        }
        test += startsWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(character))) : character;
        startsWord = false;
    }
    return test;
}

class PictureCopyConversion : public testing::TestWithParam<PictureCopy> {};

TEST_P(PictureCopyConversion, IsRefusedBeforeTheRunWhereItWouldFailOrNotPlayAndElsePlaysWhole)
{
    const auto& [name, source, codec, preset, refusal, encoding, seconds] = GetParam();
    const QString clip = makeClip(source, {.seconds = seconds,
                                           .size = "320x240",
                                           .rate = "30",
                                           .sounds = {},
                                           .options = QStringList{"-c:v", codec} + encoding});
    const JobPtr job = makeJob(clip, preset);
    job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    const Conversion conversion = convert(*job);
    if (!isDoneAsTabled(conversion, refusal))
        return;
    // As long as the source, and played as it plays: as many pictures, as many of them different, with no more words
    // of the decoder. A copy holds the pictures as they were, and what the source leaves to guess, as a program
    // stream's untimed pictures, is guessed alike of both; GXF's reader ends each file with a word of its own.
    EXPECT_NEAR(packetSeconds(conversion.output, "video"), packetSeconds(clip, "video"), 1.0 / 30 + 0.001);
    const ReadBack played = readBack(conversion.output);
    const ReadBack original = readBack(clip);
    ASSERT_EQ(played.ofKind("video").size(), 1U);
    ASSERT_EQ(original.ofKind("video").size(), 1U);
    const ReadStream& copy = *played.ofKind("video").front();
    const ReadStream& picture = *original.ofKind("video").front();
    EXPECT_EQ(copy.frames, picture.frames);
    EXPECT_EQ(copy.distinct, picture.distinct);
    EXPECT_LE(copy.errors, picture.errors);
}

INSTANTIATE_TEST_SUITE_P(VideoOptions, PictureCopyConversion, testing::ValuesIn(pictureCopies),
                         [](const auto& info) { return testNameOf(info.param.name); });

// What the probe read of a program stream's H.265, as the encoder's threads happen to write it: the MP4 family shows a
// picture without a time at its decoding time, which goes wrong where that is another's, and an edit hides one decoded
// before the first is shown, as the plain copy does; Matroska stops at any such picture, which the program gives a time
// only where each keeps its own.
TEST(VideoOptions, ACopyOfAProgramStreamsH265IsRefusedWhereThePictureTimesTellItWouldGoWrong)
{
    const struct {
        const char* muxer;
        bool timesOwn;
        bool timesLost;
        bool timesTaken;
        bool refused;
    } cases[] = {
        {"mp4", false, false, false, false},     {"mov", false, false, false, false},
        {"mp4", false, true, true, true},        {"mov", false, true, true, true},
        {"mp4", false, true, false, false},      {"mp4", true, false, false, false},
        {"matroska", false, false, false, true}, {"matroska", false, true, false, true},
        {"matroska", true, false, false, false},
    };
    for (const auto& [muxer, timesOwn, timesLost, timesTaken, refused] : cases) {
        SCOPED_TRACE(testing::Message() << muxer << " own " << timesOwn << " lost " << timesLost << " taken "
                                        << timesTaken);
        batchObject source;
        source.InputFormat = "mpeg";
        source.PictureTimesOwn = timesOwn;
        source.PictureTimesLost = timesLost;
        source.PictureTimesTaken = timesTaken;
        for (const int version : {5, 7})
            EXPECT_EQ(copyRefusalOf(source, source, muxer, "hevc", "video", version).has_value(), refused) << version;
    }
}

TEST(VideoOptions, APictureOfGxfCopiedIntoAProgramStreamKeepsATimeToBeShownAt)
{
    // GXF stamps its picture with decoding times alone. Copied as they are, a program stream is written without any
    // time at which its pictures are shown, so that a player can neither seek in it nor tell its length.
    const QString clip = makeClip(
        "mpeg2.gxf",
        {.seconds = 1, .size = "720x576", .rate = "25", .sounds = {}, .options = {"-c:v", "mpeg2video", "-bf", "2"}});
    const JobPtr job = makeJob(clip, "MPEG PS Container [.ps]");
    job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    const Conversion conversion = convert(*job);
    ASSERT_TRUE(isDoneAsTabled(conversion, ""));
    // framecrc: stream, decoding time, showing time, ...; a packet without a time has the smallest number.
    const QStringList packets =
        QString(runFFmpeg({"-i", conversion.output, "-map", "0:v", "-c", "copy", "-f", "framecrc", "-"}))
            .split('\n', Qt::SkipEmptyParts)
            .filter(QRegularExpression("^0,"));
    EXPECT_EQ(packets.size(), 25);
    EXPECT_EQ(packets.filter(QRegularExpression("^0,\\s*[^,]*,\\s*-9223372036854775808,")).size(), 0);
}

struct UntimedPictureCopy {
    Untimed untimed;
    const char* preset;
    const char* refusal; ///< Empty where the copy is written
};

/// Each case is a test of its own, which makes only its own source, so that they run side by side.
struct APictureThatAProgramStreamLeavesWithoutATime : testing::TestWithParam<UntimedPictureCopy> {};

// A program stream may leave a picture without a time at which it is shown. Matroska and FLV stop at the first such
// picture; one that belongs at its decoding time is given that, and one decoded ahead of its showing, whose decoding
// time is another picture's, cannot be placed: the copy is refused before the run. MP4 and MOV show it at that time,
// in another frame's place.
TEST_P(APictureThatAProgramStreamLeavesWithoutATime, IsCopiedInItsPlaceOrRefused)
{
    const auto& [untimed, preset, refusal] = GetParam();
    const QString source = makeProgramStreamWithUntimedPicture("untimed.vob", untimed);
    const JobPtr job = makeJob(source, preset);
    job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    const Conversion conversion = convert(*job);
    if (!isDoneAsTabled(conversion, refusal))
        return;
    const ReadBack played = readBack(conversion.output);
    const ReadBack original = readBack(source);
    ASSERT_EQ(played.ofKind("video").size(), 1U);
    ASSERT_EQ(original.ofKind("video").size(), 1U);
    EXPECT_EQ(played.ofKind("video").front()->frames, original.ofKind("video").front()->frames);
    EXPECT_EQ(played.ofKind("video").front()->distinct, original.ofKind("video").front()->distinct);
}

INSTANTIATE_TEST_SUITE_P(
    VideoOptions, APictureThatAProgramStreamLeavesWithoutATime,
    testing::Values(
        UntimedPictureCopy{
            Untimed::DecodedAhead, "Matroska Container [.mkv]",
            "The source leaves some of its pictures without a time at which they are shown, where their decoding time "
            "is another picture's, and FFmpeg would stop at the first of them in a copy into MKV files."},
        UntimedPictureCopy{
            Untimed::DecodedAhead, "FLV Container [.flv]",
            "The source leaves some of its pictures without a time at which they are shown, where their decoding time "
            "is another picture's, and FFmpeg would stop at the first of them in a copy into FLV files."},
        UntimedPictureCopy{
            Untimed::DecodedAhead, "MP4 Container [.mp4]",
            "The source leaves some of its pictures without a time at which they are shown, where their decoding time "
            "is another picture's, and a copy into MP4 files would show each of them at that time, so that a player "
            "never shows one of the two."},
        UntimedPictureCopy{
            Untimed::DecodedAhead, "MOV Container [.mov]",
            "The source leaves some of its pictures without a time at which they are shown, where their decoding time "
            "is another picture's, and a copy into MOV files would show each of them at that time, so that a player "
            "never shows one of the two."},
        UntimedPictureCopy{Untimed::ShownAsDecoded, "FLV Container [.flv]", ""},
        UntimedPictureCopy{Untimed::ShownAsDecoded, "Matroska Container [.mkv]", ""},
        UntimedPictureCopy{Untimed::ShownAsDecoded, "MP4 Container [.mp4]", ""}),
    [](const testing::TestParamInfo<UntimedPictureCopy>& info) {
        return (info.param.untimed == Untimed::DecodedAhead ? "DecodedAhead" : "ShownAsDecoded")
               + testNameOf(info.param.preset);
    });

TEST(VideoOptions, AnH264PictureThatEndsLongBeforeItsSoundIsConvertedIntoFlvNotCopied)
{
    // ffmpeg's FLV reader finds nothing, of the picture or the sound, after a seek past the end of an H.264 picture.
    // A transport stream's index is not counted, and its first seconds tell of the picture's end.
    for (const char* name : {"long-sound.mp4", "long-sound.ts"}) {
        SCOPED_TRACE(name);
        const QString source = scratchPath(name);
        runFFmpeg({"-f", "lavfi", "-t", "0.5", "-i", "testsrc2=size=64x48:rate=25", "-f", "lavfi", "-t", "3", "-i",
                   "sine=frequency=440:sample_rate=48000", "-c:v", "libx264", "-c:a", "aac", source});
        const JobPtr job = makeJob(source, "FLV Container [.flv]");
        const QString encoded = job->EncodeVideoStreamsObjects->codec;
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        const RunPlan refused = planOf(*job);
        ASSERT_TRUE(refused.refusal);
        EXPECT_THAT(refused.refusal->text, Holds("A player cannot seek past the end of a copied H264 picture in FLV, "
                                                 "and the source's picture ends 2."));

        // A part that ends with the picture leaves nothing to seek into.
        job->EncodeTrimming = true;
        job->EncodeTrimmingStart = "00:00:00";
        job->EncodeTrimmingStop = "00:00:01";
        EXPECT_FALSE(planOf(*job).refusal);

        // The picture converted holds its last frame to the end, and the sound plays after a seek into it.
        job->EncodeTrimming = false;
        job->EncodeVideoStreamsObjects->codec = encoded;
        const QString output = converted(*job);
        const QStringList sought =
            QString::fromUtf8(runFFmpeg({"-ss", "2", "-i", output, "-map", "0:a", "-f", "framecrc", "-"})).split('\n');
        EXPECT_GT(std::ranges::count_if(sought, [](const QString& line) { return line.startsWith("0,"); }), 10);
    }
}

TEST(VideoOptions, EncodesACoverAsVideo)
{
    const QString song = scratchPath("song.mp3");
    runFFmpeg({"-i", makeClip("a.wav", {.picture = ""}), "-i", makePicture("c.png"), "-map", "0", "-map", "1", song});

    EXPECT_EQ(ffprobe(converted(*makeJob(song))).codecs(), "h264 aac");
}

// A phone's clip held upright, copied: a container that keeps no turn would have it play on its side.
TEST(VideoOptions, ACopyOfATurnedPictureKeepsItsTurnOrIsRefused)
{
    const bool isNew = testFFmpegMajorVersion() >= 7;
    const QString turned = makeTurnedClip("turned.mov", {.seconds = 0.4, .size = "120x160", .sounds = {}});
    const struct {
        const char* preset;
        const char* refusal; ///< Empty where the copy is written
    } cases[] = {
        {"MOV Container [.mov]", ""},
        {"MP4 Container [.mp4]", ""},
        {"Matroska Container [.mkv]",
         isNew
             ? ""
             : "MKV files written by this FFmpeg keep no turn of a copied picture, and the source's is shown turned 90 "
               "degrees: the copy would play on its side."},
        {"AVI Container [.avi]", "AVI files keep no turn of a copied picture, and the source's is shown turned 90 "
                                 "degrees: the copy would play on its side."},
    };
    for (const auto& [preset, refusal] : cases) {
        SCOPED_TRACE(preset);
        const JobPtr job = makeJob(turned, preset);
        job->EncodeVideoStreamsObjects->codec = "PassThru";
        const Conversion conversion = convert(*job);
        if (!isDoneAsTabled(conversion, refusal))
            continue;
        // Stored as the source stores it, and turned as the source is shown.
        const ReadBack read = readBack(conversion.output);
        ASSERT_EQ(read.ofKind("video").size(), 1U);
        EXPECT_EQ(read.ofKind("video").front()->width, 160);
        const ProgramOutput turn = runAndWait("ffprobe", {"-v", "error", "-show_entries", "stream_side_data=rotation",
                                                          "-of", "csv=p=0", conversion.output});
        EXPECT_EQ(std::abs(QString::fromUtf8(turn.data).remove(',').trimmed().toInt()) % 180, 90)
            << turn.data.toStdString();
    }
}

} // namespace
} // namespace tovicut
