#pragma once

#include "commandline/state/build_state.h"

#include <span>

namespace tovicut {

/// Puts a list of the batch's sources in the place of the job's source, and copies their streams.
void mergeByCopying(BuildState& build);

/// Adds the later sources to the inputs and fills `mergeSegments`. Refuses a source that lacks a joined stream.
void mergeByEncoding(BuildState& build);

/// Why the source of `later` cannot join those of `first` in one output; empty where it can.
[[nodiscard]] QString unjoinableBecause(const batchObject& first, const batchObject& later);

/// Why the concat demuxer would not join the sources' streams, copied into the first job's container by ffmpeg of
/// `version` (0 for the newest), as they play, in sentences: "Different Time Bases Found." Empty where it would.
[[nodiscard]] QStringList copyCannotJoinBecause(std::span<const JobPtr> sources, int version);

enum class MergedAudio { Mapped, Unmapped };

/// The graph's audio output. When it is left unmapped, another output of the line has to take it.
inline constexpr char mergedAudioLabel[] = "[a]";

/// The graph that joins the segments and holds the job's filters, with the maps of its outputs.
[[nodiscard]] QStringList mergeGraph(const BuildState& build, MergedAudio audio);

} // namespace tovicut
