/*
 * Checks how a job's video filter records become ffmpeg's "-vf" chain, at three depths: the
 * chain's text, the status and notes of the plan, and the file that a real conversion gives. The
 * helpers make a job from a generated clip. A test then puts its records into EncodeFilterObjects,
 * reads the chain from the built arguments, and often converts the job to look at ffprobe's fields
 * or at single pixels. Most tests run a table of cases, and where the cases share one job, each
 * replaces the whole record list so that nothing is left of the case before. The tests that
 * convert need ffmpeg and ffprobe, and pixel limits leave room for lossy coding.
 */
#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <vector>

namespace tovicut {
namespace {

using enum FilterKind;
using F = FilterObject;

// Only the fields named by the caller differ from FilterObject's own defaults. The type is written
// last, so a filterType among the values would be replaced by that of the kind.
FilterObject filter(FilterKind kind, FilterObject values)
{
    values.filterType = filterTypeOf(kind).text;
    return values;
}

/// A job that keeps the size and the shape of its source.
JobPtr jobWith(const std::vector<FilterObject>& filters, Clip clip = {})
{
    // Without sound the output has a single stream, which lets tests compare codecs() with "h264"
    // alone. Sounds that a caller puts into the clip are dropped too.
    clip.sounds.clear();
    JobPtr job = makeJob(makeClip("source.mov", clip));
    job->EncodeVideoStreamsObjects->aspectratio = 1;
    job->EncodeFilterObjects = filters;
    return job;
}

// The chain is read from the arguments that ffmpeg would get, so it includes what the job adds
// around its records, such as a closing "setfield". An empty text means that nothing was added.
QString chainOf(const batchObject& job)
{
    return valueOf(argumentsOf(job), "-vf");
}

// Gray level from 0 to 255. The point must lie inside the frame, so tests whose frame size may be
// wrong assert the size first.
int brightness(const QImage& frame, int x, int y)
{
    return qGray(frame.pixel(x, y));
}

// The movie is decoded to raw gray, one byte for a pixel, so the last byte is the bottom right
// pixel of the last frame. At least one frame must come out, as back() needs a byte. The cast
// matters where char is signed: a white of 255 would otherwise read as -1.
int finalBrightness(const QString& movie)
{
    return static_cast<uchar>(runFFmpeg({"-i", movie, "-pix_fmt", "gray", "-f", "rawvideo", "-"}).back());
}

TEST(VideoFilters, EachRecordWritesItsOptionsAndItsStatus)
{
    // The expected chains are whole texts, so an option that is left out counts as much as one
    // that is written. Values are scaled or fitted on the way: a balance of 50 becomes 0.5, a
    // vignette angle of 70 becomes 0.7, a Yadif parity of 9 falls back to -1, and a scale height
    // of -1 becomes -2, which keeps the height even. Chain and status are separate results: a new
    // ColorMatrix or Padding record has a status but adds no filter, while a new Cropping or
    // Watermark record and an unknown type give neither.
    const struct {
        FilterObject filter;
        const char* chain;
        const char* status;
    } cases[] = {
        {filter(Telecine, {.TelecineOrder = 2, .TelecineMode = 4, .TelecineCombMatch = 1, .TelecineDecimate = true}),
         "fieldmatch=order=tff:mode=pcn:combmatch=sc,decimate", "Telecine"},
        {filter(Yadif, {.YadifMode = 2, .Yadifparity = 9, .YadifAuto = 1}), "yadif=mode=2:parity=-1:deint=1", "Yadif"},
        {filter(KernelDeinterlacing, {.Kerndeintthres = 10, .Kerndeinttwosharp = true}),
         "kerndeint=thresh=10:map=0:order=0:sharp=0:twoway=1", "Kerndeinterlace"},
        {filter(TemporalInterlacing, {.TInterlacedMode = 4, .TInterlacedLowPass = true}),
         "tinterlace=4:low_pass_filter", "Tinterlace"},
        {filter(InterleaveFields, {.ILluma_mode = -1, .ILChroma_mode = 1, .ILChroma_swap = true}),
         "il=luma_mode=none:chroma_mode=deinterleave:alpha_mode=none:chroma_swap=1", "(De)Interleave Fields"},
        {filter(ColorBalance, {.ColorBalanceRS = 50, .ColorBalanceBH = -25}),
         "colorbalance=rs=0.5,colorbalance=bh=-0.25", "Color Balance"},
        {newFilter(ColorMatrix), "", "Convert Color Matrix"},
        {filter(ColorCurves, {.CurvesASVFile = "/a b.acv"}), R"(curves=psfile=/a\\\ b.acv)", "Color Curves"},
        {filter(Vignette, {.VignetteAngle = 70, .VignetteEval = 1, .VignetteAspect = 2, .VignetteDither = true}),
         "vignette=angle=0.7:mode=forward:eval=frame:dither=1:aspect=16/9", "Vignette"},
        {filter(Scale, {.ScaleWidth = 1280, .ScaleHeight = -1, .ScaleInColorMatrix = 3, .ScaleInRange = 6}),
         "scale=w=1280:h=-2:in_color_matrix=bt601", "Scale"},
        {filter(Rotate, {.RotateAngle = 30, .RotateFlipHorizontal = true, .RotateFlipVertical = true, .RotateTurn = 2}),
         "hflip,vflip,rotate=30*PI/180:bilinear=0,transpose=2", "Rotate"},
        {filter(DctDenoise, {.dctdnoizSigma = 4, .dctdnoizOverlap = 15}), "dctdnoiz=4:n=4", "DTCDNoiz"},
        {filter(Unsharpen, {.Unsharpenlumamsizex = 4,
                            .Unsharpenlumamsizey = 63,
                            .UnsharpenLumaAmount = 10,
                            .UnsharpenChromaAmount = 15}),
         "unsharp=luma_msize_x=5:luma_msize_y=21:luma_amount=-0.5", "(Un)Sharpen"},
        {filter(Boxblur, {.BoxBlurAlphaRadius = 1, .BoxBlurAlphaPower = 2, .BoxBlurChromaPower = 3}),
         "boxblur=luma_radius=0:luma_power=0:alpha_radius=1:alpha_power=2", "Boxblur"},
        // A fade as long as the clip is the longest that it takes.
        {filter(VideoFade, {.FadeIn = 0.25, .FadeOut = 0.4, .FadeAlpha = 50}),
         "fade=t=in:alpha=1:st=0:d=0.25,fade=t=out:alpha=1:st=0:d=0.4", "Fade In,Fade Out"},
        {filter(Cropping, {.CropAutoDetect = true, .CropKeepAspectRatio = true}), "crop=in_w:in_h:0:0:1",
         "Auto Cropping"},
        {newFilter(Padding), "", "Padding"},
        {newFilter(Cropping), "", ""},
        {newFilter(Watermark), "", ""},
        {{.filterType = "Unknown"}, "", ""},
    };
    const JobPtr job = jobWith({});
    for (const auto& [record, chain, status] : cases) {
        // Assigning a list of one drops the record of the previous case. The arguments and the
        // plan are then both built afresh from the same job.
        job->EncodeFilterObjects = {record};
        EXPECT_EQ(chainOf(*job), chain);
        EXPECT_EQ(planOf(*job).StatusFilterText, status);
    }
}

TEST(VideoFilters, AnEffectValueThatItsFilterCannotTakeIsFittedAndTheNotesSaySo)
{
    // The two sides of an unsharpen matrix share a limit of 26. A 4x63 matrix first gets the odd
    // side 5, which leaves 26 - 5 = 21 for the other, while 15x11 adds up to exactly 26 and stays.
    // A chroma amount of 20 brings the chroma matrix into play; at 15 the table above shows the
    // chain without it.
    const struct {
        FilterObject filter;
        const char* written;
        QStringList notes;
    } cases[] = {
        {filter(Unsharpen, {.Unsharpenlumamsizex = 15, .Unsharpenlumamsizey = 11, .UnsharpenChromaAmount = 15}),
         "luma_msize_x=15:luma_msize_y=11",
         {}},
        {filter(Unsharpen, {.Unsharpenlumamsizex = 4,
                            .Unsharpenlumamsizey = 63,
                            .UnsharpenChromamsizex = 0,
                            .UnsharpenChromaAmount = 20}),
         "luma_msize_x=5:luma_msize_y=21",
         {"The luma matrix of 4x63 becomes 5x21: (Un)Sharpen takes odd sides from 3 to 23, and 26 together.",
          "The chroma matrix of 0x0 becomes 3x3: (Un)Sharpen takes odd sides from 3 to 23, and 26 together."}},
        {filter(EnhancedLbg, {.elbgLength = 0, .elbgSteps = 2, .elbgSeed = -1}),
         "codebook_length=1:nb_steps=2",
         {"A codebook length of 0 becomes 1: Enhanced LBG takes 1 and more."}},
        {filter(Rotate, {.RotateAngle = -2, .RotateFlipHorizontal = true}),
         "hflip",
         {"A rotation angle of -2 adds no rotation: only angles above 0 turn the picture."}},
    };
    for (const auto& [record, written, notes] : cases) {
        const JobPtr job = jobWith({record});
        EXPECT_THAT(chainOf(*job), Holds(written));
        // The lists must be equal, so the case with no notes also proves that a value within its
        // limits is passed over in silence.
        EXPECT_EQ(planOf(*job).StatusVideoNotes, notes);
        // Converting shows that ffmpeg itself accepts the fitted value, which the text of the
        // chain alone cannot tell.
        EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264") << written;
    }
}

TEST(VideoFilters, MotionDeinterlacingFallsBackWhereFFmpegLacksIt)
{
    const JobPtr job = jobWith({newFilter(MotionDeinterlacing)});
    // The version is handed to BuildCommandLine directly and the line is only read, not run. Both
    // branches can so be checked whichever ffmpeg is installed.
    const auto lineFor = [&](int version) {
        return BuildCommandLine(*job, {Preferences(), {.majorVersion = version}, {}}).encode_FFmpegCommandLine;
    };
    EXPECT_THAT(lineFor(5), Holds("bwdif=mode=send_frame:parity=bff"));
    EXPECT_THAT(lineFor(7), Holds("mcdeint=mode=fast:parity=bff:qp=1"));
}

TEST(VideoFilters, AllNewRecordsConvertInOneChain)
{
    // One record of each video filter type, in the order of filterTypes(), with the values that
    // newFilter gives. Each filter has to accept the frames that the one before it puts out, so a
    // clash between neighbours fails here even where either would work alone.
    std::vector<FilterObject> filters;
    for (const FilterType& type : filterTypes()) {
        if (type.medium == FilterMedium::Video)
            filters.push_back(newFilter(type.kind));
    }
    EXPECT_EQ(ffprobe(converted(*jobWith(filters))).codecs(), "h264");
}

// Ties an int field of FilterObject to the number of rows it can choose from. Valid values run
// from 0 to rows - 1.
struct Menu {
    FilterKind kind;
    int F::*field;
    int rows;
};

// Menus of one kind must stand next to each other. The test below compares a kind only with the
// last record it made, so a stray entry further down would start a second record of the same
// filter. The longest menu also sets the end of the range that the suite runs over.
constexpr Menu menus[] = {
    {Telecine, &F::TelecineOrder, 3},
    {Telecine, &F::TelecineMode, 6},
    {Telecine, &F::TelecineField, 3},
    {Telecine, &F::TelecineCombMatch, 3},
    {Telecine, &F::TelecineCombdbg, 3},
    {Yadif, &F::YadifMode, 4},
    {Yadif, &F::Yadifparity, 3},
    {Yadif, &F::YadifAuto, 2},
    {TemporalInterlacing, &F::TInterlacedMode, 7},
    {InterleaveFields, &F::ILluma_mode, 3},
    {InterleaveFields, &F::ILChroma_mode, 3},
    {InterleaveFields, &F::ILAlpha_mode, 3},
    {Dejudder, &F::Dejudder, 3},
    {MotionDeinterlacing, &F::MCDeintMode, 4},
    {MotionDeinterlacing, &F::MCDeintParity, 2},
    {W3FDeinterlacing, &F::w3fdifFilter, 2},
    {W3FDeinterlacing, &F::w3fdifDeint, 2},
    {ColorMatrix, &F::ColorMatrixSource, 4},
    {ColorMatrix, &F::ColorMatrixDestination, 4},
    {ColorCurves, &F::CurvesPreset, 11},
    {HistogramEq, &F::HisteqAntibanding, 3},
    {Vignette, &F::VignetteMode, 2},
    {Vignette, &F::VignetteEval, 2},
    {Vignette, &F::VignetteAspect, 4},
    {Scale, &F::ScaleInterlacingMode, 3},
    {Scale, &F::ScaleInColorMatrix, 5},
    {Scale, &F::ScaleOutColorMatrix, 5},
    {Scale, &F::ScaleInRange, 6},
    {Scale, &F::ScaleOutRange, 6},
    {Scale, &F::ScaleforceOriginalAspectRatio, 3},
    {Rotate, &F::RotateTurn, 3},
    {EdgeDetect, &F::EdgeDetectMode, 2},
    {RenderTimecode, &F::RenderTimecodeType, 2},
    {RenderTimecode, &F::RenderTimecodePos, 5},
    {Watermark, &F::WatermarkPosition, 5},
};

// The parameter is the row that gets chosen in all menus at once.
class MenuRow : public testing::TestWithParam<int> {};

TEST_P(MenuRow, ConvertsInEveryMenuThatHasIt)
{
    std::vector<FilterObject> filters;
    for (const auto& [kind, field, rows] : menus) {
        // A shorter menu has no such row. For row 5, Telecine sets only TelecineMode, which has 6
        // rows, and its menus of 3 are passed over.
        if (GetParam() >= rows)
            continue;
        // A new record is begun only when the kind changes, so the menus of one filter are set
        // together on one record and tested in combination.
        if (filters.empty() || kindOf(filters.back()) != kind)
            filters.push_back(newFilter(kind));
        filters.back().*field = GetParam();
        // A new Watermark record adds nothing to the chain, as the first table shows, so its menu
        // would go untested without a picture. The file and the start time are set on records of
        // all kinds, which saves asking for the kind here.
        filters.back().WatermarkFile = makePicture("mark.png");
        filters.back().RenderTimeCodeStart = "00:00:10;00";
    }
    // The loop gives the source and the destination matrix the same row. This extra record sets
    // the source only and leaves the destination at its default, so that the two can differ. The
    // limit of 4 is the number of rows in the ColorMatrixSource menu and must follow it.
    if (GetParam() < 4)
        filters.push_back(filter(ColorMatrix, {.ColorMatrixSource = GetParam()}));
    EXPECT_EQ(ffprobe(converted(*jobWith(filters))).codecs(), "h264");
}

// Range leaves out its end, so rows 1 to 10 are run, and 10 is the last row of the 11 in
// CurvesPreset. A longer menu needs a higher end here.
INSTANTIATE_TEST_SUITE_P(VideoFilters, MenuRow, testing::Range(1, 11));

TEST(VideoFilters, PaddingCroppingAndScalingGiveTheirSizes)
{
    // The source is 64x48, which is 4:3. Padding by 36 and 2 gives 100x50, and cropping 24 and 8
    // gives 40x40. A width of 44 asks for a height of 33, which is rounded to the even 34. Fitting
    // into 46x46 gives 34.5 lines, written as 34. Where the size stays 64x48 but the shape
    // changes, the picture is scaled back to the source's size and only the display aspect ratio
    // tells of the filter.
    const struct {
        FilterObject filter;
        const char* size;
        const char* aspect;
    } cases[] = {
        {filter(Padding, {.PadAutoto196 = true}), "64x48", "16:9"},
        {filter(Cropping, {.CropAutoto196 = true}), "64x48", "16:9"},
        {filter(Padding, {.PadBottom = 2, .PadCustom = true, .PadLeft = 36}), "100x50", "2:1"},
        {filter(Cropping, {.CropCustom = true, .CropTop = 8, .CropRight = 24}), "40x40", "1:1"},
        {filter(Cropping, {.CropRescaleResolution = true, .CropCustom = true, .CropLeft = 16}), "64x48", "1:1"},
        {filter(Scale, {.ScaleWidth = 44, .ScaleHeight = -1}), "44x34", "4:3"},
        {filter(Scale, {.ScaleWidth = 46, .ScaleHeight = 46, .ScaleforceOriginalAspectRatio = 1}), "46x34", "4:3"},
    };
    const JobPtr job = jobWith({});
    for (const auto& [record, size, aspect] : cases) {
        job->EncodeFilterObjects = {record};
        const ProbedFile output = ffprobe(converted(*job));
        SCOPED_TRACE(chainOf(*job));
        EXPECT_EQ(output.size(), size);
        EXPECT_EQ(output.video.at(0)["display_aspect_ratio"], aspect);
    }
}

/// How the frames of the first video stream are marked: "tff", "bff" or "progressive", each once.
QStringList fieldOrdersOf(const QString& movie)
{
    // The output has one line for a frame, with the two flags as "1,0" and no section name before
    // them.
    const ProgramOutput probed = runAndWait(QStandardPaths::findExecutable("ffprobe"),
                                            {"-v", "error", "-select_streams", "v:0", "-show_frames", "-show_entries",
                                             "frame=interlaced_frame,top_field_first", "-of", "csv=p=0", movie});
    // A frame's line may go on with its side data.
    static const QRegularExpression frame(R"(^([01]),([01]))", QRegularExpression::MultilineOption);
    // Each order is kept once, in the order of its first appearance. A list of exactly one entry
    // therefore proves that all frames are marked alike, and a movie that gives no frame lines
    // yields an empty list.
    QStringList orders;
    for (auto lines = frame.globalMatch(QString::fromUtf8(probed.data)); lines.hasNext();) {
        const QRegularExpressionMatch line = lines.next();
        // The second flag counts only for interlaced frames: "0,1" is still progressive, "1,1" is
        // "tff" and "1,0" is "bff".
        const QString order = line.captured(1) == "0" ? "progressive" : line.captured(2) == "1" ? "tff" : "bff";
        if (!orders.contains(order))
            orders << order;
    }
    return orders;
}

TEST(VideoFilters, TheFieldOrderIsMarkedOnceTheFiltersHaveMadeTheFields)
{
    constexpr int top = 1;
    constexpr int bottom = 2;
    const struct {
        FilterObject filter;
        int dominance;
        const char* chainEnd; ///< The job's filters, and the order last of all
        const char* frames;
    } cases[] = {
        // The weave marks its frames top first by itself.
        {filter(TemporalInterlacing, {}), bottom, "tinterlace=0,setfield=bff", "bff"},
        {filter(TemporalInterlacing, {}), top, "tinterlace=0,setfield=tff", "tff"},
        // The deinterlacer reads the source's own order, and the frames that it makes are then marked.
        {filter(Yadif, {}), bottom, "yadif=mode=0:parity=-1:deint=0,setfield=bff", "bff"},
    };
    // The interlace filter joins two frames into one, so 50 progressive frames a second become 25
    // interlaced ones. Its default is the top field first, so a "bff" in the output cannot have
    // come over from the source.
    const QString source = makeClip("interlaced.mkv", {.seconds = 0.4, .rate = "50", .picture = "testsrc2,interlace"});
    for (const auto& [record, dominance, chainEnd, frames] : cases) {
        const JobPtr job = makeJob(source, "MPEG Container [.mpg]");
        job->EncodeAdvancedObject.EncodeOption_ILDCT = true;
        job->EncodeAdvancedObject.EncodeOption_FieldDominance = dominance;
        job->EncodeFilterObjects = {record};
        SCOPED_TRACE(chainOf(*job));
        // Only the end is compared, because the position of "setfield" is what matters: a filter
        // after it could mark the frames anew.
        EXPECT_TRUE(chainOf(*job).endsWith(chainEnd));
        EXPECT_EQ(fieldOrdersOf(converted(*job)), QStringList{frames});
    }
}

TEST(VideoFilters, TheRateOfTheFramesThatTheFiltersGiveIsTheRateOfTheStatusAndTheFile)
{
    // The source has 25 interlaced frames a second. A deinterlacer that makes a frame of every
    // field gives 50, and a weave of two frames into one gives 12.5, which ffprobe writes as the
    // fraction 25/2. The spaces before the status text belong to the match and keep "25fps" from
    // being found at the end of a longer number.
    const struct {
        const char* preset;
        FilterObject filter;
        const char* status;
        const char* written;
    } cases[] = {
        {"MP4 Container [.mp4]", filter(Yadif, {.YadifMode = 1}), "  50fps", "50/1"},
        {"MP4 Container [.mp4]", filter(W3FDeinterlacing, {}), "  50fps", "50/1"},
        {"MP4 Container [.mp4]", filter(TemporalInterlacing, {}), "  12.5fps", "25/2"},
        // A format that has the rate written keeps a frame of every field, and fills a halved rate up again.
        {"MPEG Container [.mpg]", filter(Yadif, {.YadifMode = 3}), "  50fps", "50/1"},
        {"MPEG Container [.mpg]", filter(TemporalInterlacing, {}), "  25fps", "25/1"},
    };
    const QString source = makeClip("interlaced.mkv", {.seconds = 0.4, .rate = "50", .picture = "testsrc2,interlace"});
    for (const auto& [preset, record, status, written] : cases) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeFilterObjects = {record};
        // Two cases can have nearly the same chain and differ in their format, so the trace names
        // the preset as well.
        SCOPED_TRACE(QString("%1 %2").arg(preset, chainOf(*job)).toStdString());
        EXPECT_THAT(planOf(*job).StatusVideoText, Holds(status));
        EXPECT_EQ(ffprobe(converted(*job)).video.at(0)["r_frame_rate"], written);
    }
}

TEST(VideoFilters, ADeinterlacerOfInterlacedFramesAloneLeavesAProgressiveSourceAtItsRate)
{
    // ffmpeg 5 would double every frame, and 7 pass them on: the status said 50fps of either.
    const QString source = makeClip("progressive.mp4", {.seconds = 0.4, .rate = "25"});
    for (const FilterObject& record :
         {filter(Yadif, {.YadifMode = 1, .YadifAuto = 1}), filter(W3FDeinterlacing, {.w3fdifDeint = 1})}) {
        const JobPtr job = makeJob(source, "MP4 Container [.mp4]");
        job->EncodeFilterObjects = {record};
        SCOPED_TRACE(chainOf(*job).toStdString());
        EXPECT_THAT(planOf(*job).StatusVideoText, Holds("  25fps"));
        const ProbedFile output = ffprobe(converted(*job));
        EXPECT_EQ(output.video.at(0)["r_frame_rate"], "25/1");
        // 0.4 seconds at 25 frames a second are 10 frames. Doubled frames would show as 20 here.
        EXPECT_EQ(output.video.at(0)["nb_frames"], "10");
    }
}

TEST(VideoFilters, X264CodesTheBottomFieldFirstWhereTheFramesSaySo)
{
    const QString source = makeClip("interlaced.mkv", {.seconds = 0.4, .rate = "50", .picture = "testsrc2,interlace"});
    const JobPtr job = makeJob(source, "MP4 Container [.mp4]");
    // The job has no filter records, so the field order must come from the advanced options alone.
    job->EncodeAdvancedObject.EncodeOption_264ForceInterlaced = true;
    job->EncodeAdvancedObject.EncodeOption_FieldDominance = 2;
    const QString output = converted(*job);
    // The marks of the decoded frames and the order that the stream declares are separate facts,
    // and players may go by either. In ffprobe's "bb" the bottom field is both coded and shown
    // first.
    EXPECT_EQ(fieldOrdersOf(output), QStringList{"bff"});
    EXPECT_EQ(ffprobe(output).video.at(0)["field_order"], "bb");
}

TEST(VideoFilters, AWeaveKeepsBothFieldsInAFrameOfTwiceTheHeight)
{
    // Scaled back to the source's height, the fields of a merge would blend into one ghosted picture, and the padded
    // lines of "pad" would halve the brightness.
    const QString source = makeClip("progressive.mov", {.seconds = 0.4, .size = "64x36", .rate = "50"});
    // In tinterlace, mode 0 merges two frames into one and mode 3 fills every other line with
    // black. Both double the height from 36 to 72.
    for (const int mode : {0, 3}) {
        const JobPtr job = makeJob(source, "MP4 Container [.mp4]");
        job->EncodeFilterObjects = {filter(TemporalInterlacing, {.TInterlacedMode = mode})};
        SCOPED_TRACE(chainOf(*job).toStdString());
        const RunPlan plan = planOf(*job);
        EXPECT_THAT(plan.StatusVideoText, Holds("  64x72"));
        // A "-s" would scale the woven frame after the filters, so none may be written when the
        // job has chosen no size.
        EXPECT_EQ(valueOf(argumentsOf(*job), "-s"), "");
        const ProbedFile output = ffprobe(converted(*job));
        EXPECT_EQ(output.size(), "64x72");
        // The shape stays that of the 64x36 source although the frame is now 64x72: the pixels
        // have to be twice as wide as high, as 64 / 72 * 2 = 16 / 9.
        EXPECT_EQ(output.video.at(0)["display_aspect_ratio"], "16:9");
    }
}

TEST(VideoFilters, ThePictureKeepsItsShapeAndTheChosenSizeTurnsWithIt)
{
    // The source is 64x36. A quarter turn swaps the sides, and a chosen 32x18 is meant for the
    // unturned picture, so it comes out as 18x32; a flip or a fade swaps nothing. The forced 4:3
    // on a turned 36x64 picture is reached through the pixel shape: 36 / 64 * 64 / 27 = 4 / 3.
    const struct {
        FilterObject filter;
        VideoObject video;
        const char* shape; ///< Width, height, sample and display aspect ratio
    } cases[] = {
        {filter(Rotate, {.RotateTurn = 1}), {}, "36x64 1:1 9:16"},
        {filter(Rotate, {.RotateTurn = 2}), {.resolutionX = "32", .resolutionY = "18"}, "18x32 1:1 9:16"},
        {filter(Rotate, {.RotateTurn = 1}),
         {.resolutionX = "32", .resolutionY = "18", .aspectratio = 1},
         "18x32 1:1 9:16"},
        {filter(Rotate, {.RotateTurn = 1}), {.aspectratio = 11}, "36x64 64:27 4:3"},
        {filter(Rotate, {.RotateFlipHorizontal = true}), {.resolutionX = "32", .resolutionY = "18"}, "32x18 1:1 16:9"},
        {filter(VideoFade, {.FadeIn = 0.1}), {.resolutionX = "32", .resolutionY = "18"}, "32x18 1:1 16:9"},
        {filter(Scale, {.ScaleWidth = 32, .ScaleHeight = 32}), {}, "32x32 1:1 1:1"},
        {filter(Cropping, {.CropCustom = true, .CropRight = 28}), {}, "36x36 1:1 1:1"},
        {filter(Padding, {.PadBottom = 28, .PadCustom = true}), {}, "64x64 1:1 1:1"},
    };
    const JobPtr job = jobWith({}, {.seconds = 0.2, .size = "64x36"});
    for (const auto& [record, video, shape] : cases) {
        job->EncodeVideoStreamsObjects = video;
        // Has to follow the assignment above, which replaces the whole video object, including the
        // aspect ratio that jobWith had set.
        job->EncodeVideoStreamsObjects->codec = "MPEG4";
        job->EncodeFilterObjects = {record};
        const ProbedFields output = ffprobe(converted(*job)).video.at(0);
        EXPECT_EQ(output["width"] + 'x' + output["height"] + ' ' + output["sample_aspect_ratio"] + ' '
                      + output["display_aspect_ratio"],
                  shape)
            << argumentsOf(*job).join(' ').toStdString();
    }
}

TEST(VideoFilters, AWidescreenDvdPictureIsLetterboxed)
{
    // With pixels of 32:27, 720x480 is shown as 16:9. Inside a 4:3 frame of 480 lines such a
    // picture fills 480 * 3 / 4 = 360 lines, which leaves bars of 60 lines above and below.
    const JobPtr job = jobWith({filter(Padding, {.PadAutoto43 = true})},
                               {.seconds = 0.08, .size = "720x480", .picture = "color=white,setsar=32/27"});
    const QImage frame = frameAt(converted(*job), 0);
    EXPECT_LT(brightness(frame, 360, 50), 30);
    EXPECT_GT(brightness(frame, 2, 70), 220);
}

TEST(VideoFilters, AutomaticCroppingCutsTheBlackBars)
{
    // The size is that of the white area before "pad" puts 16 black lines above and below it. The
    // source is therefore 64x64, and the crop has to find the 64x32 again.
    const JobPtr job = jobWith({filter(Cropping, {.CropAutoDetect = true})},
                               {.size = "64x32", .picture = "color=white,pad=64:64:0:16"});
    EXPECT_EQ(ffprobe(converted(*job)).size(), "64x32");
}

TEST(VideoFilters, AClockwiseTurnMovesTheTopLeftToTheTopRight)
{
    // The white box covers the first 16 columns and lines of a 64x48 picture. After the turn the
    // picture is 48x64 and the box covers columns 32 to 47 at the top, so (40, 8) is its middle
    // and (8, 8) has become black.
    const JobPtr job =
        jobWith({filter(Rotate, {.RotateTurn = 1})}, {.picture = "color=black,drawbox=0:0:16:16:white:fill"});
    const QImage frame = frameAt(converted(*job), 0);
    // Stops the test on a wrong size, since the points below would then lie elsewhere or outside
    // the frame.
    ASSERT_EQ(frame.size(), QSize(48, 64));
    EXPECT_GT(brightness(frame, 40, 8), 220);
    EXPECT_LT(brightness(frame, 8, 8), 30);
}

TEST(VideoFilters, ATextIsDrawnAsItIsTyped)
{
    const JobPtr job = jobWith({newFilter(DrawText)});
    // Draws one frame on a plain white canvas and returns its raw bytes, so that two chains can be
    // compared pixel by pixel.
    const auto frameOf = [](const QString& chain) {
        return runFFmpeg(
            {"-f", "lavfi", "-i", "color=white:size=480x64", "-vf", chain, "-frames:v", "1", "-f", "rawvideo", "-"});
    };
    // The texts hold characters with a meaning to the filter parser, to drawtext's own expansion,
    // or to both, as well as outer spaces and a line break. The last one would end its quotes and
    // invert the picture if it were not escaped.
    for (const QString text : {R"(a 'b' \ : , ; [x] 100%)", " Grüße %{n}\n\"x\"=y ", "x',negate,drawtext=text='"}) {
        job->EncodeFilterObjects[0].DrawTextText = text;
        // The reference reads the text from a file with expansion turned off, so the text itself
        // passes through no escaping. Font and size must match those of a new DrawText record.
        const QString reference =
            "drawtext=font=Arial:fontsize=22:expansion=none:textfile=" + makeFile("text.txt", text.toUtf8());
        // The comparison is wrapped in EXPECT_TRUE so that a failure prints the chain and not the
        // bytes of two raw frames.
        EXPECT_TRUE(frameOf(chainOf(*job)) == frameOf(reference)) << chainOf(*job);
    }
}

TEST(VideoFilters, NoTypedValueCanAddAFilter)
{
    const QString planted = scratchPath("planted");
    const JobPtr job = jobWith({}, {.seconds = 0.08});
    const std::pair<FilterKind, QString F::*> fields[] = {
        {DrawText, &F::DrawTextFont},
        {DrawText, &F::DrawTextPosY},
        {RenderTimecode, &F::RenderTimeCodeStart},
    };
    for (const auto& [kind, field] : fields) {
        job->EncodeFilterObjects = {newFilter(kind)};
        // If the value broke out of its option, the metadata filter in it would run and write the
        // file. Its absence shows that the text stayed a value.
        job->EncodeFilterObjects[0].*field = "0:text=a,metadata=print:file=" + planted + ",drawtext=text=b";
        // The outcome of the conversion is not checked, since ffmpeg may well refuse such a font,
        // position or start time. Only the missing file counts.
        convert(*job);
        EXPECT_FALSE(QFileInfo::exists(planted)) << chainOf(*job);
    }
}

TEST(VideoFilters, CropWatermarksTextAndASubtitleWorkTogether)
{
    // A full block fills its whole character cell, so a point within the text can be probed
    // without knowing the shape of a letter.
    FilterObject text = newFilter(DrawText);
    text.DrawTextText = "█";
    text.DrawTextColor = Qt::green;
    text.DrawTextPosX = "(w-text_w)/2";
    // The first name holds spaces, a comma, quotes, brackets and "%d", which mean something to a
    // filter chain or to a numbered picture sequence. It has to reach the filter as a plain name.
    const QStringList files{makePicture("My Marks, 'A'/Logo%d [1].PNG"), makePicture("b.png", "blue"),
                            makeSubtitles("a.srt", "████████")};
    const JobPtr job =
        jobWith({filter(Cropping, {.CropCustom = true, .CropLeft = 40}), filter(Watermark, {.WatermarkFile = files[0]}),
                 text, filter(Watermark, {.WatermarkFile = files[1], .WatermarkPosition = 1})},
                {.size = "200x160", .picture = "color=black"});
    job->EncodeSubtitleObjects = {
        {.Type = SubtitleKind::Hard, .HardburningUseExternalFile = true, .ExternalHardburningSubtitleFile = files[2]}};
    // What the filters open by name is held as ffmpeg starts, as its sources are.
    EXPECT_THAT(planOf(*job).filterFiles, testing::UnorderedElementsAreArray(files));

    const QImage frame = frameAt(converted(*job), 0.3);
    // Cropping 40 columns from 200 leaves 160. The watermarks, the text and the subtitle come
    // after the crop, so the points below count in the cropped frame: the marks sit 18 pixels from
    // the left and right edges, the text in the middle of the top, and the subtitle near the
    // bottom.
    ASSERT_EQ(frame.size(), QSize(160, 160));
    EXPECT_GT(frame.pixelColor(18, 18).red(), 200);
    EXPECT_GT(frame.pixelColor(142, 18).blue(), 200);
    EXPECT_GT(frame.pixelColor(80, 10).green(), 200);
    EXPECT_GT(brightness(frame, 77, 150), 100);
}

TEST(VideoFilters, AFadeOutEndsWhereTheOutputDoes)
{
    // Yadif in mode 1 doubles the frames ahead of the fade, so a fade placed by counting source
    // frames would come too early.
    const JobPtr job = jobWith({filter(Yadif, {.YadifMode = 1}), filter(VideoFade, {.FadeOut = 0.8})},
                               {.seconds = 3, .picture = "color=white"});
    // The times stay set in both rounds, and EncodeTrimming alone decides whether they apply.
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:02";
    for (const bool trimmed : {true, false}) {
        job->EncodeTrimming = trimmed;
        // Trimming from 1 to 2 seconds leaves 1 second, otherwise all 3 remain. The fade of 0.8
        // seconds must start at 0.2 or 2.2, so the frame at end - 0.9 is still white and the last
        // one is nearly black. A fade placed by the untrimmed length would not begin within the
        // trimmed output.
        const double end = trimmed ? 1 : 3;
        const QString output = converted(*job);
        EXPECT_GT(brightness(frameAt(output, end - 0.9), 8, 8), 240);
        EXPECT_LT(finalBrightness(output), 40);
    }
}

TEST(VideoFilters, AFadeOutIgnoresWhereCopiedTimestampsBegin)
{
    // The source's timestamps begin at 100 seconds, and "-copyts" carries them into the filters.
    // The fade should start 1 - 0.4 = 0.6 seconds into the picture; compared with the raw
    // timestamps, that moment would be long past and the whole output would be black.
    const JobPtr job = makeJob(makeClip(
        "late.mkv", {.seconds = 1, .picture = "color=white", .sounds = {}, .options = {"-output_ts_offset", "100"}}));
    job->PlayTime = "00:00:01.00";
    job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-copyts";
    job->EncodeVideoStreamsObjects->VSync = 1;
    job->EncodeFilterObjects = {filter(VideoFade, {.FadeOut = 0.4})};
    const QString output = converted(*job);
    // 0.2 seconds lies before the fade, so this frame tells a fade in its place from one that is
    // already over.
    EXPECT_GT(brightness(frameAt(output, 0.2), 8, 8), 240);
    EXPECT_LT(finalBrightness(output), 40);
}

} // namespace
} // namespace tovicut
