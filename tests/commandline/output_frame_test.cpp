#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// The frame that a job writes, as the builder predicts it and as ffprobe reads it back, for settings that meet.

namespace tovicut {
namespace {

using enum FilterKind;

FilterObject filter(FilterKind kind, FilterObject values)
{
    values.filterType = filterTypeOf(kind).text;
    return values;
}

/// One geometry setting: a filter record, or a choice of the video page.
struct Setting {
    const char* name;
    std::function<void(batchObject&)> apply;
};

std::function<void(batchObject&)> adding(const FilterObject& record)
{
    return [record](batchObject& job) { job.EncodeFilterObjects.push_back(record); };
}

const Setting settings[] = {
    {"crop",
     adding(filter(Cropping, {.CropCustom = true, .CropTop = 4, .CropBottom = 9, .CropLeft = 7, .CropRight = 4}))},
    {"crop to 4:3", adding(filter(Cropping, {.CropAutoto43 = true}))},
    {"pad", adding(filter(Padding, {.PadBottom = 4, .PadCustom = true, .PadTop = 3, .PadLeft = 5, .PadRight = 10}))},
    {"pad to 16:9", adding(filter(Padding, {.PadAutoto196 = true}))},
    {"turn", adding(filter(Rotate, {.RotateTurn = 1}))},
    {"scale", adding(filter(Scale, {.ScaleWidth = 160, .ScaleHeight = -1}))},
    {"deinterlace", adding(filter(Yadif, {}))},
    {"size",
     [](batchObject& job) {
         VideoObject& video = *job.EncodeVideoStreamsObjects;
         video.resolution = "Custom";
         video.resolutionX = "320";
         video.resolutionY = "240";
     }},
    {"keep aspect", [](batchObject& job) { job.EncodeVideoStreamsObjects->aspectratio = 1; }},
};

/// Each setting alone, each pair in the order of the list, and the pairs with a turn in the other order as well.
std::vector<std::vector<const Setting*>> combinations()
{
    std::vector<std::vector<const Setting*>> all{{}};
    for (const Setting& one : settings)
        all.push_back({&one});
    for (const Setting& first : settings) {
        for (const Setting& second : settings) {
            if (&first < &second)
                all.push_back({&first, &second});
            else if (&first > &second && QString(second.name) == "turn")
                all.push_back({&first, &second});
        }
    }
    return all;
}

struct Source {
    const char* name;
    std::function<QString()> make;
};

/// Stored landscape, shown portrait, as phones leave their recordings.
QString turnedClip(const QString& storedSize = "192x108", const QStringList& sounds = {})
{
    const QString stored = makeClip("stored.mp4", {.seconds = 0.08, .size = storedSize, .sounds = sounds});
    const QString turned = scratchPath("turned.mp4");
    const QStringList input{"-i", stored, "-c", "copy"};
    runFFmpeg(testFFmpegMajorVersion() >= 6 ? QStringList{"-display_rotation", "90"} + input + QStringList{turned}
                                            : input + QStringList{"-metadata:s:v", "rotate=90", turned});
    return turned;
}

const Source sources[] = {
    {"Landscape", [] { return makeClip("landscape.mov", {.seconds = 0.08, .size = "320x180", .sounds = {}}); }},
    {"PortraitWithRotation", [] { return turnedClip(); }},
    {"AnamorphicPal",
     [] {
         Clip clip = anamorphicPal();
         clip.seconds = 0.08;
         clip.sounds.clear();
         return makeClip("pal.mov", clip);
     }},
    {"OddSize", [] { return makeClip("odd.mov", {.seconds = 0.08, .size = "1442x1080", .sounds = {}}); }},
};

MATCHER_P(IsNear, ratio, "is " + ratio.text().toStdString())
{
    const Ratio read = Ratio::of(arg.section(':', 0, 0).toLongLong(), arg.section(':', 1).toLongLong());
    return read.isKnown() && std::abs(read.value() / ratio.value() - 1) < 0.001;
}

/// Each source's combinations are shared among this many tests, which run side by side and each stay far below their
/// limit on a busy machine.
constexpr int shares = 6;

class FrameSweep : public testing::TestWithParam<std::tuple<Source, int>> {};

TEST_P(FrameSweep, WritesTheFrameThatItPredicts)
{
    const auto& [from, share] = GetParam();
    const QString source = from.make();
    const auto all = combinations();
    for (auto index = static_cast<std::size_t>(share); index < all.size(); index += shares) {
        const auto& combination = all[index];
        const JobPtr job = makeJob(source);
        QStringList names;
        for (const Setting* setting : combination) {
            setting->apply(*job);
            names << setting->name;
        }
        const RunPlan plan = planOf(*job);
        SCOPED_TRACE(names.join(" + ").toStdString() + ": " + plan.encode_FFmpegCommandLine.toStdString());
        ASSERT_TRUE(plan.frame);
        const ProbedFields written = ffprobe(converted(*job)).video.at(0);
        EXPECT_EQ(written["width"] + 'x' + written["height"],
                  QString("%1x%2").arg(plan.frame->size.width()).arg(plan.frame->size.height()));
        // An encoder may store a shape of long terms a little rounded, as x264 does a pixel of 129060:129059.
        EXPECT_THAT(written["sample_aspect_ratio"], IsNear(plan.frame->sar));
        EXPECT_THAT(written["display_aspect_ratio"], IsNear(plan.frame->dar));
        EXPECT_EQ(written.rotation(), 0);
        EXPECT_THAT(plan.StatusVideoText,
                    Holds(QString("  %1x%2").arg(plan.frame->size.width()).arg(plan.frame->size.height())));
    }
}

INSTANTIATE_TEST_SUITE_P(OutputFrame, FrameSweep,
                         testing::Combine(testing::ValuesIn(sources), testing::Range(0, shares)),
                         [](const testing::TestParamInfo<std::tuple<Source, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + '_'
                                    + std::to_string(std::get<1>(info.param) + 1);
                         });

TEST(OutputFrame, AWidescreenNtscDvPictureIsPaddedAndCutInTheStepsOfItsChroma)
{
    // 720x480 in 4:1:1, whose chroma planes are a quarter as wide: crop and pad cut its widths in steps of 4 pixels.
    const QString dv = makeClip("ntsc.dv", {.seconds = 0.2,
                                            .size = "720x480",
                                            .rate = "30000/1001",
                                            .options = {"-aspect", "16:9", "-c:v", "dvvideo", "-pix_fmt", "yuv411p",
                                                        "-c:a", "pcm_s16le", "-ar", "48000", "-ac", "2"}});
    const FilterObject toWide = filter(Padding, {.PadAutoto196 = true});
    const struct {
        const char* preset;
        std::vector<FilterObject> filters;
        const char* size;
    } cases[] = {
        {"MP4 Container [.mp4]", {toWide}, "720x480"},
        {"MP4 Container [.mp4]", {filter(Padding, {.PadAutoto43 = true})}, "720x480"},
        {"DV NTSC [.dv]", {toWide}, "720x480"},
        // Without a size to scale to, the padded picture is cut as it is written, in 4:2:0.
        {"MOV Container [.mov]",
         {toWide, filter(Cropping, {.CropCustom = true, .CropLeft = 20, .CropRight = 18})},
         "816x480"},
        {"DV NTSC [.dv]", {toWide, filter(Cropping, {.CropCustom = true, .CropLeft = 20, .CropRight = 18})}, "720x480"},
    };
    for (const auto& [preset, filters, size] : cases) {
        const JobPtr job = makeJob(dv, preset);
        job->EncodeFilterObjects = filters;
        const RunPlan plan = planOf(*job);
        const Conversion conversion = convert(*job);
        SCOPED_TRACE(QString("%1: %2").arg(preset, plan.encode_FFmpegCommandLine).toStdString());
        ASSERT_TRUE(conversion.succeeded) << conversion.log.right(300).toStdString();
        EXPECT_EQ(conversion.probed().size(), size);
        ASSERT_TRUE(plan.frame);
        EXPECT_EQ(QString("%1x%2").arg(plan.frame->size.width()).arg(plan.frame->size.height()), size);
        EXPECT_THAT(plan.StatusVideoText, Holds("  " + QString(size)));
    }
}

TEST(OutputFrame, WhereItsPlayersShowEveryPixelSquareAnAnamorphicPictureIsWrittenInSquarePixels)
{
    // FLV has no place for a pixel's shape, and viewers of a GIF ignore the one that it holds.
    const QString dv =
        makeClip("wide.dv",
                 {.seconds = 0.2, .size = "720x576", .options = {"-target", "pal-dv", "-aspect", "16:9", "-ac", "2"}});
    const struct {
        const char* preset;
        const char* size;
        const char* chosen = nullptr;
    } cases[] = {
        {"FLV Container [.flv]", "1024x576"},
        {"Animated GIF [.gif]", "1024x576"},
        // A chosen size stays, and the picture is shown in its shape between bars.
        {"FLV Container [.flv]", "640x480", "640x480"},
        {"MP4 Container [.mp4]", "720x576"},
    };
    for (const auto& [preset, size, chosen] : cases) {
        const JobPtr job = makeJob(dv, preset);
        if (chosen) {
            VideoObject& video = *job->EncodeVideoStreamsObjects;
            video.resolution = "Custom";
            video.resolutionX = QString(chosen).section('x', 0, 0);
            video.resolutionY = QString(chosen).section('x', 1);
        }
        const RunPlan plan = planOf(*job);
        const Conversion conversion = convert(*job);
        SCOPED_TRACE(QString("%1: %2").arg(preset, plan.encode_FFmpegCommandLine).toStdString());
        ASSERT_TRUE(conversion.succeeded) << conversion.log.right(300).toStdString();
        const ProbedFile probed = conversion.probed();
        EXPECT_EQ(probed.size(), size);
        const QString sar = probed.video.at(0)["sample_aspect_ratio"];
        EXPECT_THAT(sar, testing::AnyOf(QString("1:1"), QString("N/A"), QString(), QString("64:45")));
        EXPECT_EQ(sar == "64:45", QString(preset).startsWith("MP4"));
        ASSERT_TRUE(plan.frame);
        EXPECT_EQ(QString("%1x%2").arg(plan.frame->size.width()).arg(plan.frame->size.height()), size);
    }
}

/// A device's or a disc's preset that a portrait recording is converted with, and the frame that it is to show.
struct Upright {
    const char* name;
    const char* preset;
    const char* target; ///< Of the general page
    const char* size;
    Ratio shape;      ///< As the frame is shown
    int pictureWidth; ///< Of the picture between its bars; 0 for a picture without bars
};

void PrintTo(const Upright& upright, std::ostream* stream)
{
    *stream << upright.name;
}

const Upright uprights[] = {
    // The upright picture would break the level of these devices, so it fits into their frame with bars.
    {"IPad", "iPad [.mp4]", "", "1280x720", {16, 9}, 406},
    {"AppleTv", "Apple TV [.mp4]", "", "1280x720", {16, 9}, 406},
    // These take it as "Do not scale up" has it: no wider than the source, and the height as typed.
    {"IPhone5", "iPhone5 [.mp4]", "", "1080x1920", {9, 16}, 0},
    {"SonyPsp", "SONY PSP [.mp4]", "", "480x272", {9, 16}, 0},
    {"DvPal", "DV PAL [.dv]", "", "720x576", {4, 3}, 304},
    {"DvNtsc", "DV NTSC [.dv]", "", "720x480", {4, 3}, 304},
    {"Vob", "VOB Container [.vob]", "", "720x576", {4, 3}, 304},
    {"Gxf", "GXF Container [.gxf]", "", "720x576", {4, 3}, 304},
    {"PalDvd", "MPEG Container [.mpg]", "PAL-DVD", "720x576", {4, 3}, 304},
    {"NtscVcd", "MPEG Container [.mpg]", "NTSC-VCD", "352x240", {4, 3}, 148},
};

// Each preset is a test of its own, which makes only its own source, so that they run side by side.
class DevicesAndDiscs : public testing::TestWithParam<Upright> {};

TEST_P(DevicesAndDiscs, ShowAPortraitRecordingUprightAndWhole)
{
    const auto& [name, preset, target, size, shape, pictureWidth] = GetParam();
    const QString phone = turnedClip("1920x1080", {"sine=sample_rate=48000"});
    const JobPtr job = makeJob(phone, preset);
    job->EncodeGeneralObject.EncodeOption_TargetType = target;
    const Conversion conversion = convert(*job);
    SCOPED_TRACE(conversion.log.toStdString());
    ASSERT_TRUE(conversion.succeeded);
    const ProbedFields video = conversion.probed().video.at(0);
    EXPECT_EQ(video["width"] + 'x' + video["height"], size);
    // MPEG-1 has a table of pixel shapes, and shows a VCD's 4:3 as 880:657.
    const QString shown = video["display_aspect_ratio"];
    const double shownShape = shown.section(':', 0, 0).toDouble() / shown.section(':', 1).toDouble();
    EXPECT_NEAR(shownShape / shape.value(), 1, 0.005) << shown.toStdString();
    EXPECT_FALSE(conversion.log.contains("level limit"));

    // The picture in the middle, between two bars of the same width.
    const QImage picture = frameAt(conversion.output, 0);
    const int middle = picture.height() / 2;
    if (pictureWidth == 0) {
        EXPECT_GT(qGray(picture.pixel(2, middle)), 30);
        EXPECT_GT(qGray(picture.pixel(picture.width() - 3, middle)), 30);
        return;
    }
    const int bar = (picture.width() - pictureWidth) / 2;
    EXPECT_LT(qGray(picture.pixel(bar - 3, middle)), 30);
    EXPECT_LT(qGray(picture.pixel(picture.width() - bar + 2, middle)), 30);
    EXPECT_GT(qGray(picture.pixel(bar + 3, picture.height() / 4)), 30);
    EXPECT_GT(qGray(picture.pixel(picture.width() - bar - 4, picture.height() / 4)), 30);
}

INSTANTIATE_TEST_SUITE_P(OutputFrame, DevicesAndDiscs, testing::ValuesIn(uprights),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovicut
