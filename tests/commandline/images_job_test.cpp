/*
 * Turns numbered pictures into a movie and measures what comes out: its length, its frame count,
 * the colours at chosen moments, the pixel shape and the place of the picture in the frame. The
 * pictures are written to the scratch folder first, then a job is made from the one numbered 1,
 * and an ImagesRequest names the range and the timing. Both go to convert, which gives a movie to
 * probe, or to planOf where the ffmpeg arguments alone are enough. At 25 frames a second an image
 * of one second fills 25 frames, so several tests look at frames 12, 37 and 62, the middles of the
 * first three images, well away from the changes.
 */
#include "base/numbers.h"
#include "catalog/choices.h"
#include "commandline/state/stored_line.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

namespace tovicut {
namespace {

// GoogleTest builds a new fixture for each test, so a test may change images freely before it
// converts; within one test the changes last from one conversion to the next.
class ImagesToMovie : public testing::Test {
protected:
    // The percent sign in the folder's name has a meaning of its own in ffmpeg's numbered
    // patterns, so the tests that convert from here also cover a path that holds one.
    ImagesToMovie()
    {
        // Red marks the first image of the default range, 3, and blue its last, 6. White is high
        // in both channels, so a low blue value can only be the red image and a low red value only
        // the blue one.
        for (int number = 1; number <= 12; ++number)
            makePicture(QString("100%/f%2.PNG").arg(number), number == 3 ? "red" : number == 6 ? "blue" : "white");
        // The job names image 1, which lies outside the range 3 to 6: were it to slip into the
        // movie, the first moments would be white instead of red.
        job = makeJob(scratchPath("100%/f1.PNG"));
    }

    JobPtr job;
    ImagesRequest images{.pathBeforeCounter = scratchPath("100%/f"),
                         .counterFormat = "%01d",
                         .extension = ".PNG",
                         .firstNumber = 3,
                         .lastNumber = 6,
                         .frameDuration = "Disabled",
                         .loopLength = "3 seconds"};
};

// Four images, 3 to 6, of 2 seconds each make 8 seconds, or 200 frames at 25 a second.
TEST_F(ImagesToMovie, ShowsEachImageOfTheRangeForItsDuration)
{
    images.frameDuration = "2 seconds";
    const Conversion result = convert(*job, images);

    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_NEAR(result.probed().seconds, 8, 0.1);
    EXPECT_EQ(result.plan.expectedFrames, 200);
    // Second 1 lies in the red image, which lasts from 0 to 2, and second 7 in the blue one, from
    // 6 to 8. The limits leave room for the colour changes of a lossy encoder.
    EXPECT_LT(frameAt(result.output, 1).pixelColor(8, 8).blue(), 50);
    EXPECT_LT(frameAt(result.output, 7).pixelColor(8, 8).red(), 50);
    // Each image begins at the frame of its own time, at 25 frames a second: the red one shows in frames 0 to 49 and
    // the blue one from 150, not a frame early.
    const std::vector<QImage> edges = framesNumbered(result.output, {49, 50, 149, 150});
    // The lines below index into the vector, so a missing frame has to end the test here.
    ASSERT_EQ(edges.size(), 4U);
    EXPECT_LT(edges[0].pixelColor(8, 8).blue(), 50);
    EXPECT_GT(edges[1].pixelColor(8, 8).blue(), 200);
    EXPECT_GT(edges[2].pixelColor(8, 8).red(), 200);
    EXPECT_LT(edges[3].pixelColor(8, 8).red(), 50);
}

// The rows of the table only plan a run, which keeps them quick; a real conversion at the end
// shows that ffmpeg takes a fractional time.
TEST_F(ImagesToMovie, ReadsAnImageTimeAsTypedOrRefusesIt)
{
    struct Case {
        const char* frameDuration;
        const char* loopLength;
        bool loop;
        const char* rate; ///< What -r writes; empty for none, and nothing for a refusal
    };
    // A time of N seconds becomes an input rate of 1/N: "00:00:02" gives 1/2. ffmpeg counts time
    // in microseconds in a signed 64-bit number, which ends at about 9223372036854.78 seconds, so
    // a loop of 9223372036855 is just too long.
    const Case cases[] = {
        {"1 second", "", false, "1/1"},
        {"0.5 SECONDS", "", false, "1/0.5"},
        {" 1.5s ", "", false, "1/1.5"},
        {"00:00:02", "", false, "1/2"},
        {"disabled", "", false, ""},
        {"", "", false, ""},
        {"1,5 seconds", "", false, nullptr},
        {"abc", "", false, nullptr},
        {"-1 seconds", "", false, nullptr},
        {"99999999999", "", false, nullptr},
        {"1 second", "1,5 seconds", false, "1/1"}, // The length of a loop counts only for a loop
        {"1 second", "1,5 seconds", true, nullptr},
        {"1 second", "99999999999", true, "1/1"}, // A loop may run for as long as ffmpeg counts a time
        {"1 second", "9223372036855", true, nullptr},
        {"1 second", "2 seconds", true, "1/1"},
    };
    for (const Case& c : cases) {
        images.frameDuration = c.frameDuration;
        images.loopLength = c.loopLength;
        images.loop = c.loop;
        const RunPlan plan = planOf(*job, images);
        // Names the row in the message of a failure, as the checks below are the same for all
        // rows.
        SCOPED_TRACE(QString("%1 | %2").arg(c.frameDuration, c.loopLength).toStdString());
        // Only a null pointer means a refusal. An empty string is still a valid pointer, so those
        // rows go on to the check that no rate is written.
        if (!c.rate) {
            ASSERT_TRUE(plan.refusal);
            EXPECT_TRUE(plan.refusal->text.contains("is no length of time")) << plan.refusal->text;
            continue;
        }
        // The refusal's text is read only when the assertion fails, which is when there is a
        // refusal to read.
        ASSERT_FALSE(plan.refusal) << plan.refusal->text;
        const QStringList arguments = argumentsOf(plan.encode_FFmpegCommandLine, plan);
        // To ffmpeg an option belongs to the file that follows it: -r before -i sets how fast the
        // images are read, while after it the same option would set the output's rate. Hence only
        // the arguments before -i are searched.
        const qsizetype input = arguments.indexOf("-i");
        EXPECT_EQ(valueOf(arguments.mid(0, input), "-r"), c.rate);
    }

    // The last row of the table has left loop on with a length of 2 seconds. Four images of half a
    // second also take 2 seconds, so the loop ends after exactly one pass.
    images.frameDuration = "0.5 seconds";
    const Conversion result = convert(*job, images);
    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_NEAR(result.probed().seconds, 2, 0.1);
}

// Images 3, 4 and 6 remain, a second each, so the movie lasts 3 seconds and blue fills the last of
// them. Had reading stopped at the gap, it would last 2 seconds and never turn blue.
TEST_F(ImagesToMovie, PassesOverANumberThatTheFolderLacks)
{
    // ffmpeg stops reading at the first gap of the numbers.
    ASSERT_TRUE(QFile::remove(scratchPath("100%/f5.PNG")));
    images.frameDuration = "1 seconds";
    const Conversion result = convert(*job, images);

    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_NEAR(result.probed().seconds, 3, 0.1);
    EXPECT_LT(frameAt(result.output, 0.5).pixelColor(8, 8).blue(), 50);
    EXPECT_LT(frameAt(result.output, 2.5).pixelColor(8, 8).red(), 50);
}

// A range that starts and ends at 3 holds one image. With the duration still "Disabled" it gives a
// single frame, and once loop is on, the fixture's loopLength of 3 seconds decides the length.
TEST_F(ImagesToMovie, TakesASingleImageAndEndsALoop)
{
    images.lastNumber = 3;
    EXPECT_EQ(ffprobe(converted(*job, images)).video.at(0)["nb_frames"], "1");

    images.loop = true;
    EXPECT_NEAR(ffprobe(converted(*job, images)).seconds, 3, 0.05);
}

TEST_F(ImagesToMovie, ALoopOfImagesOfASecondLastsItsWholeLength)
{
    // The output's constant rate repeats an image as the next one comes in: a loop that ended by its time lost the
    // repeats of its last image, a second of two.
    images.loop = true;
    images.frameDuration = "1 second";
    // Both lengths are shorter than one pass of the four images, 4 seconds, so the loop's length
    // also has to cut the sequence short. The bare "3" counts as seconds.
    for (const auto& [length, seconds] : {std::pair{"2 seconds", 2.0}, std::pair{"3", 3.0}}) {
        images.loopLength = length;
        EXPECT_NEAR(ffprobe(converted(*job, images)).seconds, seconds, 0.05) << length;
    }
}

// The first image sets the frame at 64x36. The upright 36x64 one shrinks by 36/64 to 20.25x36,
// hence the 20 expected below, and the 48x36 one fits as it is.
TEST(ImagesToMovieOfMixedShapes, FitsEachImageIntoTheFirstOnesFrameInItsOwnShape)
{
    const QStringList sizes{"64x36", "36x64", "48x36"};
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // The size is an option of the source filter, so it goes in before the first comma of the
        // filter chain, and the remaining filters follow it.
        runFFmpeg({"-f", "lavfi", "-i",
                   uprightPicture.section(',', 0, 0) + ":size=" + sizes[i] + ',' + uprightPicture.section(',', 1),
                   "-frames:v", "1", scratchPath(QString("mixed/i%1.png").arg(i + 1))});
    }
    const JobPtr job = makeJob(scratchPath("mixed/i1.png"));
    const Conversion result = convert(*job, ImagesRequest{.pathBeforeCounter = scratchPath("mixed/i"),
                                                          .counterFormat = "%01d",
                                                          .extension = ".png",
                                                          .firstNumber = 1,
                                                          .lastNumber = 3,
                                                          .frameDuration = "1 seconds"});

    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_EQ(result.probed().size(), "64x36");
    const std::vector<QSize> pictures{{64, 36}, {20, 36}, {48, 36}};
    const std::vector<QImage> frames = framesNumbered(result.output, {12, 37, 62});
    ASSERT_EQ(frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QRect picture = pictureIn(frames[i]);
        EXPECT_NEAR(picture.width(), pictures[i].width(), 2) << i;
        EXPECT_NEAR(picture.height(), pictures[i].height(), 2) << i;
        EXPECT_TRUE(isUpright(frames[i], picture)) << i;
    }
}

// 360 pixels, each 20:9 wide, span 800 units against a height of 640, which is 5:4. Both the
// stored size and the pixel shape have to survive, for PNG as well as for JPEG.
TEST(ImagesToMovieOfWidePixels, KeepsTheShapeThatTheImagesHold)
{
    // The frames of a clip kept at 360x640 in the shape of its 5:4 source: each pixel is 20:9 wide.
    for (const QString extension : {".png", ".jpg"}) {
        runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=360x640:rate=1,setsar=20/9", "-frames:v", "3",
                   scratchPath("wide/f%d" + extension)});
        const JobPtr job = makeJob(scratchPath("wide/f1" + extension));
        const Conversion result = convert(*job, ImagesRequest{.pathBeforeCounter = scratchPath("wide/f"),
                                                              .counterFormat = "%01d",
                                                              .extension = extension,
                                                              .firstNumber = 1,
                                                              .lastNumber = 3,
                                                              .frameDuration = "1 seconds"});

        ASSERT_TRUE(result.succeeded) << result.log;
        const ProbedFields video = result.probed().video.at(0);
        EXPECT_EQ(result.probed().size(), "360x640") << extension.toStdString();
        EXPECT_EQ(video["sample_aspect_ratio"], "20:9") << extension.toStdString() << result.log.toStdString();
        EXPECT_EQ(video["display_aspect_ratio"], "5:4") << extension.toStdString();
    }
}

TEST(ImagesToMovieOfPhotographs, ShowsEachOneUprightAsItsOrientationAsks)
{
    // These are EXIF orientations: 1 is upright, 3 asks for a half turn and 6 for a quarter turn
    // clockwise. Upright images stand between the turned ones, so a turn that carried over to its
    // neighbour would show.
    const std::vector<int> orientations{1, 3, 1, 6, 1};
    for (std::size_t i = 0; i < orientations.size(); ++i)
        makePhotograph(QString("photos/p%1.jpg").arg(i + 1), orientations[i]);
    const JobPtr job = makeJob(scratchPath("photos/p1.jpg"));
    // Five images of a second fill the loop's 5 seconds exactly once, so the same frames are
    // expected with and without the loop.
    for (const bool loop : {false, true}) {
        const Conversion result = convert(*job, ImagesRequest{.pathBeforeCounter = scratchPath("photos/p"),
                                                              .counterFormat = "%01d",
                                                              .extension = ".jpg",
                                                              .firstNumber = 1,
                                                              .lastNumber = 5,
                                                              .loop = loop,
                                                              .frameDuration = "1 seconds",
                                                              .loopLength = "5 seconds"});

        ASSERT_TRUE(result.succeeded) << result.log;
        // Only the second and the fourth image need a turn.
        EXPECT_EQ(result.plan.pictureTurns.size(), 2);
        EXPECT_NEAR(result.probed().seconds, 5, 0.1);
        const std::vector<QImage> frames = framesNumbered(result.output, {12, 37, 62, 87, 112});
        ASSERT_EQ(frames.size(), 5);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const QRect picture = pictureIn(frames[i]);
            EXPECT_NEAR(picture.width(), 64, 2) << loop << i;
            EXPECT_TRUE(isUpright(frames[i], picture)) << loop << i;
        }
    }
}

TEST(ImagesToMovieOfMixedShapes, GivesAChosenSizeSquarePixelsAndEachImageItsWholeDuration)
{
    for (const QString name : {"i1.jpg", "i2.jpg", "i3.jpg"})
        makePhotograph("square/" + name, 1, 64, 48);
    const JobPtr job = makeJob(scratchPath("square/i1.jpg"));
    // The chosen frame is 16:9 while the images are 4:3, so stretching them to fill it would need
    // pixels of 4:3 divided by 16:9, which is 3:4.
    chooseSize(*job, "128x72");
    const Conversion result = convert(*job, ImagesRequest{.pathBeforeCounter = scratchPath("square/i"),
                                                          .counterFormat = "%01d",
                                                          .extension = ".jpg",
                                                          .firstNumber = 1,
                                                          .lastNumber = 3,
                                                          .frameDuration = "1 seconds"});

    ASSERT_TRUE(result.succeeded) << result.log;
    const ProbedFields video = result.probed().video.at(0);
    // A 4:3 first image made 3:4 pixels of the chosen frame, which the others are fitted into in their own shape.
    EXPECT_EQ(video["sample_aspect_ratio"], "1:1") << result.log;
    // ffmpeg 5 ended the last image at its start: 74 frames.
    EXPECT_EQ(frameTimes(result.output).size(), 75U) << result.log;
}

// The first image is tiny and plain, while the other two already have the chosen size and fine
// detail. Any detour through 64x36 would therefore destroy detail that the comparison can measure.
TEST(ImagesToMovieOfMixedShapes, ScalesEachImageOnceToTheChosenSize)
{
    const QString sharp = "testsrc2=size=1280x720,format=rgb24";
    runFFmpeg({"-f", "lavfi", "-i", "color=white:size=64x36", "-frames:v", "1", scratchPath("sized/i1.png")});
    for (const QString name : {"i2.png", "i3.png"})
        runFFmpeg({"-f", "lavfi", "-i", sharp, "-frames:v", "1", scratchPath("sized/" + name)});
    const JobPtr job = makeJob(scratchPath("sized/i1.png"));
    chooseSize(*job, "1280x720");
    // A low CRF keeps the encoder's own loss small, so that a poor result points to the scaling.
    job->EncodeVideoStreamsObjects->CRF = 10;
    const Conversion result = convert(*job, ImagesRequest{.pathBeforeCounter = scratchPath("sized/i"),
                                                          .counterFormat = "%01d",
                                                          .extension = ".png",
                                                          .firstNumber = 1,
                                                          .lastNumber = 3,
                                                          .frameDuration = "1 seconds"});

    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_EQ(result.probed().size(), "1280x720");
    // Fitted into the first image's 64x36 first, the picture came out blurred: 27 dB.
    const QStringList psnr{"-i",
                           result.output,
                           "-i",
                           scratchPath("sized/i2.png"),
                           "-filter_complex",
                           "[0:v]select=eq(n\\,37)[a];[1:v]format=yuv420p[b];[a][b]psnr",
                           "-frames:v",
                           "1",
                           "-f",
                           "null",
                           "-"};
    const QString log = runAndWait(testFFmpeg(), psnr).messages;
    // Frame 37 is the middle of the second image, which is why it is compared with i2.png. Its
    // comma is escaped in the filter because a bare one would end the select filter. Both sides
    // are compared as yuv420p, since the picture was drawn in RGB.
    EXPECT_GT(leadingNumber(log.section("average:", 1)), 40) << log;
}

} // namespace
} // namespace tovicut
