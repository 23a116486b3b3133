#include "commandline/streams/subtitle_options.h"

#include "base/text.h"
#include "commandline/streams/burnt_subtitles.h"
#include "commandline/streams/stream_map.h"
#include "media/stream_line.h"
#include "model/stored_text.h"

#include <QFileInfo>

#include <optional>

namespace tovicut {
namespace {

enum class SubtitleFormat { Text, Dvd, Dvb, BluRay };

/// The container would refuse the stream, or store one that nothing can read.
constexpr const char* none = nullptr;

struct SubtitleCodecs {
    const char* container;
    const char* text;
    const char* pictures;
    /// DVB converts only when the size of its canvas is known, and nothing converts to the Blu-ray format.
    std::optional<SubtitleFormat> copied;
};

constexpr SubtitleCodecs subtitleCodecs[] = {
    {"MKV", "srt", "dvd_subtitle", SubtitleFormat::Dvb},
    {"MP4", "mov_text", "dvd_subtitle"},
    {"MOV", "mov_text", none},
    {"3GP", "mov_text", none},
    {"WEBM", "webvtt", none},
    {"MPEG TS", none, "dvb_subtitle", SubtitleFormat::Dvb},
    {"AVCHD", none, none, SubtitleFormat::BluRay},
    {"MPEG", none, "dvd_subtitle"},
    {"MPEG PS", none, "dvd_subtitle"},
    {"VOB", none, "dvd_subtitle"},
    {"AVI", none, none},
    {"OGG", none, none},
    {"FLV", none, none},
};

SubtitleCodecs codecsOfContainer(const BuildState& build)
{
    for (const SubtitleCodecs& codecs : subtitleCodecs) {
        if (build.containerIs(codecs.container))
            return codecs;
    }
    return {.text = "copy", .pictures = "dvd_subtitle"};
}

SubtitleFormat formatOfLine(const QString& line)
{
    if (!isPictureSubtitle(line))
        return SubtitleFormat::Text;
    if (containsText(line, "dvb_sub"))
        return SubtitleFormat::Dvb;
    return containsText(line, "pgs") ? SubtitleFormat::BluRay : SubtitleFormat::Dvd;
}

SubtitleFormat formatOf(const BuildState& build, const SubtitleObject& subtitle)
{
    if (subtitle.SoftUseExternalFile)
        return SubtitleFormat::Text;
    return formatOfLine(linesOf(build.job.SubtitlesStreams).value(subtitle.StreamCopy - 1));
}

QString codecFor(const BuildState& build, SubtitleFormat format)
{
    const SubtitleCodecs codecs = codecsOfContainer(build);
    if (format == SubtitleFormat::Text)
        return codecs.text;
    return format == codecs.copied ? "copy" : codecs.pictures;
}

/// "copy" where the container holds the stream as it is; else the container's own form of text or pictures.
QString codecForLine(const BuildState& build, const QString& line)
{
    const SubtitleFormat format = formatOfLine(line);
    const QString codec = codecFor(build, format);
    if (format != SubtitleFormat::Text || codec.isEmpty())
        return codec;
    // Matroska holds every form of text but MP4's.
    const QString own = streamFieldsOf(line).value(0).section(' ', 0, 0);
    const bool held = sameText(codec, own) || (build.containerIs("MKV") && !sameText(own, "mov_text"));
    return held ? "copy" : codec;
}

UserMessage unsupportedMessage(const BuildState& build, SubtitleFormat format)
{
    const QString kind = format == SubtitleFormat::Text ? "text" : "these image";
    return {build.job.EncodeContainer + " cannot hold " + kind + " subtitles.",
            "The soft subtitle will be skipped. Choose another container, or hardburn the subtitle."};
}

/// A text subtitle of a trimmed output is cut apart from the rest. Timestamps that are copied would need the same
/// offset, a merge or a DVD reads other sources than the job's, and all streams of the source include the uncut one.
bool cutsSubtitle(const BuildState& build, SubtitleFormat format)
{
    return build.clock.range && format == SubtitleFormat::Text && !build.allStreams && !build.clock.copiesTimestamps
           && build.plan.kind != RunKind::Merge && !build.is<DvdRequest>();
}

/// Plans the copy of the trimmed part of the subtitle, and returns the file that will hold it; empty when the record
/// names no stream that exists.
QString cutSubtitle(BuildState& build, const SubtitleObject& subtitle)
{
    const bool isFile = subtitle.SoftUseExternalFile;
    const QString stream =
        isFile ? "0:0" : ParseStreamId(linesOf(build.job.SubtitlesStreams).value(subtitle.StreamCopy - 1));
    if (stream.isEmpty())
        return {};

    SubtitleCut& cut = build.plan.subtitleCut ? *build.plan.subtitleCut : build.plan.subtitleCut.emplace();
    const QString file = build.temporaryFile(QString("trimmedsubtitles%1.ass").arg(cut.files.size()));
    const TimeRange& range = *build.clock.range;
    // Each file is written from an input of its own, which ffmpeg counts among all the inputs of the run.
    const QString input = QString::number(cut.files.size());
    const QString path = isFile ? subtitle.ExternalSoftSubtitleFile : build.job.sourcePath;
    cut.arguments +=
        QStringList{"-ss", seekText(range.start),  "-i",   path,  "-map", input + stream.mid(stream.indexOf(':')),
                    "-t",  seekText(range.length), "-c:s", "ass", "-y",   file};
    cut.files << file;
    build.uses({.kind = FFmpegPart::Kind::SubtitleEncoder, .name = "ass", .shown = "ASS"});
    build.uses({.kind = FFmpegPart::Kind::Muxer, .name = "ass", .shown = ".ass"});
    cut.seconds = range.length;
    cut.failure = {"Error trimming subtitles.", "Tovicut will convert the trimmed part without its subtitles."};
    return file;
}

/// "English [eng]" gives "eng".
QStringList languageOptions(const QString& language, int stream)
{
    if (language.isEmpty() || sameText(language, Stored::Default))
        return {};
    return {"-metadata:s:s:" + QString::number(stream), "language=" + language.mid(language.indexOf('[') + 1, 3)};
}

QStringList softSubtitleOptions(BuildState& build, const SubtitleObject& subtitle)
{
    if (subtitle.SoftUseExternalFile && subtitle.ExternalSoftSubtitleFile.isEmpty()) {
        build.plan.messages.push_back({"No Subtitle file selected."});
        return {};
    }
    if (!subtitle.SoftUseExternalFile && subtitle.StreamCopy <= 0)
        return {};

    const SubtitleFormat format = formatOf(build, subtitle);
    const QString codec = codecFor(build, format);
    if (codec.isEmpty()) {
        build.plan.messages.push_back(unsupportedMessage(build, format));
        return {};
    }
    const QString cut = cutsSubtitle(build, format) ? cutSubtitle(build, subtitle) : QString();
    const std::optional<int> stream = mapSoftSubtitle(build, subtitle, cut);
    if (!stream)
        return {};

    // A Blu-ray cue has no length of its own: it lasts until the next one. A copied stream is not decoded, nor fixed.
    const bool fixesSource = !subtitle.SoftUseExternalFile
                             && (format == SubtitleFormat::BluRay || (subtitle.FixDuration && codec != "copy"));
    if (fixesSource && !build.InputProbeArgs.contains("-fix_sub_duration"))
        build.InputProbeArgs << "-fix_sub_duration";

    if (codec != "copy")
        build.uses({.kind = FFmpegPart::Kind::SubtitleEncoder, .name = codec});
    // Without a number the option would also reach the streams that have no record.
    const QStringList codecOption{*stream == 0 && !build.allStreams ? "-c:s" : "-c:s:" + QString::number(*stream),
                                  codec};
    if (subtitle.SoftUseExternalFile) {
        build.plan.StatusSubtitlesText += "Soft Subtitles " + QFileInfo(subtitle.ExternalSoftSubtitleFile).fileName();
        return codecOption + languageOptions(subtitle.StreamLangauge, *stream);
    }
    build.plan.StatusSubtitlesText += "Copy Subtitles";
    return QStringList{"-map_metadata", "0"} + codecOption;
}

} // namespace

QStringList allSubtitleStreamsOptions(BuildState& build)
{
    const QStringList lines = linesOf(build.job.SubtitlesStreams);
    QStringList options;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString codec = codecForLine(build, lines[index]);
        if (codec.isEmpty()) {
            const UserMessage refusal = unsupportedMessage(build, formatOfLine(lines[index]));
            build.refuse(refusal.text, "Choose another container, or untick \"Always encode all available streams\".");
            return {};
        }
        if (codec != "copy")
            build.uses({.kind = FFmpegPart::Kind::SubtitleEncoder, .name = codec});
        options << "-c:s:" + QString::number(index) << codec;
    }
    return options;
}

QStringList BuildSubtitleOptions(BuildState& build)
{
    QStringList options;
    for (const SubtitleObject& subtitle : build.job.EncodeSubtitleObjects) {
        if (subtitle.Type == SubtitleKind::Soft)
            options << softSubtitleOptions(build, subtitle);
        else if (build.video)
            burnSubtitle(build, subtitle);
    }
    return options;
}

} // namespace tovicut
