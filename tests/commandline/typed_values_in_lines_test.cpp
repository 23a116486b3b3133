/*
 * Gives jobs the texts and numbers that a user or a preset may hold, and checks that a value
 * reaches ffmpeg as it was meant, is changed with a note, or is refused with a reason. A test sets
 * a field of the job directly or sends the text through applyPresetText, and planOf then builds
 * the plan whose refusal, notes and command line are examined. Where the line alone does not prove
 * the effect, the job is converted and its output probed. In the tables an empty text means a
 * refusal where the column holds the written option, and a job that converts where the column
 * holds the refusal.
 */
#include "base/command_words.h"
#include "base/key_lines.h"
#include "commandline/advanced/option_table.h"
#include "commandline/state/stored_line.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "platform/special_folders.h"
#include "presets/preset_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <functional>

// The typed texts that one reader takes, as the line writes them and ffmpeg reads them back.

namespace tovicut {
namespace {

/// Whether the first frame of the file's video is coded as two fields.
bool firstFrameIsInterlaced(const QString& path)
{
    // The interval ends after one packet, so the rest of the file is not decoded for a question
    // about its first frame.
    const ProgramOutput probed =
        runAndWait(findProgram("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-read_intervals", "%+#1",
                                            "-show_entries", "frame=interlaced_frame", "-of", "json", path});
    const QJsonArray frames = QJsonDocument::fromJson(probed.data)["frames"].toArray();
    // A probe that fails yields no frames and counts as not interlaced, so a test that expects
    // fields fails then too.
    return !frames.isEmpty() && frames.first()["interlaced_frame"].toInt() == 1;
}

// The three texts mean one rate, as a bare number is in kbit/s: 145000 is 145M. Each has to bring
// the flag for coding fields with it. The output is probed as well, because a flag in the line
// does not prove that the frames were coded that way.
TEST(TypedValuesInLines, ADnxhdBitrateWithItsUnitCodesFieldsAsItsNumberDoes)
{
    const QString source =
        makeClip("hd.mov", {.seconds = 0.1, .size = "1920x1080", .rate = "30000/1001", .sounds = {}});
    for (const char* typed : {"145M", "145 Mbit/s", "145000"}) {
        const JobPtr job = makeJob(source, "AVID DNxHD [.mov]");
        VideoObject& video = *job->EncodeVideoStreamsObjects;
        video.fps = "29.97fps NTSC";
        video.bitrateManual = typed;
        job->EncodeAdvancedObject.EncodeOption_ILDCT = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        const QStringList arguments = argumentsOf(*job);
        EXPECT_EQ(valueOf(arguments, "-b:v"), "145000k") << typed;
        EXPECT_EQ(valueOf(arguments, "-flags:v"), "+ildct") << typed;
        EXPECT_TRUE(firstFrameIsInterlaced(result.output)) << typed;
    }
}

// The bitrate is the size spread over the duration: 750 * 8192 kbit / 4800 s = 1280 kbit/s, and
// 768 * 8192 / 4800 = 1310.72, cut to 1310. Constant quality is turned off and the sound removed,
// so that the whole size falls to the bitrate of the picture.
TEST(TypedValuesInLines, ATargetSizeIsReadWithItsUnitOrRefused)
{
    batchObject job = *makeJob(makeClip("a.mov"));
    job.EncodeVideoStreamsObjects->CRF = -1;
    job.EncodeAudioStreamsObjects.clear();
    // Overrides the duration of the short clip. Plans and lines are all that this test looks at,
    // so no film of that length is needed.
    job.PlayTime = "01:20:00.00";
    // 750 MB over 80 minutes leave 1280 kbit/s; 0.75 GB are 768 MB.
    const std::pair<const char*, const char*> cases[] = {
        {"750", "1280k"}, {"750 MB", "1280k"}, {"750M", "1280k"}, {"0.75 GB", "1310k"}, {"0.75G", "1310k"},
    };
    for (const auto& [typed, bitrate] : cases) {
        job.EncodeGeneralObject.EncodeOption_TargetFileSize = typed;
        EXPECT_EQ(valueOf(argumentsOf(job), "-b:v"), bitrate) << typed;
    }
    // A decimal comma, a rate where a size belongs, and a word: none may be read in part, as 1 or
    // 2 megabytes would be.
    for (const char* typed : {"1,5", "2 GBit/s", "big"}) {
        job.EncodeGeneralObject.EncodeOption_TargetFileSize = typed;
        const RunPlan plan = planOf(job);
        ASSERT_TRUE(plan.refusal) << typed;
        EXPECT_EQ(plan.refusal->text, QString("The target size \"%1\" is no size in megabytes.").arg(typed));
    }
}

TEST(TypedValuesInLines, AnOffsetInMillisecondsFollowsTheTrimAsSecondsDo)
{
    const QString film = makeClip("film.mp4", {.seconds = 4, .sounds = {}});
    const QString voice = makeClip("voice.wav", {.seconds = 4, .picture = ""});
    const JobPtr job = makeJob(film);
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:03";
    job->EncodeAudioStreamsObjects = {{.codec = "AAC", .ExternalFile = voice}};
    // From the in-point at 1 s, a voice that sets in at 1.5 s of the film is heard from 0.5 s of the output on.
    for (const char* typed : {"1500ms", "1.5", "00:00:01.5"}) {
        job->EncodeAudioStreamsObjects[0].AudioItOffset = typed;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        // The space after 0.5 keeps a longer number such as 0.55 from matching.
        EXPECT_EQ(joinWords(argumentsOf(*job)).contains("-itsoffset 0.5 "), true) << typed;
        const ProbedFile probed = result.probed();
        ASSERT_EQ(probed.audio.size(), 1U) << typed;
        EXPECT_NEAR(probed.audio[0]["start_time"].toDouble(), 0.5, 0.05) << typed;
    }
    job->EncodeAudioStreamsObjects[0].AudioItOffset = "1,5";
    const RunPlan plan = planOf(*job);
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(plan.refusal->text, "The time offset \"1,5\" is no time.");

    // ffmpeg would fill the time up to a sound that begins after the part that is read, and write hours of nothing.
    for (const char* typed : {"3", "99999"}) {
        // The limit is the out-point on the film's clock, 3 s, and not the 2 s that the output
        // lasts. An offset of exactly 3 is refused already, while the 2.9 below still passes: the
        // sound has to begin before the end.
        job->EncodeAudioStreamsObjects[0].AudioItOffset = typed;
        const RunPlan late = planOf(*job);
        ASSERT_TRUE(late.refusal) << typed;
        EXPECT_EQ(late.refusal->text,
                  QString("The sound of voice.wav would begin at %1 s, after the job's 3 s have ended.").arg(typed));
    }
    job->EncodeAudioStreamsObjects[0].AudioItOffset = "2.9";
    EXPECT_FALSE(planOf(*job).refusal);
}

// The counterpart of the refusal in a trimmed job: without a trim, an offset of 5 s past a picture
// of 4 s is allowed, and the sound must really start there in the file.
TEST(TypedValuesInLines, AnOffsetPastTheEndOfAPictureReadWholeWritesTheSoundWhereItBegins)
{
    // Read whole, the film ends with its picture, and the voice is written where it begins, after it.
    const JobPtr whole = makeJob(makeClip("film.mp4", {.seconds = 4, .sounds = {}}));
    whole->EncodeAudioStreamsObjects = {
        {.codec = "AAC", .ExternalFile = makeClip("voice.wav", {.seconds = 4, .picture = ""}), .AudioItOffset = "5"}};
    const Conversion late = convert(*whole);
    ASSERT_TRUE(late.succeeded) << late.log;
    ASSERT_EQ(late.probed().audio.size(), 1U);
    EXPECT_NEAR(late.probed().audio[0]["start_time"].toDouble(), 5, 0.05);
}

/// A format beside whose picture a sound 99999 s later is written, or refused. Each is a test of its own, so that they
/// run side by side.
struct FarOffset {
    const char* preset;
    const char* codec;
    // True where the sound is written at its place, false where the plan has to refuse it.
    bool placesIt;
};

// Takes one FarOffset for each format; the instances below list them.
struct AnOffsetOfHours : testing::TestWithParam<FarOffset> {};

// Beside a picture, MPEG's clock wraps round long before 99999 s, and Ogg plays such a sound elsewhere. Where it is
// placed, it plays whole at 99999 s after the picture's 4 s: ffmpeg 5 had filled WMA's lead of silence from 0.
TEST_P(AnOffsetOfHours, PlaysTheSoundWholeWhereItBeginsOrIsRefused)
{
    const auto& [preset, codec, placesIt] = GetParam();
    // The film's own sound is left out, as the voice takes its place.
    const JobPtr far = makeJob(makeClip("talk.mp4", {.seconds = 4}), preset);
    far->EncodeAudioStreamsObjects = {{.codec = codec,
                                       .ExternalFile = makeClip("voice.wav", {.seconds = 4, .picture = ""}),
                                       .ExternalSeconds = 4,
                                       .AudioItOffset = "99999"}};
    const RunPlan plan = planOf(*far);
    // Two truth values are compared, so the test fails for a format that accepts the offset
    // wrongly as well as for one that refuses it wrongly.
    EXPECT_EQ(plan.refusal.has_value(), !placesIt);
    // A refusal ends the test here, since there is no output to read back.
    if (plan.refusal) {
        EXPECT_EQ(plan.refusal->text, "The sound of voice.wav would begin at 99999 s, after the job's 4 s have ended.");
        return;
    }
    const Conversion placed = convert(*far);
    ASSERT_TRUE(placed.succeeded) << placed.log;
    // The start and the length are both needed from the file: a sound whose lead was filled with
    // silence would end at the right time, but begin near 0 and last for hours.
    const ReadBack file = readBack(placed.output);
    const auto pictures = file.ofKind("video");
    const auto sounds = file.ofKind("audio");
    ASSERT_EQ(pictures.size(), 1U);
    ASSERT_EQ(sounds.size(), 1U);
    EXPECT_NEAR(pictures[0]->start, 0, 0.05);
    EXPECT_NEAR(pictures[0]->seconds, 4, 0.05);
    EXPECT_NEAR(sounds[0]->start, 99999, 0.05);
    EXPECT_NEAR(sounds[0]->seconds, 4, 0.1);
}

// The lambda names an instance after its preset. GoogleTest needs these names to be unique within
// the suite, so a second entry with the same preset would need another way of naming.
INSTANTIATE_TEST_SUITE_P(TypedValuesInLines, AnOffsetOfHours,
                         testing::Values(FarOffset{"MPEG TS Container [.ts]", "AC3", false},
                                         FarOffset{"OGG Container [.ogg]", "OGG", false},
                                         FarOffset{"ASF Container [.asf]", "WMAV2", true},
                                         FarOffset{"Matroska Container [.mkv]", "AC3", true},
                                         FarOffset{"H264 Main Profile [.mp4]", "AAC", true}),
                         [](const auto& info) { return testNameOf(info.param.preset); });

// An offset of 0 asks for what these formats do anyway and passes. One of 0.5 s cannot be kept,
// and the refusal has to name the format, the sound and the time.
TEST(TypedValuesInLines, AnOffsetIsRefusedWhereTheFormatBeginsEveryStreamAtOnce)
{
    // MXF, AVI and RealMedia start each stream at the file's start, and would play the voice from there.
    const QString film = makeClip("film.mp4", {.seconds = 4, .sounds = {}});
    const QString voice = makeClip("voice.wav", {.seconds = 4, .picture = ""});
    // The middle text is the format's name as the refusal words it, which is not the name of the
    // preset.
    const std::tuple<const char*, const char*, const char*> formats[]{
        {"MXF Container [.mxf]", "MXF", "PCM_S16LE"},
        {"AVI Container [.avi]", "AVI", "AC3"},
        {"RealMedia Container [.rm]", "RealMedia", "AC3"},
    };
    for (const auto& [preset, format, codec] : formats) {
        SCOPED_TRACE(preset);
        const JobPtr early = makeJob(film, preset);
        early->EncodeAudioStreamsObjects = {{.codec = codec, .ExternalFile = voice, .AudioItOffset = "0.5"}};
        const RunPlan refused = planOf(*early);
        ASSERT_TRUE(refused.refusal);
        EXPECT_EQ(refused.refusal->text,
                  QString(format)
                      + " begins every stream at once: the sound of voice.wav, given to begin at 0.5 s, would play "
                        "from the start.");
        early->EncodeAudioStreamsObjects[0].AudioItOffset = "0";
        EXPECT_FALSE(planOf(*early).refusal);
    }
}

// A size with an empty height is set aside as a whole and writes no filter. Both directions are
// tried, because DoNotScaleUpResolution by itself would keep the small source at its size even if
// the width were wrongly applied; the larger source has no such cover.
TEST(TypedValuesInLines, AWidthWithoutAHeightIsNoSize)
{
    // With the box, a source narrower than the width is written at its own size; a wider one keeps its size too.
    for (const auto& [source, width] : {std::pair{"64x48", "640"}, std::pair{"128x96", "64"}}) {
        const JobPtr job = makeJob(makeClip(QString("s%1.mp4").arg(source), {.size = source, .sounds = {}}));
        VideoObject& video = *job->EncodeVideoStreamsObjects;
        video.resolution = "Custom";
        video.resolutionX = width;
        video.resolutionY = "";
        video.DoNotScaleUpResolution = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(valueOf(argumentsOf(*job), "-vf"), "") << source;
        EXPECT_EQ(result.probed().size(), source);
    }
}

/// The job with a preset of its own settings in which one key holds another text, as a user's file may.
batchObject withPresetKey(const JobPtr& job, const QString& key, const QString& text)
{
    // The job is copied, so the caller's stays as it was. The changed line goes in front of the
    // complete preset, which may hold a line for the same key further down: the helper relies on
    // the first of the two being the one that counts.
    batchObject loaded = *job;
    applyPresetText(keyLine(key, text) + '\r' + presetText(loaded), loaded);
    return loaded;
}

// The texts enter through applyPresetText, as they would from a file. One that is taken must
// appear in the line in ffmpeg's terms, as 0.096M does as 96k; one that is not must give a refusal
// with an explanation, and may not fall back silently to another value.
TEST(TypedValuesInLines, EveryNumberKeyOfAPresetIsReadAsMeantOrRefusedWithItsReason)
{
    const QString source = makeClip("a.mp4", {.seconds = 2});
    const JobPtr job = makeJob(source);
    // The GOP settings are taken off automatic so that the cases for KeyintMin and GOPSize reach
    // the line.
    job->EncodeAdvancedObject.EncodeOption_GOPAutoSet = false;
    FilterObject fades = newFilter(FilterKind::AudioFade);
    // Gives the FilterAudiofadeIn0 cases a filter to act on.
    job->EncodeFilterObjects = {fades};
    // Each key's text, and what the line holds for it: empty where the job is refused.
    const struct {
        const char* key;
        const char* text;
        const char* written;
    } cases[] = {
        {"FilterAudiofadeIn0", "1500ms", "afade=in:st=0:d=1.5"},
        {"FilterAudiofadeIn0", "00:00:00.5", "afade=in:st=0:d=0.5"},
        {"FilterAudiofadeIn0", "1,5", ""},
        {"FilterAudiofadeIn0", "3/2", ""},
        {"KeyintMin", "2M", ""},
        {"KeyintMin", "99999999999", ""},
        {"KeyintMin", "12", "-keyint_min 12"},
        {"Qcompress", "abc", ""},
        {"CRF0", "23.5", ""},
        {"CRF0", "abc", ""},
        {"CRF0", "0", ""}, // Lossless, which the preset's Main profile cannot hold
        {"CRF0", "18", "-crf 18"},
        {"AdvancedQmin", "99", ""},
        {"GOPSize", "99999999999", ""},
        {"RCLookAhead", "99999999999", ""},
        {"Videox264Level", "3,1", ""},
        {"Videox264Level", "9.9", ""},
        {"Videox264Level", "31", "-level 31"},
        {"AudioBitrate0", "abc", ""},
        {"AudioBitrate0", "-64kbit/s", ""},
        {"AudioBitrate0", "0.096M", "-b:a:0 96k"},
        {"SampleRate0", "abc", ""},
        {"FPS0", "abc", ""},
        {"FPS0", "30000/1001", "-r 30000/1001"},
        {"GeneralVideoFOURCC", "toolong", ""},
        {"VideoMaxrate0", "99999999999", ""},
        // One answer for one text, whatever the key: a plus is the number's own, and a unit of another kind is none.
        {"GOPSize", "+30", "-g 30"},
        {"AudioBitrate0", "+96", "-b:a:0 96k"},
        {"FPS0", "25 kHz", ""},
        // A menu's row beyond its rows, and values beyond what the encoder or the muxer takes.
        {"AdvancedCoderType", "50", ""},
        {"Videox264AQStrength", "2147483647", ""},
        {"QDiff", "1.5", ""},
    };
    for (const auto& [key, text, written] : cases) {
        const batchObject loaded = withPresetKey(job, key, text);
        const RunPlan plan = planOf(loaded);
        // Taken from the plan just made, so that the line shown with a failure belongs to the
        // refusal that was checked.
        const QString line = joinWords(argumentsOf(plan.encode_FFmpegCommandLine, plan));
        if (QString(written).isEmpty()) {
            ASSERT_TRUE(plan.refusal) << key << ' ' << text << ": " << line;
            EXPECT_FALSE(plan.refusal->explanation.isEmpty()) << key;
        } else {
            ASSERT_FALSE(plan.refusal) << key << ' ' << text << ": " << plan.refusal->text;
            EXPECT_THAT(line, Holds(written)) << key << ' ' << text;
        }
    }
    // A mux rate is in kbit/s however large: 250000 are 250 Mbit/s.
    EXPECT_EQ(option_table::muxRateBits("250000"), 250'000'000);
    // A unit in the text replaces the kbit/s of a bare number: 2.5M is 2.5 million bit/s, without
    // a further factor of 1000.
    EXPECT_EQ(option_table::muxRateBits("2.5M"), 2'500'000);
    // The refusal names the preset's text, not the value that the field keeps in its place, which another rule refuses.
    FilterObject binaural = newFilter(FilterKind::Binaural);
    // With this profile the typed cut and feed count. The 700 and 45 set here are values that the
    // filter takes, so a refusal below comes from the preset's text.
    binaural.bs2bProfile = 3;
    binaural.bs2bFcut = 700;
    binaural.bs2bFeed = 45;
    batchObject levels = *job;
    levels.EncodeFilterObjects = {binaural};
    for (const auto& [key, text] : {std::pair{"Filterbs2bFcut0", "2001"}, std::pair{"Filterbs2bFeed0", "151"}}) {
        // withPresetKey takes a pointer, so the changed job is copied into a new one for each
        // round, and levels itself stays as it is.
        const RunPlan plan = planOf(withPresetKey(std::make_shared<batchObject>(levels), key, text));
        ASSERT_TRUE(plan.refusal) << key;
        EXPECT_THAT(plan.refusal->text, Holds(QString('"') + text + '"'));
    }
    // Set in the window, the field holds its own value again, and the job is no longer refused for the preset's.
    batchObject loaded = withPresetKey(job, "KeyintMin", "2M");
    loaded.EncodeAdvancedObject.EncodeOption_KeyintMin = 3;
    EXPECT_FALSE(planOf(loaded).refusal);
}

// An odd side goes up to the next even number, 641 to 642 and 481 to 482, and a note tells both
// sizes. A fraction is not rounded in this way, as it is no count of pixels to begin with.
TEST(TypedValuesInLines, AnOddSideIsWrittenEvenWithANoteAndAFractionIsRefused)
{
    const JobPtr job = makeJob(makeClip("b.mp4", {.seconds = 0.2, .size = "128x96", .sounds = {}}));
    VideoObject& video = *job->EncodeVideoStreamsObjects;
    video.resolution = "Custom";
    video.resolutionX = "641";
    video.resolutionY = "481";
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_EQ(result.probed().size(), "642x482");
    EXPECT_THAT(result.plan.StatusVideoNotes.join(' '), Holds("641x481 becomes 642x482"));
    // The variable is a reference into the job, so the next plan sees the change without setting
    // anything else.
    video.resolutionX = "1.5";
    ASSERT_TRUE(planOf(*job).refusal);
    EXPECT_EQ(planOf(*job).refusal->text, "The width \"1.5\" is no number of pixels.");
}

// The picture has 96 lines. A crop of 8 at the top leaves 88 and passes; one of 96 leaves none,
// and a negative one would reach outside the picture. The plan settles this, before ffmpeg is run.
TEST(TypedValuesInLines, ACropBelowZeroOrBeyondThePictureIsRefused)
{
    const JobPtr job = makeJob(makeClip("c.mp4", {.seconds = 0.2, .size = "128x96", .sounds = {}}));
    FilterObject crop = newFilter(FilterKind::Cropping);
    crop.CropCustom = true;
    for (const auto& [top, refused] : {std::pair{8, false}, {-8, true}, {96, true}, {9999, true}}) {
        crop.CropTop = top;
        job->EncodeFilterObjects = {crop};
        EXPECT_EQ(planOf(*job).refusal.has_value(), refused) << top;
    }
}

// Cases that the plan accepts are also converted, so a value that passes the plan but makes ffmpeg
// fail is found here. Refused ones need the expected phrase and an explanation. Every case starts
// from a new job, so none inherits the settings of the one before.
TEST(TypedValuesInLines, AValueWithinItsRangeConvertsOrIsRefusedBeforeTheRun)
{
    const QString source = makeClip("range.mp4", {.seconds = 2.5, .size = "320x240"});
    const QString voice = makeClip("voice.wav", {.seconds = 1, .picture = ""});
    struct Case {
        const char* what;
        std::function<void(batchObject&)> set;
        const char* refusal; ///< Empty where the job converts
    };
    // Turns a change to one filter into a change to a job. The returned lambda holds copies of
    // both arguments, because it is called long after they have gone. It replaces the job's whole
    // list of filters, so the filter under test stands alone.
    const auto filtered = [](FilterKind kind, const std::function<void(FilterObject&)>& set) {
        return [kind, set](batchObject& job) {
            FilterObject filter = newFilter(kind);
            set(filter);
            job.EncodeFilterObjects = {filter};
        };
    };
    const Case cases[] = {
        {"an odd width of the Scale filter", filtered(FilterKind::Scale, [](FilterObject& f) { f.ScaleWidth = 7; }),
         ""},
        {"a crop that leaves one line",
         filtered(FilterKind::Cropping,
                  [](FilterObject& f) {
                      // Of the 240 lines, 240 - 119 - 120 = 1 is left. That is more than nothing,
                      // yet it is refused.
                      f.CropCustom = true;
                      f.CropTop = 119;
                      f.CropBottom = 120;
                  }),
         "leaves a single line"},
        {"drawn text at a position divided by nothing",
         filtered(FilterKind::DrawText, [](FilterObject& f) { f.DrawTextPosX = "(w-text_w)/0"; }), "position X"},
        {"drawn text at a position that is no number",
         filtered(FilterKind::DrawText, [](FilterObject& f) { f.DrawTextPosX = "abc"; }), "position X"},
        {"drawn text so far that drawtext's place in 32 bits wraps round, where 5.1 crashes",
         filtered(FilterKind::DrawText, [](FilterObject& f) { f.DrawTextPosY = "-2147483648"; }), "position Y"},
        {"drawn text far beyond the picture",
         filtered(FilterKind::DrawText, [](FilterObject& f) { f.DrawTextPosX = "1000000000"; }), ""},
        {"drawn text at a fraction of a pixel, as at -0.4 or 3/2",
         filtered(FilterKind::DrawText, [](FilterObject& f) { f.DrawTextPosX = "0.4"; }), ""},
        {"drawn text of a size of 1_000",
         filtered(FilterKind::DrawText, [](FilterObject& f) { f.DrawTextSize = "1_000"; }), "size of the drawn text"},
        {"a timecode larger than FreeType draws any glyph",
         filtered(FilterKind::RenderTimecode, [](FilterObject& f) { f.RenderTimecodeFontSize = "65536"; }),
         "font size of the rendered timecode"},
        {"a bs2b cut beyond what it takes",
         filtered(FilterKind::Binaural,
                  [](FilterObject& f) {
                      f.bs2bProfile = 3;
                      f.bs2bFcut = 2001;
                  }),
         "cut frequency of 2001"},
        {"a trim that starts past the end",
         [](batchObject& job) {
             // The source lasts 2.5 s, so a start at 5 s finds nothing to read, wherever the stop
             // lies.
             job.EncodeTrimming = true;
             job.EncodeTrimmingStart = "00:00:05";
             job.EncodeTrimmingStop = "00:00:08";
         },
         "past the end of the source"},
        {"a trim that starts after it ends",
         [](batchObject& job) {
             job.EncodeTrimming = true;
             // Both times are 1 s, but the start adds 5 frames and the stop none. Comparing the
             // times without their frames would miss that the start comes later.
             job.EncodeTrimmingStart = job.EncodeTrimmingStop = "00:00:01";
             job.EncodeTrimmingStartFrame = "5";
             job.EncodeTrimmingStopFrame = "0";
         },
         "nothing of the source lies between"},
        {"a sound given to begin before the source by longer than it lasts",
         [voice](batchObject& job) {
             // A sound of 1 s that begins 10 s before the source is over 9 s before the source
             // starts, so none of it would be heard.
             job.EncodeAudioStreamsObjects = {
                 {.codec = "AAC", .ExternalFile = voice, .ExternalSeconds = 1, .AudioItOffset = "-10"}};
         },
         "passes all of it"},
        {"the same, once a preset that names the same sound is applied",
         [voice](batchObject& job) {
             job.EncodeAudioStreamsObjects = {
                 {.codec = "AAC", .ExternalFile = voice, .ExternalSeconds = 1, .AudioItOffset = "-10"}};
             // Writes the job's settings out and applies them to the same job. The length of the
             // sound has to be known afterwards as before, since the refusal depends on it.
             applyPresetText(presetText(job), job);
         },
         "passes all of it"},
        {"a rendered timecode of 25 frames in a second",
         filtered(FilterKind::RenderTimecode, [](FilterObject& f) { f.RenderTimeCodeStart = "00:00:00:25"; }),
         "no time of its clock"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        batchObject job = *makeJob(source);
        each.set(job);
        const RunPlan plan = planOf(job);
        if (QString(each.refusal).isEmpty()) {
            ASSERT_FALSE(plan.refusal) << plan.refusal->text;
            const Conversion result = convert(job);
            ASSERT_TRUE(result.succeeded) << result.log;
        } else {
            ASSERT_TRUE(plan.refusal) << joinWords(argumentsOf(plan.encode_FFmpegCommandLine, plan));
            EXPECT_THAT(plan.refusal->text, Holds(each.refusal));
            EXPECT_FALSE(plan.refusal->explanation.isEmpty());
        }
    }
    // The odd width is written even, and the job says so.
    batchObject scaled = *makeJob(source);
    // The lambda that filtered returns is called at once on this job. The table above checks that
    // this width converts; here the size in the output and the note are looked at too.
    filtered(FilterKind::Scale, [](FilterObject& f) { f.ScaleWidth = 7; })(scaled);
    const Conversion result = convert(scaled);
    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_EQ(result.probed().video.at(0)["width"].toInt(), 8);
    EXPECT_THAT(result.plan.StatusVideoNotes.join(' '), Holds("width of 7 becomes 8"));
}

TEST(TypedValuesInLines, AMaximumRateUnderConstantQualityHoldsTheFileToIt)
{
    // x264 ignores a maximum rate that has no buffer to hold it to: this clip takes 5.6 Mbit/s at its CRF. Over 4 s, a
    // buffer of two seconds lets the file run above the maximum by half of it at most.
    const QString busy = makeClip(
        "busy.mp4", {.seconds = 4, .size = "320x240", .picture = "testsrc2,noise=alls=20:allf=t", .sounds = {}});
    const JobPtr job = makeJob(busy);
    job->EncodeVideoStreamsObjects->Maxrate = "300";
    job->EncodeVideoStreamsObjects->bufsize = "";
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    // With the buffer left empty, the line gets two seconds at the maximum rate: 2 * 300k.
    EXPECT_EQ(valueOf(argumentsOf(*job), "-bufsize:v"), "600k");
    EXPECT_THAT(result.plan.StatusVideoNotes.join(' '), Holds("needs a buffer"));
    // At the most, 4 s at 300 kbit/s and one full buffer of 600 kbit are written: 1800 kbit, or
    // 450 kbit/s over the 4 s. The clip has no sound, so the file's rate is that of the picture,
    // apart from the container's own bytes.
    EXPECT_LT(result.probed().format["bit_rate"].toDouble(), 450'000) << joinWords(argumentsOf(*job));
}

TEST(TypedValuesInLines, AValueThatTheEncoderOrFilterHoldsToLessIsSaid)
{
    // Each pair: the last value that acts as typed, and the first that acts as another, as measured on both versions.
    const QString source = makeClip("held.mp4", {.seconds = 0.5, .size = "320x240"});
    struct Case {
        const char* what;
        const char* preset;
        std::function<void(batchObject&, int)> set;
        int taken, held;
        // Has to be among the notes for the held value and must be missing for the taken one.
        const char* note;
    };
    // The value is passed in at the call, so that one case can be tried with both of its numbers.
    const auto filtered = [](FilterKind kind, const std::function<void(FilterObject&, int)>& set) {
        return [kind, set](batchObject& job, int value) {
            FilterObject filter = newFilter(kind);
            set(filter, value);
            job.EncodeFilterObjects = {filter};
        };
    };
    // The vignette's angle counts in hundredths: 157 gives 1.57, just under π/2 = 1.5708, and 158
    // gives 1.58, just over it.
    const Case cases[] = {
        {"a vignette's angle", "H264 Main Profile [.mp4]",
         filtered(FilterKind::Vignette, [](FilterObject& f, int angle) { f.VignetteAngle = angle; }), 157, 158,
         "becomes π/2"},
        {"an edge's low threshold", "H264 Main Profile [.mp4]",
         filtered(FilterKind::EdgeDetect,
                  [](FilterObject& f, int low) {
                      // The low threshold is measured against this one: 19 equals it and acts as
                      // typed, while 20 lies above it.
                      f.EdgeDetectHigh = 19;
                      f.EdgeDetectLow = low;
                  }),
         19, 20, "finds no weaker edges"},
        {"x264's least GOP length", "H264 Main Profile [.mp4]",
         [](batchObject& job, int least) {
             job.EncodeAdvancedObject.EncodeOption_GOPAutoSet = false;
             // x264 takes a least length of at most half the GOP length plus one: 50 / 2 + 1 = 26.
             job.EncodeAdvancedObject.EncodeOption_GOPSize = "50";
             job.EncodeAdvancedObject.EncodeOption_KeyintMin = least;
         },
         26, 27, "becomes 26"},
        {"x264's least GOP length beside its own GOP length", "H264 Main Profile [.mp4]",
         [](batchObject& job, int least) {
             job.EncodeAdvancedObject.EncodeOption_GOPAutoSet = false;
             // With no length typed, x264 uses its own GOP length of 250, and the same rule gives
             // 250 / 2 + 1 = 126.
             job.EncodeAdvancedObject.EncodeOption_GOPSize = Stored::Auto;
             job.EncodeAdvancedObject.EncodeOption_KeyintMin = least;
         },
         126, 127, "becomes 126"},
        {"x264's least quantizer", "H264 Main Profile [.mp4]",
         [](batchObject& job, int least) {
             job.EncodeAdvancedObject.EncodeOption_264Profile = 0;
             job.EncodeAdvancedObject.EncodeOption_Qmin = least;
             // Keeps the upper bound from lying below a Qmin of 52, so that the order of the two
             // is not what the plan objects to.
             job.EncodeAdvancedObject.EncodeOption_Qmax = 52;
         },
         51, 52, "A Qmin of 52 is one of 51"},
        {"x264's step between quantizers", "H264 Main Profile [.mp4]",
         [](batchObject& job, int step) {
             job.EncodeAdvancedObject.EncodeOption_264Profile = 0;
             job.EncodeAdvancedObject.EncodeOption_QDiff = step;
         },
         69, 70, "is one of 69"},
        {"a fade's alpha", "H264 Main Profile [.mp4]",
         filtered(FilterKind::VideoFade,
                  [](FilterObject& f, int alpha) {
                      // The numbers of this case run the other way: 100 is the one taken as typed,
                      // and the lower 60 is the one that gets the note.
                      f.FadeIn = 0.2;
                      f.FadeAlpha = alpha;
                  }),
         100, 60, "fades the whole alpha"},
        {"VP8's speed", "WEBM Container [.webm]",
         [](batchObject& job, int speed) { job.EncodeAdvancedObject.EncodeOption_VP8Speed = speed; }, 5, 6,
         "codes as 5"},
        {"VP8's speed below 0", "WEBM Container [.webm]",
         [](batchObject& job, int speed) { job.EncodeAdvancedObject.EncodeOption_VP8Speed = speed; }, 0, -1,
         "codes as 0"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Both values get a job of their own, so nothing that the first one set can reach the
        // second.
        for (const int value : {each.taken, each.held}) {
            const JobPtr job = makeJob(source, each.preset);
            each.set(*job, value);
            const RunPlan plan = planOf(*job);
            ASSERT_FALSE(plan.refusal) << plan.refusal->text;
            // The note must appear at the held value and not before it, so a limit that is off by
            // one in either direction fails. Neither value is refused: the job may run, and its
            // user is told what the value becomes.
            EXPECT_EQ(plan.StatusVideoNotes.join(' ').contains(each.note), value == each.held)
                << value << ": " << plan.StatusVideoNotes.join(' ');
        }
    }
    // VP8's Best time takes no speed at all.
    const JobPtr best = makeJob(source, "WEBM Container [.webm]");
    best->EncodeAdvancedObject.EncodeOption_VP8DeadLine = 1;
    // A speed of 2 lies within the 0 to 5 that the cases above show as taken, so the note can only
    // come from the deadline.
    best->EncodeAdvancedObject.EncodeOption_VP8Speed = 2;
    EXPECT_THAT(planOf(*best).StatusVideoNotes.join(' '), Holds("changes nothing"));
}

// Slices may be typed with or without their word, and partitions may be combined in ways that the
// menu does not offer. In the last case "Disable" is a choice for the slices that needs no
// refusal, so it is the partitions' "junk" that refuses the job.
TEST(TypedValuesInLines, SlicesAndPartitionsThatTheMenusDoNotWriteAreReadOrRefused)
{
    const QString source = makeClip("slices.mp4", {.seconds = 0.2, .size = "320x240"});
    const JobPtr job = makeJob(source, "H264 Main Profile [.mp4]");
    job->EncodeAdvancedObject.EncodeOption_264Profile = 0;
    const struct {
        const char* slices;
        const char* partitions;
        const char* written; ///< Empty where the job is refused
    } cases[] = {
        {"6 slices", "partp8x8+partp4x4", "-slices 6"},
        {"15", "all", "-slices 15"},
        {"40 slices", "Default", "-slices 40"},
        {"1e9 slices", "Default", ""},
        {"1,5", "Default", ""},
        {"Disable", "junk", ""},
    };
    for (const auto& [slices, partitions, written] : cases) {
        SCOPED_TRACE(slices + std::string(" ") + partitions);
        job->EncodeAdvancedObject.EncodeOption_ThreadSlides = slices;
        job->EncodeAdvancedObject.EncodeOption_264Partitions = partitions;
        const RunPlan plan = planOf(*job);
        // Looks at the first character of the expected text, which is 0 when the text is empty and
        // the job has to be refused.
        EXPECT_EQ(!plan.refusal, *written != 0);
        if (*written != 0) {
            EXPECT_THAT(plan.encode_FFmpegCommandLine, Holds(written));
        }
    }
    // x264 codes 15 rows of macroblocks at 240 lines, one slice each at most.
    job->EncodeAdvancedObject.EncodeOption_ThreadSlides = "40 slices";
    job->EncodeAdvancedObject.EncodeOption_264Partitions = "Default";
    EXPECT_THAT(planOf(*job).StatusVideoNotes.join(' '), Holds("40 slices become 15"));
}

TEST(TypedValuesInLines, ChannelsThatAreNoRowOfTheMenuAreRefusedAndARowAsTypedIsTheRow)
{
    const QString source = makeClip("channels.mp4", {.seconds = 0.2});
    const struct {
        const char* typed;
        const char* written; ///< Empty where the job is refused
    } cases[] = {{"mono ", "-ac:a:0 1"}, {"STEREO", "-ac:a:0 2"}, {"1", ""}, {"abc", ""}, {"5.1(side)", ""}};
    for (const auto& [typed, written] : cases) {
        SCOPED_TRACE(typed);
        const JobPtr job = makeJob(source, "H264 Main Profile [.mp4]");
        QString preset = presetText(*job);
        // Replaces the preset's own line for the key, whatever value it held, as [^<]* runs up to
        // the closing tag. If the pattern found nothing, the text would stay as it was and the
        // cases that expect a refusal would fail.
        preset.replace(QRegularExpression("<key>AudioChannels0 [^<]*</key>"),
                       QString("<key>AudioChannels0 %1</key>").arg(typed));
        applyPresetText(preset, *job);
        const RunPlan plan = planOf(*job);
        // This check does not end the test when it fails, so the code below asks again whether
        // there is a refusal before it reads the text.
        EXPECT_EQ(!plan.refusal, *written != 0);
        if (*written != 0) {
            EXPECT_THAT(plan.encode_FFmpegCommandLine, Holds(written));
        } else if (plan.refusal) {
            EXPECT_THAT(plan.refusal->text, Holds("no row of the menu"));
        }
    }
}

TEST(TypedValuesInLines, AFileOfMoreStreamsThanFFmpegWritesIsRefused)
{
    // ffmpeg opens no output of more than 1000 streams, and fails before it writes.
    const QString source = makeClip("streams.mp4", {.seconds = 0.2});
    for (const std::size_t sounds : {999U, 1000U}) {
        const JobPtr job = makeJob(source, "H264 Main Profile [.mp4]");
        // Fills the list with copies of the job's first sound. With the picture, 999 sounds make
        // 1000 streams, which is still allowed, and 1000 sounds make 1001.
        job->EncodeAudioStreamsObjects.resize(sounds, job->EncodeAudioStreamsObjects.front());
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal.has_value(), sounds == 1000) << sounds;
        if (plan.refusal) {
            EXPECT_THAT(plan.refusal->text, Holds("1001 streams"));
        }
    }
}

// An argument longer than the system allows would keep ffmpeg from starting at all, and its log
// could not give the reason. The plan therefore has to find it, and to name the filter and the
// length of its text.
TEST(TypedValuesInLines, ADrawnTextTooLongForOneArgumentIsRefusedBeforeTheRun)
{
    const QString source = makeClip("text.mp4", {.seconds = 0.2, .size = "320x240"});
    // The two lengths lie far to either side of the limit, so the test shows that there is one
    // without fixing where. The 100,000 in the check below merely tells the two apart.
    for (const int length : {1000, 200'000}) {
        const JobPtr job = makeJob(source, "H264 Main Profile [.mp4]");
        FilterObject filter = newFilter(FilterKind::DrawText);
        filter.DrawTextText = QString(length, 'a');
        job->EncodeFilterObjects = {filter};
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal.has_value(), length > 100'000) << length;
        if (plan.refusal) {
            EXPECT_THAT(plan.refusal->text, Holds("The text of Draw Text holds 200000 characters"));
        }
    }
}

TEST(TypedValuesInLines, AMenuRowThatTheLineLeavesOutIsSaid)
{
    // The page greys these rows; a preset may hold one all the same, and the line is then that of no choice at all.
    const QString source = makeClip("rows.mp4", {.seconds = 0.5, .size = "320x240"});
    const struct {
        int coder;
        int profile; ///< Of H264: 1 is the baseline
        const char* coderOption;
        bool said;
    } cases[] = {
        {3, 0, "ac", false},
        {4, 0, "", true},  // Raw, which no ffmpeg of ours has
        {3, 1, "", true},  // CABAC, which the baseline profile lacks
        {1, 1, "", false}, // No CABAC, which is what the baseline profile does
    };
    for (const auto& [coder, profile, coderOption, said] : cases) {
        const JobPtr job = makeJob(source);
        job->EncodeAdvancedObject.EncodeOption_CoderType = coder;
        job->EncodeAdvancedObject.EncodeOption_264Profile = profile;
        // The coder is given once more through the preset's key, which is the way for a greyed row
        // to get into a job.
        const batchObject loaded = withPresetKey(job, "AdvancedCoderType", QString::number(coder));
        const RunPlan plan = planOf(loaded);
        ASSERT_FALSE(plan.refusal) << coder << ": " << plan.refusal->text;
        // A line without the option gives an empty text here, which is what three of the four
        // cases expect.
        EXPECT_EQ(valueOf(argumentsOf(plan.encode_FFmpegCommandLine, plan), "-coder"), coderOption) << coder;
        // The note appears when leaving the option out changes what the user gets. Row 1 is left
        // out under the baseline profile too, but that profile codes without CABAC in any case, so
        // there is nothing to tell.
        EXPECT_EQ(plan.StatusVideoNotes.join(' ').contains("The coder type that the job holds is not written"), said)
            << coder << ' ' << profile << ": " << plan.StatusVideoNotes.join(' ');
    }
}

TEST(TypedValuesInLines, AConstantQuantizerSetsTheQualityInPlaceOfTheBitrate)
{
    // x264 keeps to the quantizer and x265 to the bitrate when both are given: neither file would be what was typed.
    const QString source = makeClip("quantized.mp4", {.seconds = 1, .size = "320x240", .sounds = {}});
    // The number is the largest quantizer that the encoder takes. The last check of the round goes
    // one beyond it, to 70 and 52.
    for (const auto& [preset, coarsest] :
         {std::pair{"H264 Main Profile [.mp4]", 69}, std::pair{"H265 Main Profile [.mp4]", 51}}) {
        SCOPED_TRACE(preset);
        // Builds a new job that holds both a bitrate of 800 kbit/s and a quantizer, which is the
        // conflict under test. Constant quality is turned off, so that it is not a third answer to
        // the same question.
        const auto quantized = [&](int qp) {
            const JobPtr job = makeJob(source, preset);
            job->EncodeVideoStreamsObjects->CRF = -1;
            job->EncodeVideoStreamsObjects->bitratePreset = 0;
            job->EncodeVideoStreamsObjects->bitrateManual = "800";
            job->EncodeAdvancedObject.EncodeOption_QConstant = qp;
            return job;
        };
        // Holds the sizes for the quantizers 10 and 40, in that order. The finer one has to give
        // more than twice the bytes, which it would not if the bitrate still ruled.
        std::vector<qint64> sizes;
        for (const int qp : {10, 40}) {
            const JobPtr job = quantized(qp);
            const QStringList arguments = argumentsOf(*job);
            EXPECT_EQ(valueOf(arguments, "-qp"), QString::number(qp));
            // The bitrate has to be gone and not just followed by -qp, since the two encoders
            // settle the conflict in opposite ways.
            EXPECT_FALSE(arguments.contains("-b:v")) << joinWords(arguments);
            const Conversion result = convert(*job);
            ASSERT_TRUE(result.succeeded) << result.log;
            EXPECT_THAT(result.plan.StatusVideoNotes.join(' '), Holds("no bitrate is written"));
            sizes.push_back(QFileInfo(result.output).size());
        }
        // At 800 kbit/s the second would weigh 100 kB whatever the quantizer.
        EXPECT_GT(sizes[0], 2 * sizes[1]);
        // Nothing is converted here: the plan has to know the encoder's limit, and its refusal has
        // to name the number that was typed.
        const RunPlan beyond = planOf(*quantized(coarsest + 1));
        ASSERT_TRUE(beyond.refusal);
        EXPECT_THAT(beyond.refusal->text, Holds("takes no constant quantizer of " + QString::number(coarsest + 1)));
    }
}

} // namespace
} // namespace tovicut
