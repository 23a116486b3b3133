#pragma once

#include "base/typed_values.h"

#include <climits>

// What each field of a job that takes a number holds: the reader of its kind and its range, the same in a preset, in
// the window and in the line. A range is what the option that the field becomes takes, so that a number beyond it is
// refused where it is typed instead of failing ffmpeg half-way or being cut to another number.

namespace tovicut::typed {

inline constexpr double mostInt = INT_MAX;

// Counts of frames and packets
inline constexpr TypedRule gopLength{.kind = TypedKind::Count, .most = mostInt, .standIn = "Auto", .takesEmpty = true};
inline constexpr TypedRule leastGopLength{.kind = TypedKind::Whole, .least = 0, .most = 250};
inline constexpr TypedRule lookAhead{.kind = TypedKind::Count, .most = 250, .standIn = "Auto", .takesEmpty = true};
inline constexpr TypedRule sceneChange{.kind = TypedKind::Whole, .least = 0, .most = 500};
inline constexpr TypedRule packetCount{.kind = TypedKind::Count, .most = mostInt, .takesEmpty = true};
inline constexpr TypedRule payloadBytes{.kind = TypedKind::Count, .most = mostInt, .takesEmpty = true};

// Identifiers
inline constexpr TypedRule packetId{.kind = TypedKind::Count, .least = 32, .most = 8186, .takesEmpty = true};
inline constexpr TypedRule tag{.kind = TypedKind::Tag, .takesEmpty = true};
inline constexpr TypedRule vendor{.kind = TypedKind::Tag, .standIn = "-", .takesEmpty = true};

// Quantizers and ratios
inline constexpr TypedRule quantizer{.kind = TypedKind::Whole, .least = 0, .most = 52}; ///< 0 writes none
inline constexpr TypedRule constantQuantizer{.kind = TypedKind::Whole, .least = 0, .most = 125};
inline constexpr TypedRule constantRateFactor{.kind = TypedKind::Whole, .least = -1, .most = 51};
inline constexpr TypedRule share{.kind = TypedKind::Decimal, .least = 0, .most = 1};
inline constexpr TypedRule quantizerStep{.kind = TypedKind::Decimal, .least = 0, .most = 100};
inline constexpr TypedRule level{.kind = TypedKind::Level, .standIn = "Disable", .takesEmpty = true};

// Rates
inline constexpr TypedRule kilobits{.kind = TypedKind::Kilobits, .least = 0, .most = 2'000'000, .takesEmpty = true};
inline constexpr TypedRule rateLimit{
    .kind = TypedKind::Kilobits, .least = 0, .most = 2'000'000, .standIn = "Auto", .takesEmpty = true};
inline constexpr TypedRule muxRate{.kind = TypedKind::Kilobits, .least = 0, .most = mostInt, .takesEmpty = true};
inline constexpr TypedRule soundKilobits{
    .kind = TypedKind::Kilobits, .least = 1, .most = 10'000, .standIn = "Original", .takesEmpty = true};
inline constexpr TypedRule sampleRate{
    .kind = TypedKind::Hertz, .least = 1, .most = 768'000, .standIn = "Original", .takesEmpty = true};
inline constexpr TypedRule frameRate{
    .kind = TypedKind::FrameRate, .least = 0.001, .most = 1000, .standIn = "Original", .takesEmpty = true};

// Times
inline constexpr TypedRule offset{.kind = TypedKind::Seconds, .takesEmpty = true};
inline constexpr TypedRule fade{.kind = TypedKind::Seconds, .least = 0, .most = 86'400};
inline constexpr TypedRule timecode{.kind = TypedKind::Timecode, .takesEmpty = true};

// Sizes
inline constexpr TypedRule side{.kind = TypedKind::Side, .least = 0, .most = 1 << 20, .takesEmpty = true};
inline constexpr TypedRule cropLines{.kind = TypedKind::Whole, .least = 0, .most = 1 << 20};
inline constexpr TypedRule fileMegabytes{.kind = TypedKind::Megabytes, .least = 0, .most = 1 << 30, .takesEmpty = true};
inline constexpr TypedRule probeMegabytes{
    .kind = TypedKind::Decimal, .least = 0, .most = 1 << 30, .standIn = "Auto", .takesEmpty = true};

} // namespace tovicut::typed
