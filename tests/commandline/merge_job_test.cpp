/*
 * Joins small generated clips into one output, by copying their streams or by encoding them anew,
 * and checks what comes out by reading it back. The path through a test is makeClip for the
 * sources, batchOf for a job per source, planOf for the command lines under a merge request, and
 * runPlan for the run and its log. Settings for the whole join are put on the first job of the
 * batch. Expected sizes, rates, frame counts and onsets are worked out from the clips by hand and
 * compared with a tolerance.
 */
#include "base/numbers.h"
#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

#include <QFile>
#include <QImage>

#include <functional>
#include <numeric>

namespace tovicut {
namespace {

// Makes one job per source, in the order in which the clips are joined. The list must not be
// empty, as the first job is used unconditionally.
std::vector<JobPtr> batchOf(const QStringList& sources, const QString& preset = "MP4 Container [.mp4]")
{
    std::vector<JobPtr> batch;
    for (const QString& source : sources)
        batch.push_back(makeJob(source, preset));
    // The output is named on the first job alone. Runs of the same batch therefore write to the
    // same path, and a loop over requests has to read a result back before the next run.
    batch.front()->outputFile = scratchPath("out/merged.mp4");
    return batch;
}

/// Shown 36x64, at 30 fps, with stereo sound at 44.1 kHz.
QString turnedPortrait()
{
    return makeTurnedClip("portrait.mp4", {.seconds = 1,
                                           .size = "36x64",
                                           .rate = "30",
                                           .picture = uprightPicture,
                                           .sounds = {"sine=sample_rate=44100"},
                                           .options = {"-ac", "2"}});
}

TEST(Merge, ByEncodingBringsEachClipUprightIntoTheFirstClipsFrameInItsOwnShape)
{
    // An empty list of sounds gives a clip without sound, which the third mix needs.
    const auto landscape = [](const QString& name, const QStringList& sounds = {"sine=sample_rate=48000"}) {
        return makeClip(
            name,
            {.seconds = 1, .size = "64x36", .picture = uprightPicture, .sounds = sounds, .options = {"-ac", "2"}});
    };
    // Differs from the other clips in shape, frame rate, sample rate and channel count at once, so
    // that the join has to convert all four.
    const auto fourThree = [] {
        return makeClip("4-3.mp4", {.seconds = 1,
                                    .size = "48x36",
                                    .rate = "30000/1001",
                                    .picture = uprightPicture,
                                    .sounds = {"sine=sample_rate=32000"},
                                    .options = {"-ac", "1"}});
    };
    // Stored as 64x48 with pixels 4/3 as wide as they are high, the picture is shown about 85x48,
    // which is 16:9 like the landscape clips.
    const auto anamorphic = [](const QStringList& options) {
        return makeClip("wide.mp4",
                        {.seconds = 1, .size = "64x48", .picture = uprightPicture + ",setsar=4/3", .options = options});
    };
    struct Mix {
        const char* name;
        // A function, so that the clips of a mix are made when its turn comes and not while the
        // table is built.
        std::function<QStringList()> clips;
        QString frame; ///< "64x36 1:1"
        // The size that each clip's picture should have inside the frame, in stored pixels and
        // without the bars, one entry per clip in the order of the join.
        std::vector<QSize> pictures;
        QString sound; ///< Of the output, as the first clip has it
        // Where sound sets in after silence. Left empty, it demands that there is no such place:
        // Pointwise also fails where the two lists differ in length.
        std::vector<double> onsets;
    };
    const Mix mixes[] = {
        {"a portrait clip among landscape ones of other rates and sounds",
         [&] {
             // In a frame 36 high, the 36x64 portrait shrinks to 36 * 36 / 64 = 20.25, so about 20
             // wide, while the 48x36 clip fits as it is.
             return QStringList{landscape("landscape.mp4"), turnedPortrait(), fourThree()};
         },
         "64x36 1:1",
         {{64, 36}, {20, 36}, {48, 36}},
         "48000 stereo"},
        {"landscape clips, one anamorphic and with 5.1 sound, in a portrait clip's frame",
         [&] {
             // Both later clips are shown at 16:9, so in a frame 36 wide they are 36 * 9 / 16 =
             // 20.25, about 20 high. Scaling the anamorphic one by its stored 64x48 would make it
             // 27 high.
             return QStringList{turnedPortrait(), anamorphic({"-ac", "6"}), landscape("landscape.mp4")};
         },
         "36x64 1:1",
         {{36, 64}, {36, 20}, {36, 20}},
         "44100 stereo"},
        {"square pixels and a clip without sound in an anamorphic frame",
         [&] {
             // The frame is shown at 16:9, so the 64x36 clip fills all of its 64x48 stored pixels.
             // The 4:3 clip is shown 64 wide at a height of 48, which is 64 / (4/3) = 48 stored
             // pixels. The silent clip lasts from 1 s to 2 s, hence the one onset at 2.
             return QStringList{anamorphic({"-ac", "2"}), landscape("silent.mp4", {}), fourThree()};
         },
         "64x48 4:3",
         {{64, 48}, {64, 48}, {48, 48}},
         "48000 stereo",
         {2}},
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        const Conversion result = runPlan(planOf(batchOf(mix.clips()), ComplexFilterMergeRequest{}));
        ASSERT_TRUE(result.succeeded) << result.log;
        const ProbedFile merged = result.probed();
        ASSERT_EQ(merged.video.size(), 1);
        ASSERT_EQ(merged.audio.size(), 1);
        EXPECT_EQ(merged.size() + ' ' + merged.video[0]["sample_aspect_ratio"], mix.frame);
        EXPECT_EQ(merged.audio[0]["sample_rate"] + ' ' + merged.audio[0]["channel_layout"], mix.sound);
        EXPECT_NEAR(leadingNumber(merged.video[0]["duration"]), 3, 0.1);
        EXPECT_NEAR(leadingNumber(merged.audio[0]["duration"]), 3, 0.1);
        EXPECT_THAT(soundOnsets(result.output), testing::Pointwise(testing::DoubleNear(0.03), mix.onsets));

        // Each part keeps its place: its shape from its first frames to its last.
        const QString rate = merged.video[0]["r_frame_rate"];
        // The rate is read as a fraction: "30000/1001" gives about 29.97. At 30 fps, the middle of
        // the second part is frame 1.5 * 30 = 45.
        const double perSecond = rate.section('/', 0, 0).toDouble() / rate.section('/', 1).toDouble();
        std::vector<int> numbers;
        for (std::size_t part = 0; part < mix.pictures.size(); ++part) {
            for (const double at : {0.15, 0.5, 0.85})
                numbers.push_back(qRound((double(part) + at) * perSecond));
        }
        const std::vector<QImage> frames = framesNumbered(result.output, numbers);
        // Has to stop the test here: the loop below uses one index for the frames, their numbers
        // and the expected pictures.
        ASSERT_EQ(frames.size(), numbers.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Three frames are taken from each part, so frames 0 to 2 belong to the first clip, 3
            // to 5 to the second and 6 to 8 to the third.
            const QSize expected = mix.pictures[i / 3];
            const QRect picture = pictureIn(frames[i]);
            EXPECT_NEAR(picture.width(), expected.width(), 2) << "frame " << numbers[i];
            EXPECT_NEAR(picture.height(), expected.height(), 2) << "frame " << numbers[i];
            EXPECT_NEAR(picture.center().x(), frames[i].width() / 2, 2) << "frame " << numbers[i];
            EXPECT_TRUE(isUpright(frames[i], picture)) << "frame " << numbers[i];
        }
    }
}

TEST(Merge, JoinsTwoClipsEitherWay)
{
    // The apostrophe and the blank in the first name have to survive both ways of handing the
    // files to ffmpeg.
    const auto batch = batchOf({makeClip("it's a.mp4", {.seconds = 1}), makeClip("b.mp4", {.seconds = 1})});
    for (const BuildRequest& request :
         {BuildRequest(ConcatMergeRequest{}), BuildRequest(ComplexFilterMergeRequest{})}) {
        const Conversion result = runPlan(planOf(batch, request));
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(result.probed().codecs(), "h264 aac");
        EXPECT_NEAR(result.probed().seconds, 2, 0.1);
        // The length is known before the run in two places, and both have to agree with the length
        // that is read back.
        EXPECT_NEAR(result.plan.expectedSeconds, 2, 0.1);
        ASSERT_TRUE(result.plan.promise);
        EXPECT_NEAR(result.plan.promise->seconds, 2, 0.1);
    }
}

TEST(Merge, PromisesTheLengthOfAllClipsAsTheFirstOnesTrimmingLeavesThem)
{
    // The last clip is white so that its end can be told from the clips before it.
    const auto batch = batchOf({makeClip("a.mp4", {.seconds = 2}), makeClip("b.mp4", {.seconds = 2}),
                                makeClip("c.mp4", {.seconds = 2, .picture = "color=white"})});
    batchObject& first = *batch.front();
    first.EncodeTrimming = true;
    first.EncodeTrimmingStart = "00:00:01";
    first.EncodeTrimmingLength = "00:00:10";
    struct Case {
        BuildRequest request;
        QString length;
        double seconds;
    };
    // A copy can only seek in the joined clips; encoding cuts the first one alone, also short of its end.
    const Case cases[] = {{ComplexFilterMergeRequest{}, "00:00:10", 5},
                          {ConcatMergeRequest{}, "00:00:10", 5},
                          {ComplexFilterMergeRequest{}, "00:00:00", 4.5},
                          {ConcatMergeRequest{}, "00:00:00", 5}};
    for (const Case& trim : cases) {
        first.EncodeTrimmingLength = trim.length;
        // With "00:00:00" as the length, the stop frame alone makes it 0.5 s. It is emptied for
        // the other cases, since all of them share the same first job.
        first.EncodeTrimmingStopFrame = trim.length == "00:00:00" ? "50" : "";
        SCOPED_TRACE(trim.seconds);
        const Conversion result = runPlan(planOf(batch, trim.request));
        ASSERT_TRUE(result.succeeded) << result.log;
        ASSERT_TRUE(result.plan.promise);
        EXPECT_NEAR(result.plan.promise->seconds, trim.seconds, 0.05);
        EXPECT_NEAR(result.probed().seconds, trim.seconds, 0.1);
        EXPECT_NEAR(leadingNumber(result.probed().audio.at(0)["duration"]), trim.seconds, 0.1);
        // The last clip is whole: white up to its end.
        EXPECT_GT(frameAt(result.output, trim.seconds - 0.2).pixelColor(8, 8).blue(), 200);
    }
}

TEST(Merge, ByEncodingRunsTheFirstJobsFiltersOnTheJoinedPictureAndSound)
{
    // Three unlike clips, so that a filter applied to one clip instead of the join shows: the
    // second is square, the third white.
    const auto batch = batchOf({makeClip("a.mp4", {.seconds = 1}), makeClip("b.mp4", {.seconds = 1, .size = "96x96"}),
                                makeClip("c.mp4", {.seconds = 1, .picture = "color=white"})});
    batchObject& first = *batch.front();
    FilterObject crop = newFilter(FilterKind::Cropping);
    crop.CropCustom = true;
    crop.CropTop = 8;
    crop.CropBottom = 8;
    FilterObject fade = newFilter(FilterKind::VideoFade);
    fade.FadeOut = 1;
    FilterObject volume = newFilter(FilterKind::Volume);
    volume.Volume = -12;
    first.EncodeFilterObjects = {crop, fade, volume};

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    const ProbedFile merged = result.probed();
    // The crop takes 8 lines off the top and 8 off the bottom of the first clip's frame: 48 - 16 =
    // 32.
    EXPECT_EQ(merged.size(), "64x32");
    ASSERT_TRUE(result.plan.frame);
    EXPECT_EQ(result.plan.frame->size, QSize(64, 32));
    EXPECT_NEAR(merged.seconds, 3, 0.1);
    // The second clip is the measure, though the volume filter is set on the first job: the filter
    // has to reach the sound of the join.
    EXPECT_NEAR(peakVolume(result.output), peakVolume(batch[1]->sourcePath) - 12, 1.5);
    // The fade ends the joined picture, not the first clip: the last clip is white until it fades.
    EXPECT_GT(frameAt(result.output, 2.1).pixelColor(8, 8).red(), 200);
    // A fade of 1 s ends at 3 s. At 2.1 s it has taken about a tenth of the white, and at 2.95 s
    // about a twentieth is left.
    EXPECT_LT(frameAt(result.output, 2.95).pixelColor(8, 8).red(), 60);
    // The square clip keeps its shape in the first one's frame before the crop: 48x48 between bars, cut to 48x32.
    EXPECT_NEAR(pictureIn(frameAt(result.output, 1.5)).width(), 48, 2);
}

TEST(Merge, ByEncodingFadesTheJoinedSoundAtTheEndOfTheJoinAndTakesNoTempo)
{
    // The first clip keeps 0.5 s to 1.5 s, so the later clips begin at 1 s and 2 s and the join
    // ends at 3 s.
    const auto batch = batchOf(
        {makeClip("a.mp4", {.seconds = 2}), makeClip("b.mp4", {.seconds = 1}), makeClip("c.mp4", {.seconds = 1})});
    batchObject& first = *batch.front();
    first.EncodeTrimming = true;
    first.EncodeTrimmingStart = "00:00:00";
    first.EncodeTrimmingStartFrame = "50";
    first.EncodeTrimmingStop = "00:00:01";
    first.EncodeTrimmingStopFrame = "50";
    FilterObject fade = newFilter(FilterKind::AudioFade);
    // Runs from 2.5 s to 3 s of the join. Timed by the first clip alone, it would be over at 1 s.
    fade.AudioFadeOut = 0.5;
    first.EncodeFilterObjects = {fade};

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_NEAR(result.probed().seconds, 3, 0.1);
    // Faded out from the first clip's trimmed end on, the later clips were silent.
    const double heard = peakVolume(result.output, "atrim=1.1:2.4");
    // The span from 1.1 s to 2.4 s lies within the later clips and before the fade. Its peak must
    // be audible in itself, or the comparison that follows would say little.
    EXPECT_GT(heard, -30) << result.log;
    // With 0.07 s of the 0.5 s left, a linear fade is down to 0.14 of the amplitude, about 17 dB
    // lower.
    EXPECT_LT(peakVolume(result.output, "atrim=2.93"), heard - 12);

    // The tempo would speed up the joined sound alone, and each later clip's sound would begin before its picture.
    FilterObject tempo = newFilter(FilterKind::AudioTempo);
    tempo.Atempo = 150;
    first.EncodeFilterObjects = {tempo};
    EXPECT_THAT(runPlan(planOf(batch, ComplexFilterMergeRequest{})).log,
                Holds("Audio Tempo cannot be used in a merge of videos."));
    // Without a picture there is nothing for the sound to run ahead of, so the same filter is
    // accepted here.
    const auto songs = batchOf({makeClip("a.wav", {.picture = ""}), makeClip("b.wav", {.picture = ""})}, "AAC [.m4a]");
    songs.front()->EncodeFilterObjects = {tempo};
    EXPECT_TRUE(runPlan(planOf(songs, ComplexFilterMergeRequest{})).succeeded);
}

// The seek lands between two frames at 25 fps, and the first kept began half a frame after it.
TEST(Merge, ByEncodingKeepsAsManyFramesOfATrimmedFirstClipAsItsTrimHolds)
{
    const auto batch = batchOf(
        {makeClip("a.mp4", {.seconds = 3, .size = "160x120"}), makeClip("b.mp4", {.seconds = 1, .size = "160x120"})});
    batchObject& first = *batch.front();
    first.EncodeTrimming = true;
    first.EncodeTrimmingStart = "00:00:00";
    // The digits follow a decimal point: "5" is half a second, the same as "50" in the test above.
    // The trim runs from 0.5 s to 2 s, and its start falls on 0.5 * 25 = 12.5 frames.
    first.EncodeTrimmingStartFrame = "5";
    first.EncodeTrimmingStop = "00:00:02";
    first.EncodeTrimmingStopFrame = "0";

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    const ReadBack read = readBack(result.output);
    ASSERT_EQ(read.ofKind("video").size(), 1U);
    // 38 frames of the trim's 1.5 s, and 25 of the second clip.
    EXPECT_EQ(read.ofKind("video").front()->frames, 63);
    // 1.5 s are 37.5 frames, which round up to 38. With the 25 of the second clip that makes 63,
    // and 63 / 25 = 2.52 s.
    EXPECT_NEAR(read.ofKind("video").front()->seconds, 2.52, 0.01);
}

TEST(Merge, EncodesUnlikeSourcesWithTheFirstJobsSettings)
{
    // The second clip differs in container, size and rate, so the 64x48 and 25/1 expected below
    // can come only from the first.
    const auto batch =
        batchOf({makeClip("a.mov", {.seconds = 1}), makeClip("b.mkv", {.seconds = 1, .size = "96x96", .rate = "30"})});
    batchObject& first = *batch.front();
    first.EncodeAudioStreamsObjects.front().ExternalFile = makeClip("e.wav", {.seconds = 1, .picture = ""});
    first.EncodeAudioNormalisation = true;
    first.EncodeFilterObjects = {newFilter(FilterKind::Volume)};
    first.EncodeFilterObjects.front().Volume = -6;
    first.EncodeVideoStreamsObjects->CRF = -1;
    first.EncodeVideoStreamsObjects->VSync = 1;
    first.EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
    first.EncodeGeneralObject.EncodeOption_AllwayAllStream = true;

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    const ProbedFile merged = result.probed();
    // One picture and one sound, even with an external sound and the option for all streams set on
    // the first job.
    ASSERT_EQ(merged.codecs(), "h264 aac");
    EXPECT_EQ(merged.size(), "64x48");
    EXPECT_EQ(merged.video[0]["r_frame_rate"], "25/1");
    EXPECT_NEAR(merged.seconds, 2, 0.1);
    // The peak is brought to full scale first and then lowered by 6 dB. In the reverse order, the
    // normalisation would undo the filter.
    EXPECT_NEAR(peakVolume(result.output), -6, 1.5);
}

TEST(Merge, JoinsSourcesWithoutVideo)
{
    // The second source does have a picture, which has no place in the FLAC output: the join is
    // one of sound alone.
    const auto batch = batchOf({makeClip("a.wav", {.picture = ""}), makeClip("b.mov")}, "FLAC [.flac]");
    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    EXPECT_NEAR(result.probed().seconds, 0.8, 0.05) << result.log;
}

TEST(Merge, ByEncodingKeepsEachSoundThatBeginsLateWhereItsPictureHasIt)
{
    // In both clips the sound is missing for the first half. Joined without silence in its place,
    // the second sound would follow the first directly and run ahead of its picture.
    const Clip lateSound{.seconds = 3, .soundStart = 1.5};
    const auto batch = batchOf({makeClip("first.mp4", lateSound), makeClip("second.mp4", lateSound)});
    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;

    const ProbedFile probed = result.probed();
    EXPECT_NEAR(leadingNumber(probed.video.at(0)["duration"]), 6, 0.05);
    const std::vector<double> onsets = soundOnsets(result.output);
    ASSERT_EQ(onsets.size(), 2);
    // The sources' AAC begins 21 ms before its first whole frame.
    EXPECT_NEAR(onsets[0], 1.5, 0.03);
    // The second clip begins at 3 s, and its sound 1.5 s after that.
    EXPECT_NEAR(onsets[1], 4.5, 0.03);
}

TEST(Merge, ByCopyingKeepsTheRateOfDvWithoutHoles)
{
    // ffmpeg 7 reads DV through a clock of 60000 ticks a second, which a copy into AVI took for the rate of the join;
    // a MOV states its length in whole milliseconds, where ffmpeg began the next file a little late.
    const struct {
        QString source;
        QStringList options;
        QString preset;
    } joins[] = {
        {"dv", {}, "AVI Container [.avi]"},
        {"mov", {"-f", "mov", "-c:v", "dvvideo", "-pix_fmt", "yuv411p", "-c:a", "pcm_s16le"}, "MOV Container [.mov]"},
    };
    for (const auto& join : joins) {
        SCOPED_TRACE(join.source.toStdString());
        const Clip ntsc{.seconds = 0.5,
                        .size = "720x480",
                        .rate = "30000/1001",
                        .sounds = {"sine=sample_rate=48000"},
                        .options = QStringList{"-target", "ntsc-dv", "-ac", "2"} + join.options};
        const QString source = makeClip("a." + join.source, ntsc);
        auto batch = batchOf({source, makeClip("b." + join.source, ntsc)}, join.preset);
        // Replaces the .mp4 name from batchOf, so that the file's ending fits the container of the
        // preset.
        batch.front()->outputFile = scratchPath("out/merged." + join.source);
        const Conversion result = runPlan(planOf(batch, ConcatMergeRequest{}));
        ASSERT_TRUE(result.succeeded) << result.log;
        const ReadBack read = readBack(result.output);
        const std::vector<const ReadStream*> pictures = read.ofKind("video");
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures.front()->rate, "30000/1001");
        // Both clips are made alike, so the join holds exactly twice the frames of one. A frame
        // dropped or repeated where they meet would change the count.
        EXPECT_EQ(pictures.front()->frames, 2 * readBack(source).ofKind("video").at(0)->frames);
    }
}

TEST(Merge, ByEncodingShowsEachCameraAvisPictureBesideItsSound)
{
    // H.264 with B-frames in AVI, which ffmpeg stamps two frames late, and AAC: the picture turns white as the tone
    // sets in, at 1 s into each clip.
    const Clip camera{.seconds = 2,
                      .size = "64x48",
                      .picture = "color=black,drawbox=c=white:t=fill:enable='gte(t,1)'",
                      .sounds = {"sine=sample_rate=48000,volume=volume=0:enable='lt(t,1)'"},
                      .options = {"-c:v", "libx264", "-c:a", "aac"}};
    const auto batch = batchOf({makeClip("first.avi", camera), makeClip("second.avi", camera)});
    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;

    const std::vector<double> onsets = soundOnsets(result.output);
    ASSERT_EQ(onsets.size(), 2);
    std::vector<int> numbers(40);
    // Frames 60 to 99 cover 2.4 s to 3.96 s at 25 fps. They start in the black half of the second
    // clip, which begins at frame 50, so the first white one is the change at 3 s and not the one
    // in the first clip.
    std::iota(numbers.begin(), numbers.end(), 60);
    const std::vector<QImage> frames = framesNumbered(result.output, numbers);
    const auto white =
        std::ranges::find_if(frames, [](const QImage& frame) { return qGray(frame.pixel(32, 24)) > 128; });
    // Without a white frame the iterator is the end, and the time worked out from it would mean
    // nothing.
    ASSERT_NE(white, frames.end());
    // The position in the list is counted from frame 60: a change at index 15 is frame 75, shown
    // at 75 / 25 = 3 s.
    const double shown = (60 + static_cast<double>(white - frames.begin())) / 25;
    // Within a frame of the tone, which sets in 21 ms late in the source too: AVI keeps the AAC encoder's delay.
    EXPECT_NEAR(shown, onsets[1] - 0.021, 0.04);
}

TEST(Merge, RefusesWhatWouldComeOutShort)
{
    const auto batch = batchOf({makeClip("a.mp4"), makeClip("b.mp4")});
    // The source is removed after its job was made, so it is the plan or the run that has to
    // notice.
    QFile::remove(batch[1]->sourcePath);
    EXPECT_THAT(runPlan(planOf(batch, ConcatMergeRequest{})).log, Holds("could not be found"));

    // The file is really made, so that the refusal is for its name and not for its absence. In a
    // list with one file to a line, as ffmpeg's concat demuxer reads it, the part after the break
    // would count as an entry of its own.
    batch[1]->sourcePath = makeFile("b\nfile c.mp4");
    EXPECT_THAT(runPlan(planOf(batch, ConcatMergeRequest{})).log, Holds("line break"));
}

} // namespace
} // namespace tovicut
