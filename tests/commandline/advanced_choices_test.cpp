/*
 * Converts a short clip over and over while the advanced settings step through their values, and
 * expects each run to succeed; what the output looks like is not checked. A Controls table names
 * the settings of one group through member pointers, and a Sweep joins such a table to a codec.
 * sharesOfSweeps turns the sweeps into test parameters, and for each of them AllConvert builds one
 * job with jobFor, then alternates setRound and convert on it. As the job is kept between rounds,
 * setRound has to write every control of the group each time.
 */
#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

#include <algorithm>
#include <bit>
#include <vector>

// Every box and every menu row goes through the real ffmpeg. A run for each would make thousands, so all the menus of
// a group step through their rows together.

namespace tovicut {
namespace {

using A = AdvancedObject;

/// A slider counts as a menu of some of its positions.
struct Menu {
    int A::*field;
    // Has to be above zero, as the round is taken modulo this count.
    int rows;
    int first = 0;
    // The field gets first + round % rows * step: 6 rows from 0 by 25 give 0, 25, 50, 75, 100 and
    // 125, then 0 again.
    int step = 1;
};

// For settings kept as text. These lists do not count towards the number of rounds, so one with
// more rows than the group's longest Menu would not be reached to its end.
struct TextMenu {
    QString A::*field;
    QStringList rows;
};

// The menus may be empty only if the sweep sets its own rounds, since otherwise the longest of
// them decides the count. Boxes and texts may be empty in any case.
struct Controls {
    std::vector<Menu> menus;
    std::vector<bool A::*> boxes;
    std::vector<TextMenu> texts = {};
};

// The longest menu, EncodeOption_BFrames, makes 19 rounds unless the sweep sets its own count. The
// 33 boxes need six rounds for each to be ticked at least once.
Controls commonControls()
{
    return {
        {{&A::EncodeOption_CoderType, 7},
         {&A::EncodeOption_Trellis, 3},
         {&A::EncodeOption_FieldDominance, 3},
         {&A::EncodeOption_DCTalgorithm, 5},
         {&A::EncodeOption_ThreadType, 3},
         {&A::EncodeOption_Scaler, 15},
         {&A::EncodeOption_ScalerDither, 3},
         {&A::EncodeOption_QConstant, 6, 0, 25},
         {&A::EncodeOption_MPEG2SeqDispExt, 3},
         {&A::EncodeOption_CopyTimeBase, 3},
         {&A::EncodeOption_MotionEstimation, 11},
         {&A::EncodeOption_CMP, 11},
         {&A::EncodeOption_SubCMP, 11},
         {&A::EncodeOption_PreCMP, 11},
         {&A::EncodeOption_MBcmp, 11},
         {&A::EncodeOption_ILDCTcmp, 11},
         {&A::EncodeOption_MotionQuality, 10},
         {&A::EncodeOption_MERange, 17},
         {&A::EncodeOption_VisMotionVectors, 4},
         {&A::EncodeOption_PredictionMethode, 4},
         {&A::EncodeOption_DirectPrediction, 4},
         {&A::EncodeOption_PIQFactor, 6, 0, 20},
         {&A::EncodeOption_PIQOffset, 6, 0, 20},
         {&A::EncodeOption_BFrames, 19},
         {&A::EncodeOption_Strategy, 4},
         {&A::EncodeOption_Refs, 17},
         {&A::EncodeOption_SCThreshold, 6, 0, 100},
         {&A::EncodeOption_PsyStrength, 6, 0, 20},
         {&A::EncodeOption_MBD, 3},
         {&A::EncodeOption_ColorPrimaries, 8},
         {&A::EncodeOption_ColorTransfert, 10},
         {&A::EncodeOption_ColorSpace, 10},
         {&A::EncodeOption_ColorRange, 3}},
        {&A::EncodeOption_ILDCT,
         &A::EncodeOption_NAQ,
         &A::EncodeOption_UseMPEGQuantizer,
         &A::EncodeOption_LightMotionBlur,
         &A::EncodeOption_Loop,
         &A::EncodeOption_AllowSpeedTricks,
         &A::EncodeOption_Skipbitstream,
         &A::EncodeOption_PlaceGlobalHeaders,
         &A::EncodeOption_Globalheader,
         &A::EncodeOption_AlwaysTryMB,
         &A::EncodeOption_RateCBP,
         &A::EncodeOption_RateQP,
         &A::EncodeOption_OptimalMB,
         &A::EncodeOption_4Vector,
         &A::EncodeOption_IntraCoding,
         &A::EncodeOption_DataPart,
         &A::EncodeOption_Altscantable,
         &A::EncodeOption_InterlacedMotion,
         &A::EncodeOption_Scanoffset,
         &A::EncodeOption_IntraVLC,
         &A::EncodeOption_BitExact,
         &A::EncodeOption_UnlVector,
         &A::EncodeOption_ClosedGOP,
         &A::EncodeOption_EnforceGOP,
         &A::EncodeOption_GOPAutoSet,
         &A::EncodeOption_Avoidnegativetimestamps,
         &A::EncodeOption_Copynonkeyframes,
         &A::EncodeOption_CopyTimestamp,
         &A::EncodeOption_WriteTimeCode,
         &A::EncodeOption_WriteGOPTimeCode,
         &A::EncodeOption_GlobalMotionCompensation,
         &A::EncodeOption_PelMotion,
         &A::EncodeOption_DNXHDNitrisCompatibility},
        {{&A::EncodeOption_ThreadSlides, {"Disable", "2 slices", "4 slices"}},
         {&A::EncodeOption_GOPSize, {"Auto", "12", ""}},
         {&A::EncodeOption_RCLookAhead, {"Auto", "20", ""}},
         {&A::EncodeOption_TimeCodeStart, {"09:57:00:00", ""}}},
    };
}

// The two deblocking menus make 13 rounds, more than the four that the 12 boxes need.
Controls h264Controls()
{
    return {
        {{&A::EncodeOption_264Profile, 7},
         {&A::EncodeOption_264Preset, 11},
         {&A::EncodeOption_264Tune, 8},
         {&A::EncodeOption_264WeightedP, 3},
         {&A::EncodeOption_264AQMode, 3},
         {&A::EncodeOption_264AQStrength, 6, 0, 20},
         {&A::EncodeOption_264DeblockAlpha, 13},
         {&A::EncodeOption_264DeblockBeta, 13},
         {&A::EncodeOption_264PyramidBframes, 3},
         {&A::EncodeOption_264Nalhrd, 3}},
        {&A::EncodeOption_MacroblockTree, &A::EncodeOption_264ForceBluray, &A::EncodeOption_264ForceNoInterlaced,
         &A::EncodeOption_264PsyVisOptimazation, &A::EncodeOption_264IntraRefresh, &A::EncodeOption_264SSim,
         &A::EncodeOption_264WeightedBframes, &A::EncodeOption_264ForceInterlaced, &A::EncodeOption_264HighTransform,
         &A::EncodeOption_264MixedRefs, &A::EncodeOption_264FastPskip, &A::EncodeOption_264AcessUnitDelimiters},
        {{&A::EncodeOption_264Level, {"Disable", "1.0", "3.1", "5.1"}},
         {&A::EncodeOption_264Partitions, {"Default", "partp4x4", "parti4x4+partp8x8+partb8x8", "All", "None"}}},
    };
}

// EncodeOption_265maxref makes 16 rounds. EncodeOption_265EMRange takes 0, 8 and 16 in turn and
// starts over in round 3.
Controls h265Controls()
{
    return {
        {{&A::EncodeOption_265Preset, 11},
         {&A::EncodeOption_265Tune, 5},
         {&A::EncodeOption_265CUSize, 4},
         {&A::EncodeOption_265intradepth, 5},
         {&A::EncodeOption_265interdepth, 5},
         {&A::EncodeOption_265ME, 5},
         {&A::EncodeOption_265EMRange, 3, 0, 8},
         {&A::EncodeOption_265SUBME, 8},
         {&A::EncodeOption_265maxmerge, 5},
         {&A::EncodeOption_265maxref, 16},
         {&A::EncodeOption_265rdpenalty, 3}},
        {&A::EncodeOption_265bpyramid, &A::EncodeOption_265fastcbf, &A::EncodeOption_265earlyskip,
         &A::EncodeOption_265WaveFrontParallel, &A::EncodeOption_265MotionPartitions,
         &A::EncodeOption_265AsymmetricMotionPartitions, &A::EncodeOption_265noweightp, &A::EncodeOption_265noweightb,
         &A::EncodeOption_265tskip, &A::EncodeOption_265tskipfast, &A::EncodeOption_265noconstrainedintra,
         &A::EncodeOption_265nostrongintrasmoothing},
    };
}

// EncodeOption_ProresBitsMacro makes 15 rounds. There are no boxes, so the loop over them in
// setRound does not run and its modulo by their bit width, zero here, is not reached.
Controls proresControls()
{
    return {
        {{&A::EncodeOption_ProresProfile, 6},
         {&A::EncodeOption_ProresQuantizer, 6},
         {&A::EncodeOption_ProresSlice, 9},
         {&A::EncodeOption_ProresBitsMacro, 15},
         {&A::EncodeOption_ProressAlphaBits, 4}},
        {},
        {{&A::EncodeOption_ProresVendor, {"-", "ap10", "ab c", "AP10"}}},
    };
}

// Serves both VP8 and VP9. EncodeOption_VP8Speed makes five rounds with -16, -8, 0, 8 and 16; a
// menu that starts at -1 keeps that offset, so EncodeOption_VP8maxintrarate takes -1, 49 and 99.
Controls vp8Controls()
{
    return {
        {{&A::EncodeOption_VP8Quality, 4},
         {&A::EncodeOption_VP8Profile, 4},
         {&A::EncodeOption_VP8DeadLine, 4},
         {&A::EncodeOption_VP8Speed, 5, -16, 8},
         {&A::EncodeOption_VP8arnrmax, 4, 0, 5},
         {&A::EncodeOption_VP8strength, 3, 0, 3},
         {&A::EncodeOption_VP8LagFrames, 2, 0, 25},
         {&A::EncodeOption_VP8maxintrarate, 3, -1, 50},
         {&A::EncodeOption_VP8ALTREFNRMaxFrames, 3, -1, 8},
         {&A::EncodeOption_VP8ARNR, 4},
         {&A::EncodeOption_VP8Errorresilience2, 2}},
        {&A::EncodeOption_VP8autoaltref, &A::EncodeOption_VP8UseALTREF, &A::EncodeOption_VP8Resilience},
    };
}

// EncodeOption_DecodeRequestAudioChannels makes nine rounds. Rows count from 0, so the five of the
// frame filter write 0 to 4.
Controls decoderControls()
{
    return {
        // The last row of the frame filter skips every frame.
        {{&A::EncodeOption_DecodeErrorConcealment, 3},
         {&A::EncodeOption_DecodeErrorDetectionAgressivity, 5},
         {&A::EncodeOption_DecodeSkipLoopFilter, 6},
         {&A::EncodeOption_DecodeIDCTFilter, 6},
         {&A::EncodeOption_DecodeFrameFilter, 5},
         {&A::EncodeOption_DecodeRequestAudioChannels, 9}},
        {&A::EncodeOption_DecodeGenPTS, &A::EncodeOption_DecodeIgnoreDTS, &A::EncodeOption_DecodeIgnidx,
         &A::EncodeOption_DecodeDisableAVParser, &A::EncodeOption_DecodeDoNotFillVal, &A::EncodeOption_Decodekeepside,
         &A::EncodeOption_Decodesortdts, &A::EncodeOption_Decodediscardcorrupt, &A::EncodeOption_DecodeForceDecodeFPS},
    };
}

/// The boxes count in binary, so that each is seen ticked and clear beside changing neighbours.
void setRound(AdvancedObject& advanced, const Controls& controls, int round)
{
    // The remainder is taken before the multiplication: in round 7, six rows by 25 give 7 % 6 * 25
    // = 25. Menus of different lengths start over at different rounds, so their rows meet in
    // changing pairs.
    for (const Menu& menu : controls.menus)
        advanced.*menu.field = menu.first + round % menu.rows * menu.step;
    for (const TextMenu& menu : controls.texts)
        advanced.*menu.field = menu.rows[round % menu.rows.size()];
    // Each round looks at one bit of the box's number, counted from 1 because a box numbered 0 has
    // no bit set and would stay clear throughout. For 33 boxes the width is 6: the last, 100001 in
    // binary, is ticked in rounds 0 and 5, then again in 6 and 11.
    for (size_t i = 0; i < controls.boxes.size(); ++i)
        advanced.*controls.boxes[i] = ((i + 1) >> (round % std::bit_width(controls.boxes.size()))) % 2 == 1;
}

struct Sweep {
    const char* name;
    const char* codec;
    Controls (*controls)();
    int proresEncoder = 0;
    int rounds = 0; ///< 0 for as many as the longest menu has rows
    // The test with index i takes the rounds i, i + shares, i + 2 * shares and so on, so together
    // they cover each round once.
    int shares = 1; ///< Tests that take its rounds in turn, where a round is dear
};

/// The rounds of one sweep that one test converts.
struct Share {
    // Points into the sweeps array, which lives as long as the program.
    const Sweep* sweep;
    int index = 0;
};

// GoogleTest finds this by its name, and PrintToStringParamName makes the text the end of the
// test's name. It therefore has to be unique and hold letters, digits and underscores alone: H264
// stays as it is, while Dnxhd becomes Dnxhd_0 to Dnxhd_5.
void PrintTo(const Share& share, std::ostream* out)
{
    *out << share.sweep->name;
    if (share.sweep->shares > 1)
        *out << '_' << share.index;
}

// What is set here and lies outside the sweep's group stays the same through all its rounds. The
// clip is tiny because every round converts it anew.
JobPtr jobFor(const Sweep& sweep)
{
    const JobPtr job = makeJob(makeClip("in.mov", {.seconds = 0.12, .size = "64x64", .options = {"-c:a", "ac3"}}));
    job->EncodeContainer = "MKV";
    job->EncodeFileExtension = ".mkv";
    // Holds for the groups that do not step the profile; h264Controls overwrites it in each round.
    job->EncodeAdvancedObject.EncodeOption_264Profile = 0;
    job->EncodeAdvancedObject.EncodeOption_ProresEncoder = sweep.proresEncoder;

    // A reference into the job, so the assignments below change the job itself.
    VideoObject& video = *job->EncodeVideoStreamsObjects;
    video.codec = sweep.codec;
    video.bitratePreset = 0;
    video.bitrateManual = "800";
    if (video.codec == "DNxHD") {
        // Its smallest pictures: its search for the best macroblock decision takes seconds for each, as it tries every
        // quantizer up to 1024 on every macroblock. This picture is written the same with those up to 64.
        video.resolutionX = "1280";
        video.resolutionY = "720";
        video.PixelFormat = "yuv422p";
        video.bitrateManual = "90000";
        // The first option ends the video after a single picture, however long the clip is.
        job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-frames:v 1 -qmax 64";
    }
    return job;
}

class AdvancedChoices : public testing::TestWithParam<Share> {};

TEST_P(AdvancedChoices, AllConvert)
{
    const Sweep& sweep = *GetParam().sweep;
    const JobPtr job = jobFor(sweep);
    const Controls controls = sweep.controls();
    // The projection compares the menus by their rows, but max returns the whole Menu, hence the
    // second .rows.
    const int rounds = sweep.rounds > 0 ? sweep.rounds : std::ranges::max(controls.menus, {}, &Menu::rows).rows;
    // With 6 rounds and 6 shares a test converts just one round; with a single share it takes all
    // of them in order.
    for (int round = GetParam().index; round < rounds; round += sweep.shares) {
        setRound(job->EncodeAdvancedObject, controls, round);
        const Conversion result = convert(*job);
        // EXPECT rather than ASSERT lets the later rounds run after a failure, and the message
        // names the round that failed.
        EXPECT_TRUE(result.succeeded) << "Round " << round << ": " << result.log;
    }
}

// The fourth value in the short form is proresEncoder, not rounds. proresControls runs with it at
// 0 and at 1, commonControls on PRORES with 1 alone.
const Sweep sweeps[] = {
    {"Decoder", "MPEG4", decoderControls},
    {"H264", "H264", commonControls},
    {"H265", "H265", commonControls},
    {"Mpeg4", "MPEG4", commonControls},
    {"Mpeg2", "MPEG2VIDEO", commonControls},
    {"Msmpeg4", "MSMPEG4", commonControls},
    {"Vp8", "VP8", commonControls},
    {"Prores", "PRORES", commonControls, 1},
    // It has no small pictures. Six rounds tick every box, and reach every row of the menus that it heeds.
    {.name = "Dnxhd", .codec = "DNxHD", .controls = commonControls, .rounds = 6, .shares = 6},
    {"OwnOfH264", "H264", h264Controls},
    {"OwnOfH265", "H265", h265Controls},
    {"OwnOfVp8", "VP8", vp8Controls},
    {"OwnOfVp9", "VP9", vp8Controls},
    {"OwnOfProres", "PRORES", proresControls},
    {"OwnOfProresKs", "PRORES", proresControls, 1},
};

// Dnxhd gives six parameters and the other 14 sweeps one each, so 20 tests. The loop variable has
// to stay a reference, since its address is kept: that of a copy would dangle.
std::vector<Share> sharesOfSweeps()
{
    std::vector<Share> shares;
    for (const Sweep& sweep : sweeps) {
        for (int index = 0; index < sweep.shares; ++index)
            shares.push_back({&sweep, index});
    }
    return shares;
}

INSTANTIATE_TEST_SUITE_P(Controls, AdvancedChoices, testing::ValuesIn(sharesOfSweeps()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace tovicut
