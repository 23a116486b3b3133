#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

namespace tovicut {
namespace {

class ImagesToMovie : public testing::Test {
protected:
    ImagesToMovie()
    {
        for (int number = 1; number <= 12; ++number)
            makePicture(QString("100%/f%2.PNG").arg(number), number == 3 ? "red" : number == 6 ? "blue" : "white");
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

TEST_F(ImagesToMovie, ShowsEachImageOfTheRangeForItsDuration)
{
    images.frameDuration = "2 seconds";
    const Conversion result = convert(*job, images);

    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_NEAR(result.probed().seconds, 8, 0.1);
    EXPECT_EQ(result.plan.expectedFrames, 200);
    EXPECT_LT(frameAt(result.output, 1).pixelColor(8, 8).blue(), 50);
    EXPECT_LT(frameAt(result.output, 7).pixelColor(8, 8).red(), 50);
}

TEST_F(ImagesToMovie, TakesASingleImageAndEndsALoop)
{
    images.lastNumber = 3;
    EXPECT_EQ(ffprobe(converted(*job, images)).video.at(0)["nb_frames"], "1");

    images.loop = true;
    EXPECT_NEAR(ffprobe(converted(*job, images)).seconds, 3, 0.05);
}

} // namespace
} // namespace tovicut
