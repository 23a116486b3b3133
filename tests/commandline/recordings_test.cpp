#include "base/numbers.h"
#include "catalog/choices.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/read_back.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

// Jobs on sources shaped like real recordings, and what the files that they write hold by the word of ffprobe.

namespace tovicut {
namespace {

bool isEvenlySpaced(const std::vector<double>& times, double rate)
{
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (std::abs(times[i] - times[i - 1] - 1 / rate) > 0.002)
            return false;
    }
    return !times.empty();
}

void sizeTo(batchObject& job, const QString& width, const QString& height)
{
    VideoObject& video = job.EncodeVideoStreamsObjects.value();
    video.resolution = "Custom";
    video.resolutionX = width;
    video.resolutionY = height;
}

FilterObject croppedBy(int leftAndRight, int topAndBottom)
{
    FilterObject crop = newFilter(FilterKind::Cropping);
    crop.CropCustom = true;
    crop.CropLeft = crop.CropRight = leftAndRight;
    crop.CropTop = crop.CropBottom = topAndBottom;
    return crop;
}

struct Recording {
    const char* name;
    Clip source;
    const char* extension;
    const char* preset;
    std::function<void(batchObject&)> choose;
    std::function<void(const Conversion&)> check;
};

const Recording recordings[] = {
    {"DvPalFromAPhoneCutWhoseSoundIsLateAndShort",
     phoneCut(),
     ".mp4",
     "DV PAL [.dv]",
     {},
     [](const Conversion& conversion) {
         const QString& output = conversion.output;
         const ProbedFile probed = ffprobe(output);
         EXPECT_EQ(probed.codecs(), "dvvideo pcm_s16le");
         EXPECT_EQ(frameTimes(output).size(), 25);
         EXPECT_NEAR(probed.seconds, 1, 0.01);
     }},
    {"DvPalFromAProgramStreamThatStartsLateAndChangesRate",
     programStream(),
     ".mpg",
     "DV PAL [.dv]",
     {},
     [](const Conversion& conversion) {
         const QString& output = conversion.output;
         const ProbedFile probed = ffprobe(output);
         EXPECT_EQ(probed.codecs(), "dvvideo pcm_s16le");
         EXPECT_NEAR(probed.seconds, 1.48, 0.05);
         EXPECT_NEAR(leadingNumber(probed.audio.at(0)["duration"]), probed.seconds, 0.01);
     }},
    // A DV file carries its sound inside the frames of its picture, and a picture that ended left the rest unwritten.
    {"DvPalHoldsItsLastPictureForASoundThatOutlastsIt",
     {.seconds = 0.4, .size = "160x120", .soundEndsEarly = -1.6},
     ".mp4",
     "DV PAL [.dv]",
     {},
     [](const Conversion& conversion) {
         EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 2, 0.05);
         EXPECT_NEAR(packetSeconds(conversion.output, "video"), 2, 0.05);
     }},
    // Its picture ends between two frames of 25 fps, at 1.1 s: the frame at 1.08 s shows its last picture.
    {"DvPalHoldsTheLastPictureOfASourceThatEndsBetweenItsFrames",
     {.seconds = 1.1, .rate = "30"},
     ".mp4",
     "DV PAL [.dv]",
     {},
     [](const Conversion& conversion) {
         EXPECT_EQ(frameTimes(conversion.output).size(), 28);
         EXPECT_NEAR(ffprobe(conversion.output).seconds, 1.12, 0.01);
     }},
    {"DvNtscFromAProgramStream",
     programStream(),
     ".mpg",
     "DV NTSC [.dv]",
     {},
     [](const Conversion& conversion) {
         const QString& output = conversion.output;
         EXPECT_TRUE(isEvenlySpaced(frameTimes(output), 30000 / 1001.0));
         EXPECT_NEAR(ffprobe(output).seconds, 1.48, 0.05);
     }},
    {"TransportStreamAt29_97From25FpsHasEveryFrame",
     {.seconds = 2},
     ".mp4",
     "MPEG TS Container [.ts]",
     [](batchObject& job) { chooseFrameRate(job, "29.97fps NTSC"); },
     [](const Conversion& conversion) {
         const QString& output = conversion.output;
         const std::vector<double> times = frameTimes(output);
         EXPECT_NEAR(times.size(), 60, 1);
         EXPECT_TRUE(isEvenlySpaced(times, 30000 / 1001.0));
     }},
    {"ForcedDecodingRateKeepsAVariableRatePictureAsLongAsItsSound", variableRate(3), ".mp4", "H264 Main Profile [.mp4]",
     [](batchObject& job) { job.EncodeAdvancedObject.EncodeOption_DecodeForceDecodeFPS = true; },
     [](const Conversion& conversion) {
         const QString& output = conversion.output;
         const ProbedFile probed = ffprobe(output);
         EXPECT_NEAR(leadingNumber(probed.video.at(0)["duration"]), 3, 0.1);
         EXPECT_NEAR(leadingNumber(probed.audio.at(0)["duration"]), 3, 0.1);
     }},
    {"H264InAnH264FileLeavesTheSoundOutAndSaysSo", phoneCut(), ".mp4", "H264 Main Profile [.mp4]",
     [](batchObject& job) { job.EncodeFileExtension = ".h264"; },
     [](const Conversion& conversion) {
         EXPECT_EQ(ffprobe(conversion.output).codecs(), "h264");
         EXPECT_THAT(conversion.plan.lines().join(' '), Holds("-an"));
         EXPECT_EQ(conversion.plan.StatusAudioText, "Audio : none, a .h264 file holds the picture alone");
     }},
    {"Mpeg2InAnM2vFileLeavesTheSoundOut", programStream(), ".mpg", "MPEG Container [.mpg]",
     [](batchObject& job) { job.EncodeFileExtension = ".m2v"; },
     [](const Conversion& conversion) {
         const ProbedFile probed = ffprobe(conversion.output);
         EXPECT_EQ(probed.codecs(), "mpeg2video");
         EXPECT_EQ(probed.format["format_name"], "mpegvideo");
     }},
    // GXF writes sound in packets of 32768 samples, and a clip of two of them has no silence after its end.
    {"GxfOfPalSizeAt29_97KeepsTheLengthOfItsSource",
     {.seconds = 1.32, .rate = "30"},
     ".mp4",
     "GXF Container [.gxf]",
     [](batchObject& job) { chooseFrameRate(job, "29.97fps NTSC"); },
     [](const Conversion& conversion) {
         const ProbedFile probed = ffprobe(conversion.output);
         EXPECT_EQ(probed.video.at(0)["r_frame_rate"], "25/1");
         EXPECT_NEAR(probed.seconds, 1.32, 0.1);
     }},
    {"GxfOfNtscSizeTakesNtscsRate",
     {.seconds = 1.36},
     ".mp4",
     "GXF Container [.gxf]",
     [](batchObject& job) { chooseSize(job, "720x480 (NTSC)"); },
     [](const Conversion& conversion) {
         const ProbedFile probed = ffprobe(conversion.output);
         EXPECT_EQ(probed.video.at(0)["r_frame_rate"], "30000/1001");
         EXPECT_NEAR(probed.seconds, 1.36, 0.05);
         EXPECT_THAT(conversion.plan.StatusVideoText, Holds("  29.97FPS  720x480"));
         EXPECT_EQ(conversion.plan.StatusVideoNotes, QStringList{"GXF takes the rate of the size."});
     }},
    // A rate that the menu does not offer, as from a preset of another size, would make a slow picture of a PAL DV.
    {"DvWritesTheRateOfItsStandard",
     {.seconds = 1, .rate = "30"},
     ".mp4",
     "DV PAL [.dv]",
     [](batchObject& job) { job.EncodeVideoStreamsObjects->fps = "50"; },
     [](const Conversion& conversion) {
         const ProbedFile probed = ffprobe(conversion.output);
         EXPECT_EQ(probed.video.at(0)["r_frame_rate"], "25/1");
         EXPECT_NEAR(probed.seconds, 1, 0.1);
         EXPECT_EQ(conversion.plan.StatusVideoNotes, QStringList{"DV takes 25 fps alone at this size."});
     }},
    {"GxfConvertsSoundThatWasToBeCopiedToItsPcm",
     [] {
         Clip twoPackets = phoneCut();
         twoPackets.seconds = 1.32;
         return twoPackets;
     }(),
     ".mp4", "GXF Container [.gxf]", [](batchObject& job) { job.EncodeAudioStreamsObjects.at(0).codec = "PassThru"; },
     [](const Conversion& conversion) {
         EXPECT_EQ(ffprobe(conversion.output).codecs(), "mpeg2video pcm_s16le");
         EXPECT_EQ(conversion.plan.StatusAudioText, "Audio : PCM_S16LE (GXF holds no other)  48000 HZ  MONO");
     }},
    // Stamped anew, the sound holds all its samples one after another; held to the order of its timestamps, it was
    // bunched up into half its length.
    {"Mp4FromACameraWhoseSoundStepsBackHoldsAllItsSound",
     jumpingSound(4),
     ".ogv",
     "H264 Main Profile [.mp4]",
     {},
     [](const Conversion& conversion) {
         EXPECT_THAT(conversion.plan.lines().join(' '), Holds(R"(-af 'asetpts=N/SR/TB+max(STARTPTS\,0)')"));
         EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 4, 0.1);
         EXPECT_NEAR(packetSeconds(conversion.output, "video"), 4, 0.1);
     }},
    {"DvPalFromACameraWhoseSoundStepsBackHoldsAllItsSound",
     jumpingSound(4),
     ".ogv",
     "DV PAL [.dv]",
     {},
     [](const Conversion& conversion) {
         EXPECT_THAT(conversion.plan.lines().join(' '), Holds(R"(asetpts=N/SR/TB+max(STARTPTS\,0),aresample=async=1)"));
         EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 4, 0.1);
     }},
    // A copy cannot be filtered: its packets are stamped anew, each where the one before ends.
    {"MatroskaCopyOfACameraWhoseSoundStepsBackHoldsAllItsSound", jumpingSound(4), ".ogv", "Matroska Container [.mkv]",
     [](batchObject& job) { job.EncodeAudioStreamsObjects.at(0).codec = "PassThru"; },
     [](const Conversion& conversion) {
         EXPECT_THAT(conversion.plan.lines().join(' '), Holds("-c:a:0 copy -bsf:a:0 'setts="));
         EXPECT_EQ(ffprobe(conversion.output).audio.at(0)["codec_name"], "vorbis");
         EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 4, 0.1);
     }},
    // Matroska counts milliseconds, in which ffmpeg 5 stamps a copy: each packet stamped anew began 0.2 ms early.
    {"MatroskaCopyOfACamerasOggKeepsTheTimesOfItsSound",
     {.seconds = 6,
      .size = "160x120",
      .sounds = {"sine=frequency=500:sample_rate=44100"},
      .options = {"-c:v", "libtheora", "-c:a", "libvorbis"}},
     ".ogv",
     "Matroska Container [.mkv]",
     [](batchObject& job) { job.EncodeAudioStreamsObjects.at(0).codec = "PassThru"; },
     [](const Conversion& conversion) {
         const ReadBack read = readBack(conversion.output);
         ASSERT_EQ(read.ofKind("audio").size(), 1U);
         EXPECT_NEAR(read.ofKind("audio").front()->seconds, 6, 0.01);
     }},
    {"OggCopyOfACameraWhoseSoundStepsBackHoldsAllItsSound", jumpingSound(4), ".ogv", "OGG Container [.ogg]",
     [](batchObject& job) { job.EncodeAudioStreamsObjects.at(0).codec = "PassThru"; },
     [](const Conversion& conversion) {
         EXPECT_EQ(ffprobe(conversion.output).audio.at(0)["codec_name"], "vorbis");
         EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 4, 0.1);
     }},
    {"CustomCroppingKeepsTheChosenSize",
     {.size = "640x360"},
     ".mp4",
     "H264 Main Profile [.mp4]",
     [](batchObject& job) {
         sizeTo(job, "320", "180");
         job.EncodeFilterObjects.push_back(croppedBy(0, 40));
     },
     [](const Conversion& conversion) { EXPECT_EQ(ffprobe(conversion.output).size(), "320x180"); }},
    {"CroppingAfterAQuarterTurnCountsTheSourcesPixels",
     {.size = "640x360"},
     ".mp4",
     "H264 Main Profile [.mp4]",
     [](batchObject& job) {
         sizeTo(job, "320", "180");
         FilterObject turn = newFilter(FilterKind::Rotate);
         turn.RotateTurn = 1;
         job.EncodeFilterObjects = {turn, croppedBy(40, 0)};
     },
     [](const Conversion& conversion) {
         EXPECT_EQ(ffprobe(conversion.output).size(), "180x320");
         // 280 of the turned picture's 360 columns are left, scaled to 180.
         EXPECT_THAT(conversion.plan.lines().join(' '), Holds("transpose=1,crop=in_w-80:in_h-0:40:0,scale=180:320"));
     }},
    {"DnxhdInMxfPadsA4By3PictureIntoItsFrame",
     {.size = "640x480", .picture = "color=white"},
     ".mp4",
     "MXF Container [.mxf]",
     [](batchObject& job) {
         chooseVideoCodec(job, "DNxHD");
         job.EncodeVideoStreamsObjects->aspectratio = static_cast<int>(aspectRatioRows().indexOf("4:3"));
     },
     [](const Conversion& conversion) {
         const ProbedFile probed = ffprobe(conversion.output);
         EXPECT_EQ(probed.size(), "1920x1080");
         EXPECT_EQ(probed.video.at(0)["display_aspect_ratio"], "16:9");
         const QImage frame = frameAt(conversion.output, 0.1);
         EXPECT_LT(qGray(frame.pixel(100, 540)), 30); // Within the 240 columns at each side
         EXPECT_GT(qGray(frame.pixel(300, 540)), 200);
     }},
    {"Rv10TakesASourceOfPartStepsAsTheNearestWholeOnes",
     {.size = "128x72"},
     ".mp4",
     "RealMedia [.rm]",
     [](batchObject& job) {
         chooseVideoCodec(job, "RV10");
         chooseSize(job, Stored::Original);
     },
     [](const Conversion& conversion) {
         EXPECT_EQ(ffprobe(conversion.output).size(), "128x80");
         EXPECT_THAT(conversion.plan.StatusVideoText, Holds("  128x80"));
         EXPECT_EQ(conversion.plan.StatusVideoNotes,
                   QStringList{"128x72 becomes 128x80: RV10 takes sizes in steps of 16 pixels only."});
     }},
    {"RealMediaLetterboxesA16By9Recording",
     {.size = "640x360", .picture = "color=white"},
     ".mp4",
     "RealMedia [.rm]",
     {},
     [](const Conversion& conversion) {
         EXPECT_EQ(ffprobe(conversion.output).size(), "640x480");
         const QImage frame = frameAt(conversion.output, 0.1);
         EXPECT_LT(qGray(frame.pixel(320, 20)), 30); // Within the 60 rows above the picture
         EXPECT_GT(qGray(frame.pixel(320, 100)), 200);
     }},
};

class RecordingConversion : public testing::TestWithParam<Recording> {};

TEST_P(RecordingConversion, WritesWhatWasAsked)
{
    const Recording& recording = GetParam();
    const JobPtr job = makeJob(makeClip(QString("source") + recording.extension, recording.source), recording.preset);
    if (recording.choose)
        recording.choose(*job);
    const Conversion conversion = convert(*job);
    ASSERT_TRUE(conversion.succeeded) << conversion.log;
    recording.check(conversion);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingConversion, testing::ValuesIn(recordings),
                         [](const auto& info) { return std::string(info.param.name); });

// DV carries its sound inside the frames of its picture, and MXF ends both with the shorter one: the last picture is
// held, or the sound padded with silence, to the length of the picture and sound, whatever the source's own length
// counts beside them, as a subtitle's late cue or a clock that begins late.
TEST(Recordings, DvAndMxfKeepAllOfAPictureAndASoundOfOtherLengths)
{
    const QString late = makeSubtitles("late.srt", "Late", 20, 21);
    const Clip longSound{.seconds = 0.4, .size = "160x120", .soundEndsEarly = -1.6};
    Clip subtitled = longSound;
    subtitled.subtitleFiles = {late};
    Clip lateClock = longSound;
    lateClock.options = {"-output_ts_offset", "11.4"};
    const std::tuple<QString, const char*> cases[]{
        {makeClip("subtitled.mkv", subtitled), "DV PAL [.dv]"},
        {makeClip("late.mp4", lateClock), "DV PAL [.dv]"},
        {makeClip("broadcast.ts", longSound), "DV NTSC [.dv]"},
        {makeClip("sound.mp4", longSound), "MXF Container [.mxf]"},
        {makeClip("picture.mp4", {.seconds = 2, .size = "160x120", .soundEndsEarly = 1.6}), "MXF Container [.mxf]"},
    };
    for (const auto& [source, preset] : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(source, preset).toStdString());
        const Conversion conversion = convert(*makeJob(source, preset));
        ASSERT_TRUE(conversion.succeeded) << conversion.log;
        EXPECT_NEAR(packetSeconds(conversion.output, "video"), 2, 0.1);
        EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 2, 0.1);
    }
}

// A subtitle that begins late held the picture back as the file was written, as a muxer that does not wait for it
// does, behind ten seconds of sound: ffmpeg's
// own first five seconds hold none of it, and a copy of its B-frames took the times at which they decode for those at
// which they are shown. Read far enough, the file's pictures are shown in order and for all of their second.
TEST(Recordings, ACopyOfAPictureHeldBehindLongSecondsOfSoundShowsItInOrder)
{
    const QString late = makeSubtitles("late.srt", "Late", 55, 60);
    const QString source =
        makeClip("held.mkv", {.seconds = 1,
                              .size = "160x120",
                              .subtitleFiles = {late},
                              .options = {"-c:v", "libx264", "-c:a", "aac", "-max_interleave_delta", "1"},
                              .soundEndsEarly = -9});
    for (const char* preset : {"MP4 Container [.mp4]", "AVI Container [.avi]"}) {
        SCOPED_TRACE(preset);
        const JobPtr job = makeJob(source, preset);
        EXPECT_THAT(job->VideoPixelFormat, Holds("YUV420P"));
        job->EncodeVideoStreamsObjects->codec = "PassThru";
        job->EncodeAudioStreamsObjects.at(0).codec = "PassThru";
        const Conversion conversion = convert(*job);
        ASSERT_TRUE(conversion.succeeded) << conversion.log;
        const std::vector<double> times = frameTimes(conversion.output);
        EXPECT_EQ(times.size(), 25U);
        EXPECT_TRUE(std::ranges::is_sorted(times));
        EXPECT_NEAR(packetSeconds(conversion.output, "video"), 1, 0.05);
    }
}

// A camera's Ogg whose picture's times step back 0.2 s every 40 frames: held to those times, a copy lost each frame
// whose time came again, 0.5 s of 4 s, where its encoded picture is stamped from its count. Its sound, stamped anew
// packet by packet on the milliseconds of Matroska and ASF, lost 0.2 ms a packet on ffmpeg 5.
TEST(Recordings, ACopyOfACameraWhoseClocksStepBackKeepsEveryFrameAndAllItsSound)
{
    Clip camera = jumpingSound(4);
    camera.options << "-bsf:v"
                   << "setts=ts=PTS-floor(N/40)*6";
    const QString source = makeClip("jumping.ogv", camera);
    for (const char* preset :
         {"Matroska Container [.mkv]", "MOV Container [.mov]", "OGG Container [.ogg]", "ASF Container [.asf]"}) {
        SCOPED_TRACE(preset);
        const JobPtr job = makeJob(source, preset);
        job->EncodeVideoStreamsObjects->codec = "PassThru";
        job->EncodeAudioStreamsObjects.at(0).codec = "PassThru";
        const Conversion conversion = convert(*job);
        ASSERT_TRUE(conversion.succeeded) << conversion.log;
        const ReadBack read = readBack(conversion.output);
        ASSERT_EQ(read.ofKind("video").size(), 1U);
        EXPECT_EQ(read.ofKind("video").front()->distinct, 120);
        EXPECT_NEAR(read.ofKind("video").front()->seconds, 4, 0.01);
        ASSERT_EQ(read.ofKind("audio").size(), 1U);
        EXPECT_NEAR(read.ofKind("audio").front()->seconds, 4, 0.015);
    }
}

// Where the line cannot cut MXF at the streams' length, as for a camera's Ogg whose frames are stamped anew or on
// copied timestamps, its sound is padded to the picture's end: MXF ends both with the shorter one, and cut the
// picture where the sound stopped.
TEST(Recordings, MxfKeepsAllOfAPictureWhoseLengthOnlyTheRunFinds)
{
    const Clip ogg{.seconds = 1.2,
                   .size = "160x120",
                   .sounds = {"sine=frequency=500:sample_rate=44100"},
                   .options = {"-c:v", "libtheora", "-c:a", "libvorbis"},
                   .soundEndsEarly = 0.4};
    Clip programStreamWithShortSound = programStream();
    programStreamWithShortSound.soundEndsEarly = 0.4;
    const std::tuple<QString, bool> cases[]{
        {makeClip("camera.ogv", ogg), false},
        {makeClip("camera.mpg", programStreamWithShortSound), true},
    };
    for (const auto& [source, copiesTimestamps] : cases) {
        SCOPED_TRACE(source.toStdString());
        const JobPtr job = makeJob(source, "MXF Container [.mxf]");
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = copiesTimestamps;
        const Conversion conversion = convert(*job);
        ASSERT_TRUE(conversion.succeeded) << conversion.log;
        const double picture = packetSeconds(source, "video");
        EXPECT_NEAR(packetSeconds(conversion.output, "video"), picture, 0.05);
        EXPECT_NEAR(packetSeconds(conversion.output, "audio"), picture, 0.05);
    }
}

// MXF ends both streams with the shorter one, so the last picture is held beside a sound that outlasts it: also where
// the line knows no length to cut at, as of a camera's Ogg, whose frames are stamped anew, or only the claim of a
// transport stream, which ends where its last packet of sound begins, some frames of AAC before the sound ends.
TEST(Recordings, MxfKeepsASoundThatOutlastsItsPicture)
{
    const Clip ogg{.seconds = 1.2,
                   .size = "160x120",
                   .sounds = {"sine=frequency=500:sample_rate=44100"},
                   .options = {"-c:v", "libtheora", "-c:a", "libvorbis"},
                   .soundEndsEarly = -0.3};
    const Clip transportStream{
        .seconds = 1, .size = "160x120", .options = {"-c:v", "libx264", "-c:a", "aac"}, .soundEndsEarly = -2};
    for (const QString& source : {makeClip("camera.ogv", ogg), makeClip("long-sound.ts", transportStream)}) {
        SCOPED_TRACE(source.toStdString());
        const Conversion conversion = convert(*makeJob(source, "MXF Container [.mxf]"));
        ASSERT_TRUE(conversion.succeeded) << conversion.log;
        const double sound = packetSeconds(source, "audio");
        EXPECT_NEAR(packetSeconds(conversion.output, "audio"), sound, 0.04);
        EXPECT_NEAR(packetSeconds(conversion.output, "video"), sound, 0.05);
    }
}

// Two recordings joined with `cat`, as an Ogg may chain them: the second begins its clock again, at another rate, which
// ffmpeg took for the first one's.
TEST(Recordings, AChainOfOggsOfOtherRatesKeepsAllOfBoth)
{
    const QString first =
        makeClip("first.ogg", {.seconds = 1,
                               .picture = "",
                               .sounds = {"sine=frequency=440:sample_rate=48000,pan=stereo|c0=c0|c1=c0"},
                               .options = {"-c:a", "libvorbis"}});
    const QString second = makeClip("second.ogg", {.seconds = 1.5,
                                                   .picture = "",
                                                   .sounds = {"sine=frequency=330:sample_rate=44100"},
                                                   .options = {"-c:a", "libvorbis"}});
    const QString chained = makeFile("chained.ogg", contentOf(first) + contentOf(second));
    for (const char* preset : {"AAC [.m4a]", "OGG [.ogg]", "MP3 [.mp3]"}) {
        SCOPED_TRACE(preset);
        const Conversion conversion = convert(*makeJob(chained, preset));
        ASSERT_TRUE(conversion.succeeded) << conversion.log;
        EXPECT_THAT(conversion.plan.lines().join(' '), Holds(R"(asetpts=N/SR/TB+max(STARTPTS\,0))"));
        EXPECT_NEAR(packetSeconds(conversion.output, "audio"), 2.5, 0.1);
    }
}

} // namespace
} // namespace tovicut
