#pragma once

#include "base/typed_values.h"

#include <climits>

// What each field of a job that takes a number holds: the reader of its kind and its range, the same in a preset, in
// the window and in the line. A range is what the option that the field becomes takes, so that a number beyond it is
// refused where it is typed instead of failing ffmpeg half-way or being cut to another number.

namespace tovicut::typed {

inline constexpr double mostInt = INT_MAX;

// Counts of frames and packets
/// x264 counts a GOP of 2^30 frames or more as one without end.
inline constexpr TypedRule gopLength{
    .kind = TypedKind::Count, .most = (1 << 30) - 1, .standIn = "Auto", .takesEmpty = true};
inline constexpr TypedRule leastGopLength{.kind = TypedKind::Whole, .least = 0, .most = 250};
inline constexpr TypedRule lookAhead{.kind = TypedKind::Count, .most = 250, .standIn = "Auto", .takesEmpty = true};
inline constexpr TypedRule sceneChange{.kind = TypedKind::Whole, .least = 0, .most = 500};
/// As its menu writes it, "4 slices", or a number alone. The encoders code no more slices than rows of macroblocks.
inline constexpr TypedRule sliceCount{
    .kind = TypedKind::Count, .most = mostInt, .standIn = "Disable", .takesEmpty = true};
inline constexpr TypedRule packetCount{.kind = TypedKind::Count, .most = mostInt, .takesEmpty = true};
/// The muxer rounds the payload up to whole packets of 184 bytes, with its 14 of header, in an int.
inline constexpr TypedRule payloadBytes{.kind = TypedKind::Count, .most = INT_MAX - 197, .takesEmpty = true};

// Identifiers
inline constexpr TypedRule packetId{.kind = TypedKind::Count, .least = 32, .most = 8186, .takesEmpty = true};
/// The streams take the pids from this one on, and the PMT's lie above them.
inline constexpr TypedRule firstPacketId{.kind = TypedKind::Count, .least = 256, .most = 3840, .takesEmpty = true};
inline constexpr TypedRule tag{.kind = TypedKind::Tag, .takesEmpty = true};
inline constexpr TypedRule vendor{.kind = TypedKind::Tag, .standIn = "-", .takesEmpty = true};

// Quantizers and ratios
/// 0 writes none. The encoders take 52 too: x264 keeps to it as its coarsest.
inline constexpr TypedRule quantizer{.kind = TypedKind::Whole, .least = 0, .most = 52};
inline constexpr TypedRule constantQuantizer{.kind = TypedKind::Whole, .least = 0, .most = 125};
inline constexpr TypedRule constantRateFactor{.kind = TypedKind::Whole, .least = -1, .most = 50};
inline constexpr TypedRule share{.kind = TypedKind::Decimal, .least = 0, .most = 1};
/// Encoders step the quantizer by whole steps: x264 takes "1.5" as 2, and any step beyond its coarsest quantizer, 69,
/// as 69, which the job says.
inline constexpr TypedRule quantizerStep{.kind = TypedKind::Whole, .least = 0, .most = 100};
/// x264's quantizers run to 69, and a larger step between two of them is one of 69.
inline constexpr int x264LargestQuantizerStep = 69;
inline constexpr TypedRule level{.kind = TypedKind::Level, .standIn = "Disable", .takesEmpty = true};

// Rates
inline constexpr TypedRule kilobits{.kind = TypedKind::Kilobits, .least = 0, .most = 2'000'000, .takesEmpty = true};
inline constexpr TypedRule rateLimit{
    .kind = TypedKind::Kilobits, .least = 0, .most = 2'000'000, .standIn = "Auto", .takesEmpty = true};
/// ffmpeg holds it in bits, in an int.
inline constexpr TypedRule muxRate{.kind = TypedKind::Kilobits, .least = 0, .most = 2'147'483, .takesEmpty = true};
inline constexpr TypedRule soundKilobits{
    .kind = TypedKind::Kilobits, .least = 1, .most = 10'000, .standIn = "Original", .takesEmpty = true};
/// No encoder of the menus codes sound of fewer than 8000 samples a second: Vorbis fails on them half-way.
inline constexpr TypedRule sampleRate{
    .kind = TypedKind::Hertz, .least = 8000, .most = 768'000, .standIn = "Original", .takesEmpty = true};
inline constexpr TypedRule frameRate{
    .kind = TypedKind::FrameRate, .least = 0.001, .most = 1000, .standIn = "Original", .takesEmpty = true};

// Times
/// ffmpeg counts a time in microseconds, in 64 bits.
inline constexpr TypedRule offset{
    .kind = TypedKind::Seconds, .least = -9'223'372'036'854, .most = 9'223'372'036'854, .takesEmpty = true};
inline constexpr TypedRule fade{.kind = TypedKind::Seconds, .least = 0, .most = 86'400};
inline constexpr TypedRule timecode{.kind = TypedKind::Timecode, .takesEmpty = true};

// Sizes
inline constexpr TypedRule side{.kind = TypedKind::Side, .least = 0, .most = 1 << 20, .takesEmpty = true};
inline constexpr TypedRule cropLines{.kind = TypedKind::Whole, .least = 0, .most = 1 << 20};
inline constexpr TypedRule fileMegabytes{.kind = TypedKind::Megabytes, .least = 0, .most = 1 << 30, .takesEmpty = true};
/// In millions of bytes, of which ffmpeg probes 32 at least.
inline constexpr TypedRule probeMegabytes{
    .kind = TypedKind::Decimal, .least = 0.000032, .most = 1 << 30, .standIn = "Auto", .takesEmpty = true};

// Image sequences
/// The number that an image's name ends in, which ffmpeg counts in an int. A range of them may begin below the first
/// image and end beyond the last, as ffmpeg searches from its start number: the movie takes the images that lie in it.
/// Empty stands for the first image of the folder, or its last.
inline constexpr TypedRule imageNumber{.kind = TypedKind::Whole, .least = INT_MIN, .most = mostInt, .takesEmpty = true};
/// How long each image of a movie shows: ffmpeg reads no rate of less than one image a day.
inline constexpr TypedRule imageSeconds{
    .kind = TypedKind::Seconds, .least = 0, .most = 86'400, .standIn = "Disabled", .takesEmpty = true};
/// How long a loop of them runs, as long as ffmpeg counts a time.
inline constexpr TypedRule loopSeconds{
    .kind = TypedKind::Seconds, .least = 0, .most = 9'223'372'036'854, .standIn = "Disabled", .takesEmpty = true};
/// The first frames of a movie taken as images, or the seconds between two of them; the sheet makes less than 1 of
/// either into 1. A count beyond the movie's frames takes them all: ffmpeg counts them in 64 bits, and the sheet holds
/// a count exactly up to 2^53. The rate filter makes no image at all of an interval beyond about 2^32 s, and ends as if
/// it had.
inline constexpr TypedRule stillFrames{.kind = TypedKind::Count, .least = 1, .most = 9'007'199'254'740'992};
inline constexpr TypedRule stillSeconds{.kind = TypedKind::Seconds, .least = 1, .most = 4'000'000'000};

// Text drawn on the picture
/// A side's worth of pixels either way: text may begin beyond the picture's left or top edge.
inline constexpr TypedRule textPosition{
    .kind = TypedKind::Whole, .least = -(1 << 20), .most = 1 << 20, .takesEmpty = true};
/// In pixels; ffmpeg draws no text of size 0, and FreeType takes any size above 65535 pixels as 65535 without a word.
/// Empty leaves it its own.
inline constexpr TypedRule fontSize{.kind = TypedKind::Count, .least = 1, .most = 65'535, .takesEmpty = true};

// Positions of sliders and rows of menus, as the pages offer them: a preset's number beyond them fails ffmpeg or is
// dropped from the line.
constexpr TypedRule positions(int least, int most)
{
    return {.kind = TypedKind::Whole, .least = double(least), .most = double(most)};
}
/// The same, where the values below 0 are codes for a choice.
constexpr TypedRule positionsWithCodes(int least, int most)
{
    return {.kind = TypedKind::Whole, .least = double(least), .most = double(most), .leastAmount = 0};
}
/// The rows of a menu of `count` rows: a row beyond them would leave its option out of the line.
constexpr TypedRule rows(int count)
{
    return positions(0, count - 1);
}
inline constexpr TypedRule percent = positions(0, 100);
inline constexpr TypedRule denoiseStrength = positions(0, 20);
inline constexpr TypedRule blurRadius = positions(0, 20);
inline constexpr TypedRule blurPower = positions(0, 10);
inline constexpr TypedRule overlapRow = positions(0, 15);
inline constexpr TypedRule codebookLength = positions(0, 1000);
inline constexpr TypedRule codebookSteps = positions(0, 20);
inline constexpr TypedRule codebookSeed = positionsWithCodes(-1, 20); ///< -1 lets ffmpeg choose
inline constexpr TypedRule edgeModeRow = positions(0, 1);
inline constexpr TypedRule fieldThreshold = positions(0, 255);
inline constexpr TypedRule sharpness = positions(0, 30);
inline constexpr TypedRule matrixSize = positions(0, 63);  ///< From 3; a record of another filter holds 0
inline constexpr TypedRule balance = positions(-100, 100); ///< Hundredths, shown from 0 to 200
inline constexpr TypedRule gain = positions(-100, 100);    ///< Decibels
inline constexpr TypedRule tempo = positions(0, 200);
inline constexpr TypedRule textShadow = positions(0, 10);
inline constexpr TypedRule vp8LagFrames = positions(0, 25);
inline constexpr TypedRule vp8FilterFrames = positions(0, 15);
inline constexpr TypedRule vp8FilterStrength = positions(0, 6);
inline constexpr TypedRule bFramesRow = positions(0, 18);
inline constexpr TypedRule referencesRow = positions(0, 16);
inline constexpr TypedRule depthRow = positions(0, 4);
inline constexpr TypedRule subpelRow = positions(0, 7);
inline constexpr TypedRule mergeRow = positions(0, 4);
inline constexpr TypedRule x265ReferencesRow = positions(0, 15);
inline constexpr TypedRule penaltyRow = positions(0, 2);
inline constexpr TypedRule searchRange = positions(0, 100);
/// bs2b takes these; libbs2b keeps its own level for a cut below 300 Hz or a feed below 1 dB, which the builder
/// refuses. A record of another filter holds 0.
inline constexpr TypedRule binauralCut = positions(0, 2000); ///< Hertz
inline constexpr TypedRule binauralFeed = positions(0, 150); ///< Tenths of a decibel
inline constexpr int leastBinauralCut = 300;
inline constexpr int leastBinauralFeed = 10;
inline constexpr TypedRule aqStrength = positions(0, 300); ///< Hundredths: x264 takes up to 3
inline constexpr TypedRule hundredths = positions(0, 100); ///< Of a factor up to 1, as its slider offers it
inline constexpr TypedRule motionRange = positions(0, 16); ///< 0 leaves it to the encoder
inline constexpr TypedRule deinterlaceQuantizer = positions(0, 20);
inline constexpr TypedRule vignetteAngle = positions(0, 628); ///< Hundredths of a radian, to a whole turn
inline constexpr TypedRule vp8Speed = positions(-16, 16);
inline constexpr TypedRule vp8Frames = positionsWithCodes(-1, 99); ///< -1 leaves it to the encoder
/// Written one less, as libvpx takes 0 to 15; -1 and 0 leave it to the encoder.
inline constexpr TypedRule vp8NoiseFrames = positionsWithCodes(-1, 16);
inline constexpr TypedRule scaledSide = positionsWithCodes(-2, 1 << 20); ///< -1 and -2 follow from the other side
inline constexpr TypedRule angle = positions(0, 360);                    ///< A rotation by an angle turns one way
inline constexpr TypedRule menuItem = positionsWithCodes(-1, INT_MAX);   ///< -1 for none

} // namespace tovicut::typed
