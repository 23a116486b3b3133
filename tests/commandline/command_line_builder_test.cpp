/*
 * Checks how a job's settings become ffmpeg command lines, and what those lines write when they
 * run. The cheaper tests change one record of typicalJob(), plan it without touching a file, and
 * compare the lines, the arguments, the refusal or the expected length. The others generate small
 * clips, run the plan and probe the output for its codecs, length, picture and sound. Further
 * groups take a plan whose line the user has edited, and a batch that becomes the titles of a DVD.
 * A refusal is optional in the plan, so the tests assert that it is there before they read its
 * text.
 */
#include "commandline/command_line_builder.h"
#include "commandline/state/stored_line.h"
#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace tovicut {
namespace {

using testing::ElementsAre;
using testing::Not;

/// A job without files, and without what the advanced pages would add.
batchObject typicalJob()
{
    // The stream descriptions are plain text here, in place of a probed file, so that planning can
    // be tested without one. Tests build their expectations on these values: 48000 Hz stereo at
    // 128 kb/s reappears in the audio summary, and 29.97 fps in the video summary.
    batchObject job;
    job.sourcePath = "/in/My Holiday.mov";
    job.destinationPath = "/out";
    // Two minutes, which the plan must report as 120 expected seconds.
    job.PlayTime = "00:02:00.00";
    job.VideoStreams = "Stream #0:0(und): Video: h264, yuv420p, 1920x1080 [SAR 1:1 DAR 16:9], 29.97 fps";
    job.AudioStreams = "Stream #0:1(und): Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s\n";
    job.VideoResolution = "1920X1080";
    job.VideoSARDAR = "SAR 1:1 DAR 16:9";
    job.VideoFPS = "29.97 FPS";
    job.EncodeContainer = "MP4";
    job.EncodeFileExtension = ".mp4";
    // The aspect ratio is a number that stands for a choice: 1 is written as 16:9 here, and 11 as
    // 4:3 in the test of the passes.
    job.EncodeVideoStreamsObjects = {.codec = "H264", .aspectratio = 1, .PixelFormat = "YUV420p", .CRF = 20};
    job.EncodeAudioStreamsObjects = {{.codec = "AAC", .channels = "Original"}};
    return job;
}

// Sets the range as the job stores it, with the whole seconds and the fraction in separate fields:
// "00:00:01.5" becomes "00:00:01" and "5". A time without a dot leaves its fraction empty, and an
// empty time leaves both fields empty. The switch is turned on in each case, even for an empty
// range.
void trim(batchObject& job, const QString& start, const QString& stop)
{
    job.EncodeTrimming = true;
    job.EncodeTrimmingStart = start.section('.', 0, 0);
    job.EncodeTrimmingStartFrame = start.section('.', 1);
    job.EncodeTrimmingStop = stop.section('.', 0, 0);
    job.EncodeTrimmingStopFrame = stop.section('.', 1);
}

/// Matches a line that consists of these pieces, with the advanced options in the gaps between them.
MATCHER_P(IsMadeOf, pieces, "is made of " + testing::PrintToString(pieces))
{
    // Each search starts where the piece before it was found, so a piece that occurs only earlier
    // in the line fails the match. The first piece may stand anywhere, which leaves room for what
    // precedes the input.
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        at = arg.indexOf(piece, at);
        if (at < 0)
            return false;
    }
    // Nothing may follow the last piece, so the output file has to end the line. The list must
    // hold at least one piece, since last() has no answer for an empty one.
    return arg.endsWith(pieces.last());
}

// The one test that fixes the whole result of a plain job: a single line, as there is a single
// pass, both summaries and the length. The paths contain a space and must therefore be quoted,
// unlike the plain paths in the test of the passes.
TEST(CommandLine, WritesTheLineAndTheSummaryOfATypicalJob)
{
    const RunPlan plan = planOf(typicalJob());

    EXPECT_THAT(plan.lines(),
                ElementsAre(IsMadeOf(QStringList{
                    "-i '/in/My Holiday.mov' -c:a:0 aac -cutoff:a:0 15000 -b:a:0 128k -strict:a -2 -c:v libx264 -crf 20"
                    " -s 1920x1080 -aspect 16:9 -pix_fmt yuv420p ",
                    "-sn -y '/out/My Holiday.mp4'"})));
    EXPECT_EQ(plan.StatusVideoText, "H264  CRF 20  29.97fps  1920x1080  yuv420p");
    EXPECT_EQ(plan.StatusAudioText, "Audio : AAC  128kbs  48000 HZ  STEREO");
    EXPECT_EQ(plan.expectedSeconds, 120);
}

// Sets an option from nearly every record at once, because what is tested is the order: input
// options before -i, codec and picture options after it, then metadata, the user's own options,
// the duration and the output.
TEST(CommandLine, KeepsThePiecesInOrderInEveryPass)
{
    batchObject job = typicalJob();
    job.sourcePath = "/in/a.mov";
    job.EncodeVideoStreamsObjects = {.codec = "XVID", .bitrateManual = "2000", .aspectratio = 11, .fps = "25fps PAL"};
    job.EncodeAudioStreamsObjects = {{.codec = "MP3", .bitrate = "96kbit/s"}};
    job.EncodeMetadataObjects = {.Title = "T", .Author = "A", .Remove = true};
    // The value 2 for the passes makes three lines, which are numbered 1, 3 and 2 in the order in
    // which they run. The value 1, used in other tests, stands for two passes.
    job.EncodeGeneralObject = {.EncodeOption_AddRTP = true,
                               .EncodeOption_NotCopyChapters = true,
                               .EncodeOption_WriteMoovAtom = true,
                               .EncodeOption_FOURCC = "MP4V",
                               .EncodeOption_Customdecodeoptions = "-re",
                               .EncodeOption_CustomEncodeoptions = "-g 5",
                               .EncodeOption_XPassEncoding = 2,
                               .EncodeOption_ProbeSize = "5"};
    // The fraction is read as decimals and not as a count of hundredths, so ".5" must be written
    // as ".50". The range ends at 3.20 s, and the line gives its length instead of its end: 3.20 -
    // 1.50 = 1.70 for -t.
    trim(job, "00:00:01.5", "00:00:03.20");

    // Makes the matcher for one pass. What is shared stands in the pieces, while the pass number
    // with its log and the ending are passed in. The -ss has to come before -i to seek in the
    // input, and the -t stands among the output options.
    const auto line = [](const QString& pass, const QString& ending) {
        return IsMadeOf(QStringList{
            "-re -probesize 5M -analyzeduration 5M ",
            "-ss 00:00:01.50 -i /in/a.mov -pass " + pass
                + " -c:v mpeg4 -b:v 2000k -maxrate:v 4000k -bufsize:v 4000k -r 25 -vsync cfr -s 1920x1080 -aspect 4:3"
                  " -movflags faststart+rtphint -map_chapters -1 ",
            "-vtag MP4V -sn -map_metadata -1 -metadata title=T -metadata artist=A -g 5 -t 00:00:01.70 " + ending});
    };
    // The passes must name the same log, since the later ones read the statistics that the earlier
    // ones wrote. The first two drop the sound and throw the picture away as raw video into
    // /dev/null; the last alone encodes the sound and names the real output.
    const QString log = " -passlogfile /out/tovicut_612e6d7034";
    EXPECT_THAT(planOf(job).lines(), ElementsAre(line("1" + log + " -an", "-f rawvideo -y /dev/null"),
                                                 line("3" + log + " -an", "-f rawvideo -y /dev/null"),
                                                 line("2" + log + " -c:a:0 libmp3lame -b:a:0 96k", "-y /out/a.mp4")));
}

TEST(CommandLine, TrimsOnlyWithTheSwitchAndARange)
{
    batchObject job = typicalJob();
    // A fraction of -1 counts as none, so the start is written as 00:00:10.00 and the range lasts
    // 40 - 10 = 30 s.
    trim(job, "00:00:10.-1", "00:00:40.00");
    EXPECT_EQ(valueOf(argumentsOf(job), "-ss"), "00:00:10.00");
    EXPECT_EQ(planOf(job).expectedSeconds, 30);

    // The range is still in the record here, and the switch alone must keep it off the line. The
    // next step is the reverse: trim() turns the switch back on, but with an empty range, which
    // must not yield a -t either.
    job.EncodeTrimming = false;
    EXPECT_THAT(argumentsOf(job), Not(Holds("-ss")));
    trim(job, "", "");
    EXPECT_THAT(argumentsOf(job), Not(Holds("-t")));
}

TEST(CommandLine, TrimsToTheHundredthInTwoPasses)
{
    // At 50 frames a second a frame lasts 0.02 s, so the cut can be seen to fall near the
    // hundredth that was asked for. The range lasts 3.20 - 1.50 = 1.70 s, and the tolerance of
    // 0.03 s is a frame and a half.
    const JobPtr job = makeJob(makeClip("a.mov", {.seconds = 4, .rate = "50"}));
    job->EncodeVideoStreamsObjects->CRF = -1;
    job->EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
    trim(*job, "00:00:01.50", "00:00:03.20");

    EXPECT_NEAR(ffprobe(converted(*job)).seconds, 1.7, 0.03);
}

// Names and tags come from the user and may hold quotes, shell syntax or the very text of the
// placeholders. They must reach ffmpeg unchanged, as the output's name and its title tag show
// after a real run.
TEST(CommandLine, TakesNamesAndTagsLiterally)
{
    const QString title = R"(He said "hi" $HOME `id` ***detectedaudionormalisation***)";
    const JobPtr job = makeJob(makeClip(R"(it's "$x" ***detectedcropsize***.mov)"));
    job->EncodeMetadataObjects = {.Title = title};
    // Normalisation puts the placeholder of the gain on the line, so the run really has a value to
    // fill in. The same text in the title must stay as it was typed.
    job->EncodeAudioNormalisation = true;

    const QString output = converted(*job);
    EXPECT_EQ(output, scratchPath(R"(out/it's "$x" ***detectedcropsize***.mp4)"));
    EXPECT_EQ(ffprobe(output).format.tag("title"), title);

    // In a shell the semicolon would end the ffmpeg command and start a second one, which would
    // create the file x. The words must instead arrive as arguments of ffmpeg, so the run fails
    // and x does not exist.
    job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "; touch " + scratchPath("x");
    EXPECT_FALSE(convert(*job).succeeded);
    EXPECT_FALSE(QFile::exists(scratchPath("x")));
}

// Custom options are free text, so the plan has to find the places where they name a file that
// ffmpeg would write to, and refuse the job before the run.
TEST(CommandLine, RefusesCustomOptionsThatNameAFileToOverwrite)
{
    batchObject job = typicalJob();
    const QString precious = makeFile("precious.mp4", "mine");
    // Three ways to write over the file: as a bare output name, as an output with the file:
    // protocol in front, and as the value of -progress, to which ffmpeg writes its reports.
    for (const QString& options : {precious, "-an file:" + precious, "-progress " + precious}) {
        job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = options;
        EXPECT_TRUE(planOf(job).refusal) << options;
    }
    // The same path is accepted after -attach, because ffmpeg reads that file and puts its content
    // into the output.
    job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-attach " + precious;
    EXPECT_FALSE(planOf(job).refusal);
    // A quote left open would make the rest one word.
    for (const char* open : {"-metadata title=\"it's", "-g 5 '"}) {
        job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = open;
        const RunPlan plan = planOf(job);
        ASSERT_TRUE(plan.refusal) << open;
        EXPECT_THAT(plan.refusal->text, Holds("leave a quote open")) << open;
    }
    // Within closed double quotes the apostrophe is an ordinary character, so this line is
    // complete although its count of single quotes is odd.
    job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = R"(-metadata title="it's" -g 5)";
    EXPECT_FALSE(planOf(job).refusal);
}

// The source is already what a .dv file holds, so its picture can be copied. The sound has to come
// out as 16-bit PCM whether it is copied or encoded.
TEST(CommandLine, CopiesADvRecordingIntoADvFile)
{
    const QString recording =
        makeClip("tape.dv", {.size = "720x576",
                             .options = {"-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-ac", "2", "-c:a", "pcm_s16le"}});
    const JobPtr job = makeJob(recording);
    // The container stays MOV while the extension is .dv. The extension is what decides which
    // codecs the file may hold, as the refusals for .dv files in the next test show with the same
    // pair.
    job->EncodeContainer = "MOV";
    job->EncodeFileExtension = ".dv";
    job->EncodeVideoStreamsObjects->codec = "PassThru";
    for (const QString sound : {"PassThru", "PCM_S16LE"}) {
        job->EncodeAudioStreamsObjects.at(0).codec = sound;
        EXPECT_EQ(ffprobe(converted(*job)).codecs(), "dvvideo pcm_s16le") << sound;
    }
}

// Each case starts from a fresh typicalJob() and changes what its description names. Several come
// in pairs, one refused and a close neighbour that runs, so that a check that is too strict fails
// as surely as one that is too lax.
TEST(CommandLine, RefusesSettingsThatCannotGoTogetherBeforeTheRun)
{
    const struct {
        const char* why;
        std::function<void(batchObject&)> change;
        QString refusal; ///< Empty for a job that runs
    } cases[] = {
        {"a copied video with a filter",
         [](batchObject& job) {
             job.EncodeVideoStreamsObjects->codec = "PassThru";
             job.EncodeFilterObjects.push_back(newFilter(FilterKind::Vignette));
         },
         "The Vignette filter cannot change the video, which is copied."},
        {"a copied video with filters that add none",
         [](batchObject& job) {
             // Both filters are new and have nothing set, so they add nothing to the line. A check
             // that counted the records instead of the filters they yield would refuse this job.
             job.EncodeVideoStreamsObjects->codec = "PassThru";
             job.EncodeFilterObjects = {newFilter(FilterKind::Padding), newFilter(FilterKind::Watermark)};
         },
         ""},
        {"a copied DV picture in a .dv file",
         [](batchObject& job) {
             // With a copied picture the codec comes from the source's description, so that has to
             // change too. The case after this one keeps typicalJob()'s H.264 source and is
             // refused for it.
             job.VideoStreams = "Stream #0:0: Video: dvvideo, yuv420p, 720x576 [SAR 16:15 DAR 4:3], 25 fps";
             job.EncodeContainer = "MOV";
             job.EncodeFileExtension = ".dv";
             job.EncodeVideoStreamsObjects->codec = "PassThru";
             job.EncodeAudioStreamsObjects[0].codec = "PCM_S16LE";
         },
         ""},
        {"a copied H.264 picture in a .dv file",
         [](batchObject& job) {
             job.EncodeContainer = "MOV";
             job.EncodeFileExtension = ".dv";
             job.EncodeVideoStreamsObjects->codec = "PassThru";
         },
         "A .dv file holds DVVIDEO video alone."},
        // The DV muxer takes 16-bit PCM alone, and refuses any other sound as it starts.
        {"an AC3 sound in a .dv file",
         [](batchObject& job) {
             job.EncodeContainer = "MOV";
             job.EncodeFileExtension = ".dv";
             job.EncodeVideoStreamsObjects->codec = "DVVIDEO";
             job.EncodeAudioStreamsObjects[0].codec = "AC3";
         },
         "A .dv file holds PCM_S16LE sound alone."},
        {"an AAC sound in a .dv file",
         [](batchObject& job) {
             job.EncodeContainer = "MOV";
             job.EncodeFileExtension = ".dv";
             job.EncodeVideoStreamsObjects->codec = "DVVIDEO";
             job.EncodeAudioStreamsObjects[0].codec = "AAC";
         },
         "A .dv file holds PCM_S16LE sound alone."},
        {"MPEG-1 in MOV tagged MPEG",
         [](batchObject& job) {
             job.EncodeContainer = "MOV";
             job.EncodeVideoStreamsObjects->codec = "MPEG1VIDEO";
             job.EncodeGeneralObject.EncodeOption_FOURCC = "MPEG";
         },
         ""},
        {"MJPEG in MP4 tagged MP4V",
         [](batchObject& job) {
             job.EncodeVideoStreamsObjects->codec = "MJPEG";
             job.EncodeGeneralObject.EncodeOption_FOURCC = "MP4V";
         },
         ""},
        {"copied audio, normalised",
         [](batchObject& job) {
             // Normalising a copied sound is not refused but dropped: the end of this test checks
             // that neither a loudness scan nor an -af is left. The Earwax filter of the next case
             // was chosen on purpose by the user, and is refused.
             job.EncodeAudioStreamsObjects[0].codec = "PassThru";
             job.EncodeAudioNormalisation = true;
         },
         ""},
        {"copied audio with a filter",
         [](batchObject& job) {
             job.EncodeAudioStreamsObjects[0].codec = "PassThru";
             job.EncodeFilterObjects.push_back(newFilter(FilterKind::Earwax));
         },
         "The " + newFilter(FilterKind::Earwax).filterType + " filter cannot change the audio, which is copied."},
        {"copied audio with the sync of a codec choice",
         [](batchObject& job) {
             job.EncodeAudioStreamsObjects[0].codec = "PassThru";
             job.EncodeAudioSyncType = 1;
         },
         ""},
        {"a tag of MPEG-2 for H.264", [](batchObject& job) { job.EncodeGeneralObject.EncodeOption_FOURCC = "XDV9"; },
         "The tag XDV9 does not fit H264 video in MP4 files."},
        {"a 4:2:2 picture in H.264 Main",
         [](batchObject& job) {
             // The profile is stored as a number: 2 is written as main, and 5 in the next case is
             // High 4:2:2, which can hold the chroma that main cannot.
             job.EncodeAdvancedObject.EncodeOption_264Profile = 2;
             job.EncodeVideoStreamsObjects->PixelFormat = "YUV422p";
         },
         "The H.264 profile main cannot hold the pixel format yuv422p."},
        {"a 4:2:2 picture in H.264 High 4:2:2",
         [](batchObject& job) {
             job.EncodeAdvancedObject.EncodeOption_264Profile = 5;
             job.EncodeVideoStreamsObjects->PixelFormat = "YUV422p16le";
         },
         ""},
        {"a tag that the user typed", [](batchObject& job) { job.EncodeGeneralObject.EncodeOption_FOURCC = "avc1"; },
         ""},
        {"H.264 in a .dv file",
         [](batchObject& job) {
             job.EncodeContainer = "MOV";
             job.EncodeFileExtension = ".dv";
         },
         "A .dv file holds DVVIDEO video alone."},
        {"MPEG-4 in a .h264 file",
         [](batchObject& job) {
             // The container is still MP4 here and in itself could hold MPEG-4 video; it is the
             // extension .h264 that rules it out.
             job.EncodeVideoStreamsObjects->codec = "MPEG4";
             job.EncodeFileExtension = ".h264";
         },
         "A .h264 file holds H264 video alone."},
        {"FLV with AC3",
         [](batchObject& job) {
             job.EncodeContainer = "FLV";
             job.EncodeFileExtension = ".flv";
             job.EncodeAudioStreamsObjects[0].codec = "AC3";
         },
         "FLV files cannot hold AC3 audio."},
        {"a PMT on the pid of the audio",
         [](batchObject& job) {
             job.EncodeContainer = "MPEG TS";
             job.EncodeFileExtension = ".ts";
             // The picture takes the pid 256 and the sound 257, so this value collides with the
             // second stream. In the next case 258 is the first pid after them and is free.
             job.EncodeAdvancedObject.EncodeOption_MpegTSPMTStart = "257";
         },
         "The PMT cannot take the pid 257, which a stream has."},
        {"a PMT past the streams",
         [](batchObject& job) {
             job.EncodeContainer = "MPEG TS";
             job.EncodeFileExtension = ".ts";
             job.EncodeAdvancedObject.EncodeOption_MpegTSPMTStart = "258";
         },
         ""},
    };
    for (const auto& [why, change, refusal] : cases) {
        batchObject job = typicalJob();
        change(job);
        const RunPlan plan = planOf(job);
        // A null QString compares equal to an empty one, so a plan without a refusal matches the
        // cases whose expected text is empty.
        EXPECT_EQ(plan.refusal ? plan.refusal->text : QString(), refusal) << why;
    }

    // The two streams take the pids 256 and 257, and the PMT may have 258.
    batchObject colliding = typicalJob();
    // The other end of the range: here the PMT collides with the first stream. The explanation has
    // to name the taken pids from first to last, so that the user can choose one outside them.
    colliding.EncodeContainer = "MPEG TS";
    colliding.EncodeFileExtension = ".ts";
    colliding.EncodeAdvancedObject.EncodeOption_MpegTSPMTStart = "256";
    const RunPlan refused = planOf(colliding);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->explanation, "Choose a PMT pid from 32 to 8186, outside 256 to 257.");

    // What the video page greys out for a copied stream does not reach the line.
    batchObject copied = typicalJob();
    // A pixel format, a frame rate and a sync method stay in the record after the user has turned
    // to copying. They have no meaning for a stream that is not encoded, so none of their options
    // may be written.
    copied.EncodeVideoStreamsObjects = {.codec = "PassThru", .PixelFormat = "YUV422p", .fps = "25fps PAL", .VSync = 2};
    // The list is searched for whole arguments and not for parts of them, so a short option such
    // as -r is not mistaken for the beginning of a longer one.
    const QStringList arguments = argumentsOf(copied);
    for (const char* option : {"-pix_fmt", "-vsync", "-r", "-crf"})
        EXPECT_FALSE(arguments.contains(option)) << option;
    // Nor does what the audio page greys out for copied sound.
    copied.EncodeAudioStreamsObjects[0].codec = "PassThru";
    copied.EncodeAudioNormalisation = true;
    const RunPlan plan = planOf(copied);
    EXPECT_TRUE(plan.loudnessScan.isEmpty());
    EXPECT_FALSE(argumentsOf(copied).contains("-af"));
}

// A target such as PAL-DVD brings codecs of its own. Taking the AC3 encoder away shows through the
// refusal whether the plan meant to use the target's sound or the job's.
TEST(CommandLine, ATargetNeedsItsOwnCodecsOnlyWhereTheJobNamesNone)
{
    const Preferences preferences;
    FFmpegCapabilities withoutAc3 = testCapabilities();
    ASSERT_TRUE(withoutAc3.encoders);
    withoutAc3.encoders->remove("ac3");
    // Calls the builder directly, since the capabilities must be the reduced ones. No refusal
    // gives an empty text.
    const auto refusal = [&](const batchObject& job) {
        const RunPlan plan = BuildCommandLine(job, {preferences, withoutAc3, {}});
        return plan.refusal ? plan.refusal->text : QString();
    };

    // The job asks for AAC in MP4, but the target puts AC3 in its place, and that is what this
    // FFmpeg lacks.
    batchObject job = typicalJob();
    job.EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
    EXPECT_EQ(refusal(job), "This FFmpeg cannot write AC3 audio.");

    // A VOB keeps its own codecs within its target.
    job.EncodeContainer = "VOB";
    job.EncodeFileExtension = ".vob";
    job.EncodeAudioStreamsObjects[0].codec = "MP2";
    EXPECT_EQ(refusal(job), "");
}

// The missing parts must be found wherever they come into the line: in a codec chosen on a page,
// in options typed by the user, in the muxer of a target, or in the files that a setting adds.
TEST(CommandLine, WhatThisFFmpegLacksIsWhatTheBuilderChoseOrTheUserTyped)
{
    const Preferences preferences;
    FFmpegCapabilities lacking = testCapabilities();
    ASSERT_TRUE(lacking.encoders && lacking.muxers && lacking.filters);
    // Each part that is removed is needed by at least one of the cases below, and typicalJob()
    // needs none of them, which the first case confirms.
    for (const char* name : {"libmp3lame", "pcm_s16le"})
        lacking.encoders->remove(name);
    lacking.muxers->remove("dv");
    lacking.filters->remove("hflip");
    // Joins the text and the explanation with a space, so that one string per case covers both
    // what cannot be done and which part is missing.
    const auto refusal = [&](const batchObject& job) {
        const RunPlan plan = BuildCommandLine(job, {preferences, lacking, {}});
        return plan.refusal ? plan.refusal->text + ' ' + plan.refusal->explanation : QString();
    };

    const struct {
        const char* why;
        std::function<void(batchObject&)> change;
        const char* refusal;
    } cases[] = {
        {"nothing that it lacks", [](batchObject&) {}, ""},
        {"a codec of the audio page", [](batchObject& job) { job.EncodeAudioStreamsObjects[0].codec = "MP3"; },
         "This FFmpeg cannot write MP3 audio. It has no libmp3lame encoder. Choose another codec or another FFmpeg."},
        {"a codec typed among the options",
         [](batchObject& job) { job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-c:a:0 libmp3lame"; },
         "This FFmpeg cannot write LIBMP3LAME audio. It has no libmp3lame encoder. Choose another codec or another "
         "FFmpeg."},
        {"a filter typed among the options",
         [](batchObject& job) { job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-vf 'hflip'"; },
         "This FFmpeg lacks a filter that the job needs. It has no hflip filter. Remove the filter or choose another "
         "FFmpeg."},
        {"the muxer that a target chooses",
         [](batchObject& job) {
             job.EncodeGeneralObject.EncodeOption_TargetType = "PAL-DV";
             // The sound is taken out because DV holds PCM_S16LE, whose encoder is missing here as
             // well. Without any sound the muxer is the one part that the job lacks, and the
             // refusal has to be about it.
             job.EncodeAudioStreamsObjects.clear();
         },
         "This FFmpeg cannot write .dv files. It has no dv muxer. Choose another container or another FFmpeg."},
        {"the channels in files of their own", [](batchObject& job) { job.EncodeAudioSplitChannels = true; },
         "This FFmpeg cannot write PCM_S16LE audio. It has no pcm_s16le encoder. Choose another codec or another "
         "FFmpeg."},
    };
    for (const auto& [why, change, expected] : cases) {
        batchObject job = typicalJob();
        change(job);
        EXPECT_EQ(refusal(job), expected) << why;
    }
}

// encodersChosenBy() tells the encoders from the records, while the plan tells them from what it
// put on the line. The two must agree, or a job would be judged by encoders that it does not use.
TEST(CommandLine, TheEncodersThatTheRecordsChooseAreThoseOfTheLine)
{
    const struct {
        const char* why;
        std::function<void(batchObject&)> change;
    } cases[] = {
        {"a typical job", [](batchObject&) {}},
        {"MP3 sound", [](batchObject& job) { job.EncodeAudioStreamsObjects[0].codec = "MP3"; }},
        {"a copied picture and a second sound",
         [](batchObject& job) {
             job.EncodeContainer = "MKV";
             job.EncodeFileExtension = ".mkv";
             job.EncodeVideoStreamsObjects->codec = "PassThru";
             // The first sound stays AAC, so this job has two audio encoders and a copied picture,
             // for which no encoder may be named.
             job.EncodeAudioStreamsObjects.push_back({.codec = "FLAC", .channels = "Original"});
         }},
        {"ProRes by another encoder",
         [](batchObject& job) {
             job.EncodeContainer = "MOV";
             job.EncodeFileExtension = ".mov";
             job.EncodeVideoStreamsObjects->codec = "PRORES";
             job.EncodeVideoStreamsObjects->PixelFormat = "Original";
             // The number selects another encoder for the same codec, so the codec's name is not
             // enough to tell which one the line will use.
             job.EncodeAdvancedObject.EncodeOption_ProresEncoder = 1;
             job.EncodeAudioStreamsObjects[0].codec = "PassThru";
         }},
    };
    for (const auto& [why, change] : cases) {
        batchObject job = typicalJob();
        change(job);
        // The plan lists muxers and filters among its parts too, so the encoders are picked out. A
        // copied stream is listed as "copy", which is no encoder, and an encoder used by two
        // streams counts once. The order is kept, as the comparison is between lists.
        QStringList used;
        for (const FFmpegPart& part : planOf(job).ffmpegParts) {
            if (part.kind == FFmpegPart::Kind::VideoEncoder || part.kind == FFmpegPart::Kind::AudioEncoder)
                used << part.name;
        }
        used.removeAll("copy");
        used.removeDuplicates();
        EXPECT_EQ(encodersChosenBy(job, testCapabilities()), used) << why;
    }
}

// A stored line holds placeholders for what the scans before the run will find. They are filled
// within a word, so "yadif," before and ":1" after stay in place, but text in quotes belongs to
// the user and is left as it is.
TEST(CommandLine, FillsPlaceholdersOfAnEditedLineOnlyOutsideQuotes)
{
    const QString line = storedLine({"-vf", "yadif," + detectedCropFilter() + ":1", "-af", detectedGainFilter()})
                         + R"( -metadata "title=***detectedcropsize***")";

    EXPECT_THAT(
        argumentsOf(line, {}, {.crop = "crop=8:8:0:0", .gain = 5.3}),
        ElementsAre("-vf", "yadif,crop=8:8:0:0:1", "-af", "volume=5.3dB", "-metadata", "title=***detectedcropsize***"));
    // Without the results of a scan the fillings change nothing: the crop takes the full width and
    // height from the corner, and anull passes the sound through.
    EXPECT_THAT(argumentsOf(line, {}).first(4), ElementsAre("-vf", "yadif,crop=in_w:in_h:0:0:1", "-af", "anull"));
}

// After an edit the plan has to learn from the words themselves which file the line writes,
// whether that is still the job's own output, and which further files are left. takeEditedLine()
// changes the plan in place.
TEST(CommandLine, AnEditedLineIsJudgedByTheOutputThatItNames)
{
    struct Case {
        QStringList words;
        QString output; ///< Empty for none to read back
        bool isUsers = false;
        QStringList extras;
    };
    const QString flac = "/o/a_1.flac";
    // The second output of the built line, a sound file beside the picture. Lines that keep it
    // must still list it among the extra outputs.
    const QStringList extra{"-vn", "-y", flac};
    // An output without a folder is taken from the current directory, and the plan must hold its
    // full path.
    const QString relative = QDir::current().absoluteFilePath("b.mp4");
    // The words are hard to read where an option may or may not take a value: -shortest, -an and
    // -nostats take none, so the word after them is not theirs. When the sound file is the one
    // output left, it becomes the main one and no extra remains. A null muxer, a network address
    // and /dev/null leave no file to read back.
    const std::vector<Case> cases{
        {QStringList{"-i", "/s/a.mov", "-shortest", "-an", "-y", "/o/a.mp4"} + extra, "/o/a.mp4", false, {flac}},
        {QStringList{"-i", "/s/a.mov", "-noautorotate", "-nostats", "-y", "/o/b.mp4"} + extra,
         "/o/b.mp4",
         true,
         {flac}},
        // ffmpeg 5 gives it a value, and 7 none.
        {{"-autorotate", "0", "-i", "/s/a.mov", "-y", "/o/b.mp4"}, "/o/b.mp4", true, {}},
        {{"-i", "/s/a.mov", "-autorotate", "-y", "file:/o/b.mp4"}, "/o/b.mp4", true, {}},
        {{"-i", "/s/a.mov", "-metadata:s:v", "title=x", "b.mp4"}, relative, true, {}},
        {QStringList{"-i", "/s/a.mov"} + extra, flac, false, {}},
        {{"-i", "/s/a.mov", "-f", "null", "-"}, {}, false, {}},
        {{"-i", "/s/a.mov", "-f", "mpegts", "udp://127.0.0.1:1234"}, {}, false, {}},
        {{"-i", "/s/a.mov", "-y", "/dev/null"}, {}, false, {}},
    };
    for (const Case& edit : cases) {
        RunPlan plan{.outputFile = "/o/a.mp4", .extraOutputs = {flac}, .jobOutputFile = "/o/a.mp4"};
        // The promise is there to be replaced. This plan has no built line with which the edit
        // could be compared, so nothing of the promise may be carried over: a readable output gets
        // an empty promise, and any other output gets none.
        plan.promise = OutputPromise{.streams = {{PromisedStream::Kind::Video}}, .seconds = 4};
        takeEditedLine(plan, storedLine(edit.words));
        const QString why = edit.words.join(' ');
        EXPECT_EQ(plan.encode_FFmpegCommandLine, storedLine(edit.words)) << why;
        EXPECT_EQ(plan.promise.has_value(), !edit.output.isEmpty()) << why;
        // An absent promise passes here as an empty one; whether there is one at all was settled
        // by the check before.
        EXPECT_EQ(plan.promise.value_or(OutputPromise{}), OutputPromise{}) << why;
        if (!edit.output.isEmpty()) {
            EXPECT_EQ(plan.outputFile, edit.output) << why;
            EXPECT_EQ(plan.jobOutputFile, edit.output) << why;
        }
        EXPECT_EQ(plan.outputIsUsers, edit.isUsers) << why;
        EXPECT_EQ(plan.extraOutputs, edit.extras) << why;
    }
}

// An edit is held to what the built line promised as far as it keeps what decides the output, and to what the user's
// own options are held to where it changes that.
TEST(CommandLine, AnEditedLineIsHeldToThePromiseOfWhatItKeeps)
{
    const QStringList input{"-i", "/s/a.mov"};
    const QStringList codecs{"-c:v", "libx264", "-c:a", "aac"};
    const QStringList extra{"-vn", "-y", "/o/a_1.flac"};
    // What the built line promises: a picture and a sound, 4 s long, from a source read to its
    // end.
    const OutputPromise built{.streams = {{PromisedStream::Kind::Video}, {PromisedStream::Kind::Audio}},
                              .seconds = 4,
                              .readsWholeSource = true};
    // Two weaker promises derived from the built one. An edited encoder option such as -b:v frees
    // the streams but still expects the whole source; a limit such as -t allows an early end as
    // well, and then the source need not be read through.
    OutputPromise longer = built;
    longer.freeEveryStream();
    OutputPromise limited = longer;
    limited.mayEndEarly = true;
    limited.readsWholeSource = false;
    // The cases go from the unchanged line to ones that share ever less with it. A new tag,
    // another output name or a further file after the main one keeps the promise whole. Other
    // codecs, a dropped stream or another file written first leave an empty promise.
    const std::pair<QStringList, OutputPromise> cases[]{
        {input + codecs + QStringList{"-y", "/o/a.mp4"} + extra, built},
        {input + codecs + QStringList{"-metadata", "title=x", "-y", "/o/a.mp4"} + extra, built},
        {input + codecs + QStringList{"-y", "/o/b.mp4"} + extra, built},
        {input + codecs + QStringList{"-y", "/o/a.mp4", "-map", "0:v", "-c", "copy", "/o/picture.mkv"}, built},
        {input + codecs + QStringList{"-b:v", "1M", "-y", "/o/a.mp4"}, longer},
        {input + codecs + QStringList{"-t", "2", "-y", "/o/a.mp4"}, limited},
        // Only the line itself tells which streams it writes, or what ffmpeg's counts of its first file are of.
        {input + codecs + QStringList{"-an", "-y", "/o/a.mp4"}, OutputPromise{}},
        {input + QStringList{"-c", "copy", "-y", "/o/a.mp4"}, OutputPromise{}},
        {input + QStringList{"-c", "copy", "/o/first.mkv"} + codecs + QStringList{"-y", "/o/a.mp4"}, OutputPromise{}},
    };
    for (const auto& [words, promise] : cases) {
        // Built anew for each case, since taking the edit overwrites the line, the outputs and the
        // promise.
        RunPlan plan{.encode_FFmpegCommandLine = storedLine(input + codecs + QStringList{"-y", "/o/a.mp4"} + extra),
                     .outputFile = "/o/a.mp4",
                     .extraOutputs = {"/o/a_1.flac"},
                     .jobOutputFile = "/o/a.mp4"};
        plan.promise = built;
        takeEditedLine(plan, storedLine(words));
        EXPECT_EQ(plan.promise, promise) << words.join(' ');
    }
}

// A preview must use the range of its request and leave alone the folder where the job will write
// its output.
TEST(CommandLine, PreviewsItsOwnRangeInAFolderThatGoesWithThePlan)
{
    const JobPtr job = makeJob(makeClip("a.mov", {.seconds = 3}));
    job->EncodeVideoStreamsObjects->CRF = -1;
    job->EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
    // The job's own range lasts 0.2 s and the request asks for 1 s from the first second on. The
    // preview's length of about 1 s shows that the request was followed.
    trim(*job, "00:00:00.00", "00:00:00.20");

    // The job takes the plan over, together with the paths of its outputs. The sound is muted in
    // the request, so the preview holds a picture alone.
    adoptPlan(*job, planOf(*job, PreviewRequest{.startSeconds = 1, .lengthSeconds = 1, .muteAudio = true}));
    const ProbedFile preview = runPlan(*job->plan).probed();
    EXPECT_EQ(preview.codecs(), "h264");
    EXPECT_NEAR(preview.seconds, 1, 0.05);
    EXPECT_EQ(job->outputFile, scratchPath("out/a.mp4"));
    EXPECT_THAT(namesIn(scratchPath("out")), ElementsAre());

    // The plan owns the temporary folder of the preview, so dropping the plan must delete it. The
    // job still remembers the path, which is how the test finds out.
    job->plan.reset();
    EXPECT_FALSE(QFileInfo(job->outputPreviewFile).dir().exists());
}

// The first job sets the format for every title, but its trimming is for its own source. The
// second job has other settings and an apostrophe in its name, and must still come out as a DVD
// title.
TEST(CommandLine, ConvertsEverySourceOfADvdWithOneLineThatTheFirstJobsTrimmingCutsAlone)
{
    const Clip twoSounds{.seconds = 1, .sounds = {"sine", "sine"}};
    const std::vector batch{makeJob(makeClip("a.mov", twoSounds), "VOB Container [.vob]"),
                            makeJob(makeClip("it's b.vob", {.seconds = 0.6}))};
    // Leaves 0.4 s of the first source. The second keeps its 0.6 s, and together they make the
    // expected length of 1 s.
    trim(*batch.front(), "00:00:00.20", "00:00:00.60");
    // A file of the user's that has the name of the first temporary VOB. It must keep its content,
    // so the plan turns to makeisotemp0_0.vob, while the second title can keep the plain name.
    const QString older = makeFile("makeisotemp0.vob", "mine");

    const Conversion result =
        runPlan(planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("d.iso"), .RemoveVOBFilesAfterISO = false}));

    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_EQ(contentOf(older), "mine");
    ASSERT_THAT(result.plan.VOBFiles, ElementsAre(scratchPath("makeisotemp0_0.vob"), scratchPath("makeisotemp1.vob")));
    for (const QString& file : result.plan.VOBFiles)
        EXPECT_EQ(ffprobe(file).codecs() + ' ' + ffprobe(file).size(), "mpeg2video ac3 720x576");
    EXPECT_NEAR(ffprobe(result.plan.VOBFiles[0]).seconds, 0.4, 0.1);
    EXPECT_NEAR(ffprobe(result.plan.VOBFiles[1]).seconds, 0.6, 0.1);
    EXPECT_NEAR(result.plan.expectedSeconds, 1, 0.05);
}

// ffmpeg tells the length of an Ogg of FLAC from a later granule as the time of its last granule, from 0: 14 s for 4.
TEST(CommandLine, AnOggOfFlacFromALaterGranuleIsTakenForWhatItHolds)
{
    // The offset stamps the clip from 10 s on, so its last granule stands at 14 s. The three plans
    // below must each count 4 s: a single conversion, a merge with a clip of 1 s, which makes 5 s,
    // and a title of a DVD.
    const QString ogg =
        makeClip("granule.ogv", {.seconds = 4,
                                 .sounds = {"sine=sample_rate=44100"},
                                 .options = {"-c:v", "libtheora", "-c:a", "flac", "-output_ts_offset", "10"}});
    EXPECT_NEAR(planOf(*makeJob(ogg, "MP3 [.mp3]")).expectedSeconds, 4, 0.05);
    const std::vector batch{makeJob(makeClip("a.mp4", {.seconds = 1})), makeJob(ogg)};
    EXPECT_NEAR(planOf(batch, ComplexFilterMergeRequest{}).expectedSeconds, 5, 0.05);
    const RunPlan disc =
        planOf(std::vector{makeJob(ogg, "VOB Container [.vob]")}, DvdRequest{.ISOOutputFile = "d.iso"});
    ASSERT_EQ(disc.VOBSeconds.size(), 1U);
    EXPECT_NEAR(disc.VOBSeconds.front(), 4, 0.05);
}

TEST(CommandLine, FitsEachSourceOfADvdIntoTheDiscsFrameInItsOwnShape)
{
    // Three shapes for one frame: 64x36 is 16:9, 36x64 is 9:16 and 48x36 is 4:3. The portrait one
    // also comes from a turned clip and has to be shown upright.
    const Clip landscape{.seconds = 0.2, .size = "64x36", .picture = uprightPicture};
    Clip portrait = landscape;
    portrait.size = "36x64";
    Clip fourThree = landscape;
    fourThree.size = "48x36";
    const std::vector batch{makeJob(makeClip("a.mov", landscape), "VOB Container [.vob]"),
                            makeJob(makeTurnedClip("b.mp4", portrait)), makeJob(makeClip("c.mp4", fourThree))};

    const Conversion result = runPlan(planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}));

    ASSERT_TRUE(result.succeeded) << result.log;
    // 16:9 on PAL's 720x576 is 64:45 pixels: 576 lines show 324 of them at 9:16 and 540 at 4:3.
    const std::vector<QSize> pictures{{720, 576}, {228, 576}, {540, 576}};
    // Asserted before the loop, which uses the same index for the files and for the expected
    // sizes.
    ASSERT_EQ(result.plan.VOBFiles.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const ProbedFile vob = ffprobe(result.plan.VOBFiles[i]);
        EXPECT_EQ(vob.size() + ' ' + vob.video.at(0)["sample_aspect_ratio"], "720x576 64:45");
        // The frame is measured in stored pixels, each 64/45 as wide as it is high. At 9:16 the
        // 576 lines need a width of 324, and 324 * 45 / 64 is about 228 columns; at 4:3 they need
        // 768, which gives 540.
        const QImage frame = frameAt(result.plan.VOBFiles[i], 0.1);
        const QRect picture = pictureIn(frame);
        EXPECT_NEAR(picture.width(), pictures[i].width(), 4) << i;
        EXPECT_NEAR(picture.height(), pictures[i].height(), 4) << i;
        EXPECT_TRUE(isUpright(frame, picture)) << i;
    }
}

// The filters of the first job apply to every title, but their measures must be fitted to each
// source. The sources differ in both size and length, so that a value carried over unchanged shows
// in the output.
TEST(CommandLine, FadesAndCropsEachSourceOfADvdAsATitleOfItsOwn)
{
    const Clip small{.seconds = 1, .size = "64x48", .picture = uprightPicture};
    Clip large = small;
    large.seconds = 2;
    large.size = "128x96";
    const std::vector batch{makeJob(makeClip("a.mov", small), "VOB Container [.vob]"),
                            makeJob(makeClip("b.mp4", large))};
    batchObject& first = *batch.front();
    FilterObject crop = newFilter(FilterKind::Cropping);
    crop.CropCustom = true;
    // Twelve of the first clip's 48 lines are a quarter, and a quarter of the second clip's 96
    // lines is 24. Both pictures are then 16:9 and equally wide on the disc.
    crop.CropTop = 12;
    FilterObject fades = newFilter(FilterKind::VideoFade);
    fades.FadeOut = 0.4;
    FilterObject soundFades = newFilter(FilterKind::AudioFade);
    soundFades.AudioFadeOut = 0.4;
    first.EncodeFilterObjects = {crop, fades, soundFades};

    const Conversion result = runPlan(planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}));
    ASSERT_TRUE(result.succeeded) << result.log;
    ASSERT_EQ(result.plan.VOBFiles.size(), 2);
    const QString& second = result.plan.VOBFiles[1];
    // A quarter of each picture's height: 12 lines of the first would leave the second wider than the first.
    EXPECT_NEAR(pictureIn(frameAt(second, 0.5)).width(), pictureIn(frameAt(result.plan.VOBFiles[0], 0.5)).width(), 4);
    // Each fades out at its own end: the first one's fade left the second black and silent from 0.6 s on.
    const QImage late = frameAt(second, 1.4);
    // The second title lasts 2 s and fades over its last 0.4 s, from 1.6 s on. At 1.4 s it must
    // still be bright, and at 1.9 s three quarters of the fade are over. The sound is measured
    // from 1.2 to 1.5 s, also before its fade.
    const QImage fading = frameAt(second, 1.9);
    ASSERT_EQ(late.size(), fading.size());
    // A point a little above the lower edge of the picture, where the test picture is red. It is
    // found in the bright frame, as the bounds of the picture are hard to tell in the faded one.
    const QPoint red(pictureIn(late).center().x(), pictureIn(late).bottom() - 10);
    EXPECT_GT(late.pixelColor(red).red(), 200) << result.log;
    EXPECT_LT(fading.pixelColor(red).red(), 100);
    EXPECT_GT(peakVolume(second, "atrim=1.2:1.5"), -30);

    // The black bars that the scan finds in the first source are the same share of the second one's frame.
    const QString letterboxed = "color=black,drawbox=y=ih/8:w=iw:h=ih*3/8:color=blue:t=fill,"
                                "drawbox=y=ih/2:w=iw:h=ih*3/8:color=red:t=fill";
    // The bars take an eighth of the height at the top and at the bottom. In 48 lines the picture
    // fills rows 6 to 41, and in 96 lines rows 12 to 83, with the red half from row 48 on. The
    // first clip's rows used on the second would end before the red begins.
    const std::vector boxed{
        makeJob(makeClip("e.mov", {.seconds = 1, .size = "64x48", .picture = letterboxed}), "VOB Container [.vob]"),
        makeJob(makeClip("f.mp4", {.seconds = 1, .size = "128x96", .picture = letterboxed}))};
    FilterObject scanned = newFilter(FilterKind::Cropping);
    scanned.CropAutoDetect = true;
    boxed.front()->EncodeFilterObjects = {scanned};
    const Conversion cropped = runPlan(planOf(boxed, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}));
    ASSERT_TRUE(cropped.succeeded) << cropped.log;
    for (const QString& vob : cropped.plan.VOBFiles) {
        const QImage frame = frameAt(vob, 0.5);
        // In the pixels of the first, the second lost its red half.
        EXPECT_TRUE(isUpright(frame, pictureIn(frame))) << vob;
    }

    // Measured against each source, a fade longer than a later one is refused.
    fades.FadeOut = 1.5;
    // The order is reversed here: the first source lasts 2 s and can hold a fade of 1.5 s, while
    // the second lasts 1 s and cannot. A check against the first source alone would let the job
    // through.
    const std::vector longFirst{makeJob(makeClip("c.mov", large), "VOB Container [.vob]"),
                                makeJob(makeClip("d.mp4", small))};
    longFirst.front()->EncodeFilterObjects = {fades};
    EXPECT_THAT(runPlan(planOf(longFirst, DvdRequest{.ISOOutputFile = scratchPath("d.iso")})).log,
                Holds("The video fade out of 1.5 s is longer than the 1 s that it fades."));
}

// Taking all streams adds those that no record names. The source has a picture, two sounds and a
// subtitle, and one of its sounds is already chosen by a record.
TEST(CommandLine, WritesEachStreamOnceWhenAllAreTaken)
{
    const JobPtr job =
        makeJob(makeClip("a.mkv", {.sounds = {"sine", "sine"}, .subtitleFiles = {makeSubtitles("s.srt")}}),
                "Matroska Container [.mkv]");
    job->EncodeGeneralObject.EncodeOption_AllwayAllStream = true;
    // The records come first and in their order: the external file as MP3, then the source's
    // stream 1 as FLAC. The source's other sound follows, so there are three sounds, and stream 1
    // is not written a second time.
    job->EncodeAudioStreamsObjects = {{.codec = "MP3", .ExternalFile = makeClip("e.wav", {.picture = ""})},
                                      {.streamID = 1, .codec = "FLAC"}};

    EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264 mp3 flac mp3 ass");
}

// Copying a subtitle must not bring the source's tags along when the user asked for their removal,
// and a copied stream chosen earlier must not win over a file chosen later.
TEST(CommandLine, ACopiedSubtitleKeepsNeitherTheSourcesTagsNorAnEarlierChoice)
{
    const JobPtr job = makeJob(makeClip(
        "a.mkv", {.subtitleFiles = {makeSubtitles("in.srt", "Inside")}, .options = {"-metadata", "title=Source"}}));
    job->EncodeSubtitleObjects = {{.StreamCopy = 1}};
    job->EncodeMetadataObjects = {.Remove = true};
    EXPECT_EQ(ffprobe(converted(*job)).format.tag("title"), "");
    // Remove is still set, so this also shows that Copy prevails when both are on.
    job->EncodeMetadataObjects->Copy = true;
    EXPECT_EQ(ffprobe(converted(*job)).format.tag("title"), "Source");

    // The stream stays chosen in the record when the user turns to a file.
    job->EncodeSubtitleObjects.front().SoftUseExternalFile = true;
    job->EncodeSubtitleObjects.front().ExternalSoftSubtitleFile = makeSubtitles("out.srt", "Outside");
    // The subtitle is read back as text, because both sources would give the same list of codecs.
    // The word "Outside" stands in the external file alone.
    EXPECT_THAT(runFFmpeg({"-i", converted(*job), "-map", "0:s", "-f", "srt", "-"}), Holds("Outside"));
}

} // namespace
} // namespace tovicut
