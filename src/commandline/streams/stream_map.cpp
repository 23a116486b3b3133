/*
 * Chooses the streams of the output and writes them as ffmpeg "-map" options. A soft subtitle is
 * resolved to a specifier, either a stream of input 0 or stream 0 of an added input, and appended
 * to the build's list. The two map writers read that list and the audio one, so they have to run
 * after the streams are added. `allStreams` decides how subtitles are numbered, and it silences
 * the selective writer.
 */
#include "commandline/streams/stream_map.h"

#include "base/text.h"
#include "media/stream_line.h"

#include <algorithm>

namespace tovicut {
namespace {

QString sourceSpecifier(const BuildState& build, const QString& streamLines, const QString& kind, int index)
{
    // `value` gives an empty line for an index out of range, so a DVD too gets a specifier only
    // for a listed stream. Its second audio line gives "0:a:1?", where the "?" lets ffmpeg go on
    // if the stream is missing.
    QString id = ParseStreamId(linesOf(streamLines).value(index));
    // One line serves all sources of a DVD, and they need not store their streams in one order.
    if (!id.isEmpty() && build.is<DvdRequest>())
        return QString("0:%1:%2?").arg(kind).arg(index);
    return id;
}

bool isExternal(const QString& specifier)
{
    return !specifier.startsWith("0:");
}

QStringList audioAndSubtitleStreams(const BuildState& build)
{
    QStringList specifiers;
    for (const OutputAudioStream& stream : build.audioStreams)
        specifiers << stream.specifier;
    return specifiers + build.subtitleStreams;
}

QStringList mapsOf(const QStringList& specifiers)
{
    QStringList options;
    for (const QString& specifier : specifiers)
        options << "-map" << specifier;
    return options;
}

} // namespace

QString sourceAudioSpecifier(const BuildState& build, int index)
{
    return sourceSpecifier(build, build.job.AudioStreams, "a", index);
}

std::optional<int> mapSoftSubtitle(BuildState& build, const SubtitleObject& subtitle, const QString& replacement)
{
    QString specifier;
    if (!replacement.isEmpty())
        specifier = QString::number(build.addInput(replacement)) + ":0";
    else if (!subtitle.SoftUseExternalFile && subtitle.StreamCopy > 0)
        specifier = sourceSpecifier(build, build.job.SubtitlesStreams, "s", subtitle.StreamCopy - 1);
    else if (subtitle.SoftUseExternalFile && !subtitle.ExternalSoftSubtitleFile.isEmpty())
        specifier =
            QString::number(build.addInput(subtitle.ExternalSoftSubtitleFile, fixedDurationOption(subtitle))) + ":0";
    if (specifier.isEmpty())
        return std::nullopt;

    build.subtitleStreams << specifier;
    build.StreamMapRequired = true;
    if (!build.allStreams)
        return static_cast<int>(build.subtitleStreams.size() - 1);
    // The index counts the source's subtitles first, in their own order: StreamCopy 2 is index 1.
    // With three of them, the first external one gets 3 + 1 - 1 = 3, since the count includes the
    // one just appended.
    if (!isExternal(specifier))
        return subtitle.StreamCopy - 1;
    return static_cast<int>(linesOf(build.job.SubtitlesStreams).size()
                            + std::ranges::count_if(build.subtitleStreams, isExternal) - 1);
}

QStringList fixedDurationOption(const SubtitleObject& subtitle)
{
    return subtitle.FixDuration ? QStringList{"-fix_sub_duration"} : QStringList();
}

QStringList BuildStreamMapOptions(const BuildState& build)
{
    if (build.allStreams || !(build.StreamMapRequired || build.videoGraph.burnsSubtitles()))
        return {};

    // A single "-map" turns off ffmpeg's own choice of streams, so picture and sound must be named
    // along with the subtitle.
    QStringList specifiers;
    if (build.videoGraph.burnsPictures())
        specifiers << VideoGraph::outputLabel;
    else if (build.video)
        specifiers << sourceSpecifier(build, build.job.VideoStreams, "v", 0);
    specifiers.removeAll(QString());
    return mapsOf(specifiers + audioAndSubtitleStreams(build));
}

QStringList allStreamsMap(const BuildState& build)
{
    // The graph's picture takes the place of the source's, and its subtitles are in that picture.
    QStringList specifiers = build.videoGraph.burnsPictures()
                                 ? QStringList{VideoGraph::outputLabel, "0:a?", "0:d?", "0:t?"}
                                 : QStringList{"0"};
    for (const QString& specifier : audioAndSubtitleStreams(build)) {
        // Beside "0", a stream of the source would be mapped twice.
        if (isExternal(specifier))
            specifiers << specifier;
    }
    return mapsOf(specifiers);
}

} // namespace tovicut
