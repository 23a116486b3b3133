#pragma once

#include "engine/ffmpeg_output.h"
#include "engine/output_reading.h"
#include "model/run_plan.h"

#include <optional>

namespace tovicut {

/// What ffmpeg said as it wrote the output.
struct WritingRun {
    EndStatistics counts; ///< Of the step that wrote the output
    /// The first line in which ffmpeg said that it could not read all of a source, or empty.
    QString damage;
    /// ffmpeg guessed the length of a source from its bitrate, so that the length asked for is a guess too.
    bool guessedLength = false;
    /// The inputs, by number, whose length ffmpeg took from the span of their timestamps: a join's source among them is
    /// held to what ffmpeg read of it, as a conversion of it alone is, and not to that span.
    std::vector<int> timedInputs;
    /// The one source is an MP3 whose bytes are as many as its header counts, as ffmpeg found them.
    bool sourceIsWholeMp3 = false;
    /// The size of the one source that the run reads as its first input, as the run began and ended; 0 where there is
    /// no such source.
    qint64 sourceBytesAtStart = 0;
    qint64 sourceBytes = 0;
    /// How long the source and its picture and sound are by its own packets, where they were counted
    /// (`needsSourceCount`).
    PacketLengths sourcePackets;
    /// Where each picture and sound of the one source begins as it plays, where the source's own index was not counted
    /// and they were read (`needsSourceStarts`).
    std::vector<PlayedStart> sourceStarts;
    /// ffmpeg's last progress line shows nothing written (`ErrorWatch::progressShowsNothing`).
    bool progressShowsNothing = false;
    /// The muxer showed packets that came without a showing time at their decoding time
    /// (`ErrorWatch::madeUpShowingTimes`).
    bool madeUpShowingTimes = false;
};

/// Why a run that ffmpeg ended well has not made what the job asked for.
struct Shortfall {
    QString reason; ///< For the user, in the error log
    /// The file can be read, and the user may still want what it holds.
    bool keepsOutput = false;
};

/// Whether nothing but the file's own packets can tell how long it is: ffmpeg counted nothing of the output's streams,
/// or nothing of what it wrote, as for a copy, and the file's header has no length but one guessed from its bitrate.
[[nodiscard]] bool needsPacketCount(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written);

/// Whether nothing but the source's own packets can tell how much of it the output holds: ffmpeg counted nothing of
/// the output's streams, as a build without counts or a run killed part of the way leaves it, or counted nothing of
/// what it read or wrote and the line pads the output's streams to the job's end where the source's index was not
/// counted as it was probed, or ffmpeg found the source's length only in its timestamps, its bitrate or not at all.
[[nodiscard]] bool needsSourceCount(const OutputPromise& promise, const WritingRun& run);

/// Whether a picture and a sound are to be held in step where nothing counted tells where the output's begin: the
/// output's first frames are then decoded, as a player meets them, into `WrittenFile::starts`.
[[nodiscard]] bool needsOutputStarts(const OutputPromise& promise, const WrittenFile& written);

/// The same of the source, whose own index was not counted as it was probed: into `WritingRun::sourceStarts`.
[[nodiscard]] bool needsSourceStarts(const OutputPromise& promise);

/// Whether a sound encoded from a trim holds far more samples than the trim lasts, by ffmpeg's count of what it
/// encoded: ffmpeg ends a trim by the source's timestamps, and where those stand still or step back, more of the sound
/// passes before them than the trim asks for. The timestamps that the encoder gives its frames then fall behind its
/// samples, as those of a pushed copy do, and the output plays bunched up or runs on past the picture.
[[nodiscard]] bool soundOutrunsTheTrim(const OutputPromise& promise, const EndStatistics& counts);

/// Holds the written file against what ffmpeg counted as it wrote it, and those counts against what the job promised.
[[nodiscard]] std::optional<Shortfall> shortfallOf(const OutputPromise& promise, const WritingRun& run,
                                                   const WrittenFile& written);

/// Holds a file that is not looked at, as each title of a disc, by what ffmpeg counted as it wrote it alone, and by
/// where its picture and sound begin as it plays, where they were read.
[[nodiscard]] std::optional<Shortfall> countedShortfallOf(const OutputPromise& promise, const WritingRun& run,
                                                          const std::vector<PlayedStart>& starts = {});

} // namespace tovicut
