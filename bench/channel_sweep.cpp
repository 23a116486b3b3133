// Every channel layout of ffmpeg's list, from WAV, FLAC, MOV and Matroska, into every sound format and container that
// the program offers, with "Original" and with every count of the channels menu. Each source channel plays a tone of
// its own pitch; the output is decoded, and each tone is looked for in every output channel. Each row is as itself
// (every channel in the channel of its name), right (some mixed among the source's own names, as a downmix does),
// moved (heard under another name, or merged by the program's own rule of a count where the notes say where each
// went), merged (two channels in the same speakers where the output could keep them apart), lost (a tone heard
// nowhere), failed half-way or refused. A file that names no layout, as Matroska's PCM, holds channels without names.
// Then merges and DVD images of clips of mixed layouts and clips without sound, read back the same way. Not part of the
// tests, since it takes minutes; scripts/channel-sweep runs it in shards: [TOVICUT_TEST_FFMPEG=PATH]
// build/bench/channel_sweep SHARD SHARDS [joins] > ROWS.tsv

#include "base/numbers.h"
#include "base/text.h"
#include "catalog/entries.h"
#include "catalog/format_limits.h"
#include "commandline/state/output_muxer.h"
#include "commandline/streams/channel_layouts.h"
#include "commandline/streams/format_fit.h"
#include "model/stored_text.h"
#include "presets/built_in_presets.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>
#include <set>

using namespace tovicut;

namespace {

constexpr double seconds = 0.6;
constexpr double amplitude = 0.3;

/// The pitch of the tone of a channel. The LFE's is low, as encoders cut what lies above 120 Hz there.
double pitchOf(int channel, bool isLfe)
{
    return isLfe ? 70 : 310 + 170.0 * channel;
}

const QStringList layouts{
    "mono",      "stereo",     "2.1", "3.0",        "3.0(back)", "4.0",       "quad",           "quad(side)", "3.1",
    "5.0",       "5.0(side)",  "4.1", "5.1",        "5.1(side)", "6.0",       "6.0(front)",     "hexagonal",  "6.1",
    "6.1(back)", "6.1(front)", "7.0", "7.0(front)", "7.1",       "7.1(wide)", "7.1(wide-side)", "octagonal",  "8c",
    "16c"};

/// The channels of each named layout, as the ffmpeg under test lists them.
QHash<QString, QStringList> channelNames()
{
    QHash<QString, QStringList> names;
    const QString text = QString::fromUtf8(runAndWait(testFFmpeg(), {"-hide_banner", "-layouts"}).data);
    static const QRegularExpression row(R"(^(\S+)\s+([A-Z0-9+]+)$)", QRegularExpression::MultilineOption);
    for (auto rows = row.globalMatch(text.section("Standard channel layouts:", 1)); rows.hasNext();) {
        const auto match = rows.next();
        names.insert(match.captured(1), match.captured(2).split('+'));
    }
    return names;
}

const QHash<QString, QStringList>& namesOfLayouts()
{
    static const QHash<QString, QStringList> names = channelNames();
    return names;
}

/// "5.1(side)", "8 channels (FL+FR+...)" or "16 channels" to the names of its channels, "c0"... where it has none.
QStringList channelsOf(const QString& layout, int count)
{
    static const QRegularExpression own(R"(^\d+ channels \((.*)\)$)");
    if (const auto match = own.match(layout); match.hasMatch())
        return match.captured(1).split('+');
    if (const QStringList named = namesOfLayouts().value(layout); !named.isEmpty())
        return named;
    QStringList unnamed;
    for (int channel = 0; channel < count; ++channel)
        unnamed << 'c' + QString::number(channel);
    return unnamed;
}

QString sourceFilter(const QString& layout)
{
    const int count = layout.endsWith('c') ? layout.chopped(1).toInt() : int(namesOfLayouts().value(layout).size());
    const QStringList names = channelsOf(layout, count);
    QStringList expressions;
    for (int channel = 0; channel < names.size(); ++channel) {
        expressions
            << QString("%1*sin(2*PI*%2*t)").arg(amplitude).arg(pitchOf(channel, names[channel].startsWith("LFE")));
    }
    return QString("aevalsrc=%1:s=48000:c=%2:d=%3").arg(expressions.join('|'), layout).arg(seconds);
}

struct Channel {
    QString name;
    std::set<int> tones; ///< By the number of the source channel
};

struct Heard {
    QString layout;
    std::vector<Channel> channels;
    QString error;
};

/// Which tones each channel of the first audio stream holds between `from` and `to` seconds of the sound.
Heard listen(const QString& path, int sourceChannels, double from, double to)
{
    Heard heard;
    const DecodedSound sound = decodedSound(path);
    if (sound.channels.empty()) {
        heard.error = "unreadable";
        return heard;
    }
    // A file that names no layout holds channels without names, whatever ffmpeg guesses of their count.
    heard.layout = sound.layoutGuessed && sound.channels.size() > 2 ? QString("%1 channels").arg(sound.channels.size())
                                                                    : sound.layout;
    const QStringList names = channelsOf(heard.layout, int(sound.channels.size()));
    for (qsizetype channel = 0; channel < names.size() && channel < qsizetype(sound.channels.size()); ++channel) {
        const std::vector<float>& own = sound.channels[std::size_t(channel)];
        Channel heardChannel{names[channel]};
        std::vector<std::pair<int, double>> amplitudes;
        for (int tone = 0; tone < sourceChannels; ++tone) {
            for (const bool lfe : {false, true})
                amplitudes.emplace_back(lfe ? -1 : tone, toneAmplitude(own, sound.rate, pitchOf(tone, lfe), from, to));
        }
        // A tone is heard above -34 dBFS, or, in a channel into which many are mixed at a level that cannot clip,
        // within 12 dB of the loudest there.
        const double loudest = std::ranges::max(amplitudes, {}, &std::pair<int, double>::second).second;
        const double threshold = std::max(0.003, std::min(0.02, loudest / 4));
        for (const auto& [tone, amplitude] : amplitudes) {
            if (amplitude > threshold)
                heardChannel.tones.insert(tone);
        }
        heard.channels.push_back(heardChannel);
    }
    return heard;
}

struct Verdict {
    QString outcome; ///< "itself", "right", "moved", "merged", "lost", "failed", "refused"
    QString detail;
    std::vector<QStringList> merged; ///< The channels heard in the same speakers alone, group by group
};

/// Whether a channel's name is one of a layout's, rather than "c3" of one without names.
bool isNamed(const QString& channel)
{
    static const QRegularExpression unnamed(R"(^c\d+$)");
    return !unnamed.match(channel).hasMatch();
}

QStringList channelsOf(const Heard& heard)
{
    QStringList names;
    for (const Channel& channel : heard.channels)
        names << channel.name;
    return names;
}

/// How many of the source's channels `speakers` can hold apart: each in a speaker of the full band, and an LFE of the
/// source in an LFE.
int channelsApart(const Heard& source, const QStringList& speakers)
{
    const auto isLfe = [](const QString& name) { return name.startsWith("LFE"); };
    const auto lfes = std::ranges::count_if(speakers, isLfe);
    const auto sourceLfes = std::ranges::count_if(channelsOf(source), isLfe);
    return int(speakers.size() - lfes + std::min(lfes, sourceLfes));
}

/// What became of the source's channels. Each is heard as itself in the output channel of its name, or, where the
/// output has no such channel, in a downmix into those of the source's names beside it; a channel without a name may go
/// anywhere. A channel heard only under a name that the source lacks, such as a side as a back, has moved; one whose
/// tone is heard nowhere, an LFE as much as any other, is lost. Two channels heard in the same speakers alone are
/// merged where the output could have kept them apart: it has as many channels as they need, or, for `capacity`, the
/// format holds that many; of a chosen count, as many as the format's layouts of that count hold, `chosenCapacity`.
/// Silent channels that the output adds are told, and lose nothing.
Verdict judgedChannels(const Heard& source, const Heard& output, int capacity = 0, int chosenCapacity = 0)
{
    QSet<QString> sourceNames;
    for (const Channel& channel : source.channels)
        sourceNames << channel.name;
    // An output of channels without names keeps each in its place.
    const bool unnamedOutput = !output.channels.empty() && !isNamed(output.channels.front().name);
    const auto find = [&](const QString& name) {
        if (unnamedOutput) {
            const auto index = std::ranges::find(source.channels, name, &Channel::name) - source.channels.begin();
            return index < std::ssize(output.channels) ? output.channels.begin() + index : output.channels.end();
        }
        return std::ranges::find(output.channels, name, &Channel::name);
    };
    QStringList lost;
    QStringList moved;
    QStringList mixed;
    QStringList silent;
    QHash<QString, QStringList> bySpeakers; ///< The source's channels by the output's channels that they are heard in
    int tonesHeard = 0;
    for (const Channel& channel : source.channels) {
        if (channel.tones.size() != 1)
            continue;
        ++tonesHeard;
        const int tone = *channel.tones.begin();
        QStringList speakers;
        for (const Channel& out : output.channels) {
            if (out.tones.contains(tone))
                speakers << out.name;
        }
        if (speakers.isEmpty()) {
            lost << channel.name;
            continue;
        }
        bySpeakers[speakers.join('+')] << channel.name;
        if (const auto own = find(channel.name); own != output.channels.end() && own->tones.contains(tone)) {
            if (speakers.size() > 1)
                mixed << channel.name;
            continue;
        }
        const bool amongOwn = std::ranges::any_of(
            speakers, [&](const QString& out) { return sourceNames.contains(out) || !isNamed(channel.name); });
        if (amongOwn)
            mixed << channel.name;
        else
            moved << channel.name + " as " + speakers.join('+');
    }
    // As many distinct sets of speakers as the output can tell apart: an LFE, cut to the lowest tones, keeps apart
    // only an LFE of the source.
    int apart = std::min<int>(tonesHeard, std::max<int>(channelsApart(source, channelsOf(output)), capacity));
    // A chosen count holds apart what the format's layouts of that count can, whatever the file names.
    if (chosenCapacity > 0)
        apart = std::min(apart, chosenCapacity);
    QStringList merged;
    std::vector<QStringList> mergedGroups;
    if (bySpeakers.size() < apart) {
        for (auto group = bySpeakers.cbegin(); group != bySpeakers.cend(); ++group) {
            if (group.value().size() > 1) {
                merged << group.value().join('+') + " in " + group.key();
                mergedGroups.push_back(group.value());
            }
        }
    }
    for (const Channel& out : output.channels) {
        if (!sourceNames.contains(out.name) && out.tones.empty())
            silent << out.name;
    }
    QStringList detail{output.layout};
    if (!lost.isEmpty())
        detail << "lost " + lost.join(' ');
    if (!merged.isEmpty())
        detail << "merged " + merged.join(' ');
    if (!moved.isEmpty())
        detail << "moved " + moved.join(' ');
    if (!mixed.isEmpty())
        detail << "mixed " + mixed.join(' ');
    if (!silent.isEmpty())
        detail << "silent " + silent.join(' ');
    const QString outcome = !lost.isEmpty()     ? "lost"
                            : !merged.isEmpty() ? "merged"
                            : !moved.isEmpty()  ? "moved"
                            : !mixed.isEmpty()  ? "right"
                                                : "itself";
    return {outcome, detail.join("; "), mergedGroups};
}

/// Whether channels were merged by the program's own rule of a count, "7.1 into AAC is 5.1 unless 7.1 is chosen", and
/// the job's notes say where each of them went: all but one of each group, which may stay as itself.
bool isToldMerge(const Verdict& verdict, const QStringList& notes)
{
    const QString told = notes.join(' ');
    if (verdict.outcome != "merged" || !told.contains("unless 7.1 is chosen"))
        return false;
    return std::ranges::all_of(verdict.merged, [&](const QStringList& group) {
        const auto noted = std::ranges::count_if(group, [&](const QString& channel) {
            return isNamed(channel) ? told.contains(channel + " goes into")
                                    : told.contains(QRegularExpression(R"(Channels 1 to \d+, which have no names)"));
        });
        return noted >= group.size() - 1;
    });
}

struct Destination {
    QString preset;
    QString codec;
};

/// The first preset of each container and audio format, with each codec that its entries offer.
std::vector<Destination> destinations()
{
    std::vector<Destination> all;
    QSet<QString> containers;
    QSet<QString> written; ///< A muxer and a codec, which another container of that muxer would only repeat
    for (const BuiltInPreset& preset : builtInPresets()) {
        const QString container = preset.settings.EncodeContainer;
        if (container.isEmpty() || containers.contains(container))
            continue;
        containers << container;
        QStringList codecs;
        if (const auto* format = catalog::findAudioFormat(container))
            codecs = format->sound.codecs.rows;
        else if (const auto* found = catalog::findContainer(container)) {
            for (const catalog::Entry& entry : found->entries)
                codecs += entry.sound.codecs.rows;
        }
        codecs.removeDuplicates();
        for (const QString& codec : std::as_const(codecs)) {
            const QString key = outputMuxerOf(preset.settings) + ' ' + codec;
            if (!written.contains(key))
                all.push_back({preset.name, codec});
            written << key;
        }
    }
    return all;
}

struct SourceKind {
    const char* extension;
    QStringList options;
    bool everyDestination; ///< Or those of the most common formats alone
    bool chosenCounts;     ///< Whether the counts of the menu are tried too: FLAC names its layouts as WAV does
    bool picture = false;  ///< For the containers that need one
};

/// What a source of sound alone becomes where the container needs a picture.
const SourceKind withPicture{"pictured.mkv", {"-c:a", "pcm_s16le"}, false, false, true};

const SourceKind sourceKinds[] = {
    {"wav", {"-c:a", "pcm_s16le"}, true, true},
    {"flac", {"-c:a", "flac"}, false, false},
    {"mov", {"-c:a", "pcm_s16le"}, false, true},
    {"mkv", {"-c:a", "pcm_s16le"}, false, true},
};

/// What sources of the other kinds go into: the formats that hold surround.
bool isCommon(const Destination& destination)
{
    static const QStringList common{"FLAC [.flac]", "WAV [.wav]",  "AAC [.m4a]",
                                    "AC3 [.ac3]",   "ALAC [.m4a]", "OGG [.ogg]"};
    return common.contains(destination.preset) && destination.codec != Stored::PassThru;
}

/// Whether a kind of file can hold channels without names that ffmpeg would take as a layout with an LFE: MOV and FLAC
/// state the usual layout of their count, which makes such a source one of that layout.
bool holdsUnnamed(const QString& layout, const SourceKind& kind)
{
    if (!layout.endsWith('c') || layout.chopped(1).toInt() > 8)
        return true;
    return QString(kind.extension).endsWith("wav") || QString(kind.extension).endsWith("mkv");
}

QString makeSource(const QString& layout, const SourceKind& kind)
{
    if (!holdsUnnamed(layout, kind))
        return {};
    const QString name = QString("sources/%1.%2").arg(QString(layout).replace('(', '_').remove(')'), kind.extension);
    const QString path = scratchPath(name);
    static QSet<QString> unmade;
    if (QFileInfo::exists(path) || unmade.contains(path))
        return unmade.contains(path) ? QString() : path;
    unmade << path;
    QDir().mkpath(QFileInfo(path).path());
    QStringList arguments{"-v", "error", "-f", "lavfi", "-i", sourceFilter(layout)};
    if (kind.picture)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QString("testsrc2=size=64x48:rate=25:duration=%1").arg(seconds) << "-c:v"
                  << "mpeg4";
    const ProgramOutput made = runAndWait("/usr/bin/ffmpeg", arguments + kind.options + QStringList{"-y", path});
    if (made.exitCode == 0 && (!layout.endsWith('c') || !path.endsWith(".wav") || clearChannelMask(path))) {
        unmade.remove(path);
        return path;
    }
    // FLAC holds eight channels at most: there is no such source to convert.
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(made.messages));
    QFile::remove(path);
    return {};
}

QString audioOptionsOf(const RunPlan& plan)
{
    const QStringList words = plan.encode_FFmpegCommandLine.split(' ');
    QStringList shown;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].startsWith("-ac") || words[i].startsWith("-ch_layout") || words[i] == "-af"
            || words[i].startsWith("-c:a") || words[i].startsWith("-filter"))
            shown << words[i] + ' ' + words[i + 1];
    }
    return shown.join(' ');
}

QString lastLineOf(const QString& text)
{
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) {
        return line.startsWith("Conversion failed") || line.contains("Last message repeated")
               || line.startsWith("Error closing") || line.startsWith("[out#");
    });
    return lines.isEmpty() ? QString() : lines.last().trimmed().left(120);
}

Verdict judged(const Conversion& conversion, const Heard& source, double from, double to, int capacity,
               int chosenCapacity)
{
    if (conversion.plan.refusal)
        return {"refused", conversion.plan.refusal->text};
    if (!conversion.succeeded)
        return {"failed", lastLineOf(conversion.log)};
    const Heard output = listen(conversion.output, int(source.channels.size()), from, to);
    if (!output.error.isEmpty())
        return {"failed", output.error};
    return judgedChannels(source, output, capacity, chosenCapacity);
}

/// The most channels that the format holds of the codec, for a row that leaves the count to the program: a format that
/// holds as many as the source has could keep every one of them apart. What ffmpeg lists, and what was measured of the
/// muxer and the encoder, as the layouts that read back as themselves.
int capacityOf(const batchObject& job, const AudioObject& audio, const Heard& source, int count = 0)
{
    static const FFmpegCapabilities ffmpeg = testCapabilities();
    const SoundDestination destination = soundDestinationOf(job, audio, ffmpeg);
    const Fit counts = channelCountsFitting(destination, ffmpeg);
    int capacity = counts.only && !counts.only->isEmpty() ? *std::ranges::max_element(*counts.only) : 64;
    if (const auto layouts = catalog::measuredLayouts(destination.muxer, destination.encoder.name, ffmpeg.majorVersion);
        layouts && !layouts->isEmpty()) {
        int most = 0;
        for (const QString& layout : *layouts) {
            if (count == 0 || channelCountOfLayout(layout) == count)
                most = std::max(most, channelsApart(source, channelsOf(layout, channelCountOfLayout(layout))));
        }
        capacity = most > 0 ? std::min(capacity, most) : count;
    }
    return count > 0 ? std::min(capacity, count) : capacity;
}

void print(const QStringList& columns)
{
    std::printf("%s\n", qPrintable(columns.join('\t')));
    std::fflush(stdout);
}

/// The layouts whose chosen counts are tried too: a chosen count writes what it always wrote.
bool triesChosenCount(const QString& layout)
{
    return isAnyOf(layout, {"stereo", "2.1", "5.1", "5.1(side)", "7.1", "7.1(wide)", "16c"});
}

/// "Original", then every count of the channels menu; the matrix encodings are stereo to the ear.
const QStringList channelRows{Stored::Original, "Mono", "Stereo", "4.0", "5.0", "5.1", "7", "7.1"};

void sweepConversions(int shard, int shards)
{
    const std::vector<Destination> all = destinations();
    int row = 0;
    for (const SourceKind& kind : sourceKinds) {
        for (const QString& layout : layouts) {
            // TOVICUT_SWEEP_LAYOUTS="16c 5.1(side)" sweeps those alone.
            const QStringList chosen = qEnvironmentVariable("TOVICUT_SWEEP_LAYOUTS").split(' ', Qt::SkipEmptyParts);
            if (!chosen.isEmpty() && !chosen.contains(layout))
                continue;
            std::optional<Heard> heard;
            QHash<QString, JobPtr> jobs; ///< Of each preset, as it was made for the source
            // TOVICUT_SWEEP_PRESETS="GXF Container [.gxf]|MXF Container [.mxf]" sweeps those alone.
            const QStringList presets = qEnvironmentVariable("TOVICUT_SWEEP_PRESETS").split('|', Qt::SkipEmptyParts);
            for (const Destination& destination : all) {
                if (!presets.isEmpty() && !presets.contains(destination.preset))
                    continue;
                for (const QString& channels : channelRows) {
                    const bool original = channels == Stored::Original;
                    const bool wanted = (kind.everyDestination || isCommon(destination))
                                        && (original
                                            || (kind.chosenCounts && destination.codec != Stored::PassThru
                                                && isCommon(destination) && triesChosenCount(layout)));
                    if (!wanted || row++ % shards != shard)
                        continue;
                    const QString source = makeSource(layout, kind);
                    if (source.isEmpty())
                        continue;
                    if (!heard)
                        heard = listen(source, 16, 0.1, seconds - 0.1);
                    QDir(scratchPath("out")).removeRecursively();
                    QDir().mkpath(scratchPath("out"));
                    JobPtr& made = jobs[destination.preset];
                    if (!made)
                        made = makeJob(source, destination.preset);
                    const auto job = std::make_shared<batchObject>(*made);
                    if (job->EncodeAudioStreamsObjects.empty())
                        continue;
                    AudioObject& audio = job->EncodeAudioStreamsObjects.front();
                    audio.codec = destination.codec;
                    audio.channels = channels;
                    Conversion conversion = convert(*job);
                    if (conversion.plan.refusal && conversion.plan.refusal->text.contains("needs a picture")) {
                        // The same sound, beside a picture.
                        const JobPtr pictured = makeJob(makeSource(layout, withPicture), destination.preset);
                        if (!pictured->EncodeAudioStreamsObjects.empty()) {
                            pictured->EncodeAudioStreamsObjects.front().codec = audio.codec;
                            pictured->EncodeAudioStreamsObjects.front().channels = audio.channels;
                            conversion = convert(*pictured);
                        }
                    }
                    Verdict verdict =
                        judged(conversion, *heard, 0.1, seconds - 0.1, original ? capacityOf(*job, audio, *heard) : 0,
                               original ? 0 : capacityOf(*job, audio, *heard, channelCountOf(channels)));
                    if (isToldMerge(verdict, conversion.plan.StatusAudioNotes)) {
                        verdict.outcome = "moved";
                        verdict.detail += "; told in the notes";
                    }
                    print({kind.extension, layout, destination.preset, destination.codec, audio.channels,
                           verdict.outcome, verdict.detail, audioOptionsOf(conversion.plan),
                           conversion.plan.StatusAudioText.section('\n', 0, 0),
                           conversion.plan.StatusAudioNotes.join(' ')});
                }
            }
        }
    }
}

/// A clip of a second with a picture, and a tone in each channel of its sound; no sound for an empty layout.
QString makeClipOf(const QString& name, const QString& layout, const QStringList& options)
{
    const QString path = scratchPath("clips/" + name);
    QDir().mkpath(QFileInfo(path).path());
    QStringList arguments{"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=1"};
    if (!layout.isEmpty())
        arguments << "-f"
                  << "lavfi"
                  << "-i" << sourceFilter(layout).replace(QString(":d=%1").arg(seconds), ":d=1");
    arguments << "-c:v"
              << "mpeg4" << options << "-y" << path;
    const ProgramOutput made = runAndWait("/usr/bin/ffmpeg", arguments);
    if (made.exitCode != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(made.messages));
    return path;
}

struct JoinClip {
    QString name;
    QString layout; ///< Empty for a clip without sound
    QStringList options;
};

/// Each second of the joined sound against its clip's own: "right", the verdict of its channels, or "silent".
QString segmentsOf(const QString& output, const std::vector<JoinClip>& clips, const std::vector<Heard>& heard)
{
    QStringList verdicts;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const Heard segment = listen(output, 16, double(i) + 0.2, double(i) + 0.8);
        if (!segment.error.isEmpty()) {
            verdicts << "unreadable";
            continue;
        }
        if (clips[i].layout.isEmpty()) {
            const bool quiet =
                std::ranges::all_of(segment.channels, [](const Channel& channel) { return channel.tones.empty(); });
            verdicts << (quiet ? "silent" : "not silent");
            continue;
        }
        const Verdict verdict = judgedChannels(heard[i], segment);
        const bool right = isAnyOf(verdict.outcome, {"itself", "right"});
        verdicts << clips[i].name + ' ' + verdict.outcome + (right ? QString() : " (" + verdict.detail + ')');
    }
    return verdicts.join(" | ");
}

void sweepJoins(int shard, int shards)
{
    // The 7.1 of a MOV that ffmpeg 7 reads in an order of its own.
    const QStringList ownOrder{"-af", "channelmap=channel_layout=FL+FR+FC+LFE+SL+SR+BL+BR", "-c:a", "pcm_s16le"};
    const JoinClip side{"side.mov", "5.1(side)", {"-c:a", "pcm_s16le"}};
    const JoinClip stereo{"stereo.mkv", "stereo", {"-c:a", "flac"}};
    const JoinClip none{"none.mov", "", {}};
    const JoinClip seven{"seven.mov", "7.1", ownOrder};
    const JoinClip flac{"seven.mkv", "7.1", {"-c:a", "flac", "-sample_fmt", "s32"}};
    const struct {
        std::vector<JoinClip> clips;
        QString preset;
        QString codec;
    } merges[] = {
        {{side, stereo, none, seven}, "FLAC [.flac]", "FLAC"},
        {{side, stereo, none, seven}, "MOV Container [.mov]", "PCM_S16LE"},
        {{stereo, seven, none}, "H264 Main Profile [.mp4]", "AAC"},
        {{seven, side}, "MOV Container [.mov]", "AAC"},
        {{flac, flac}, "MPEG TS Container [.ts]", "SMPTE 302M"},
        {{none, side}, "Matroska Container [.mkv]", "AC3"},
    };
    int row = 0;
    for (const auto& [clips, preset, codec] : merges) {
        if (row++ % shards != shard)
            continue;
        std::vector<JobPtr> batch;
        std::vector<Heard> heard;
        for (const JoinClip& clip : clips) {
            const QString path = makeClipOf(clip.name, clip.layout, clip.options);
            batch.push_back(makeJob(path, batch.empty() ? preset : QString("MOV Container [.mov]")));
            heard.push_back(listen(path, 16, 0.2, 0.8));
        }
        if (!batch.front()->EncodeAudioStreamsObjects.empty()) {
            batch.front()->EncodeAudioStreamsObjects.front().codec = codec;
            batch.front()->EncodeAudioStreamsObjects.front().channels = Stored::Original;
        }
        QStringList names;
        for (const JoinClip& clip : clips)
            names << clip.name;
        QDir(scratchPath("out")).removeRecursively();
        QDir().mkpath(scratchPath("out"));
        const Conversion conversion = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
        const QString outcome = conversion.plan.refusal ? "refused: " + conversion.plan.refusal->text
                                : !conversion.succeeded ? "failed: " + lastLineOf(conversion.log)
                                                        : segmentsOf(conversion.output, clips, heard);
        print({"merge", names.join('+'), preset, codec, outcome});
    }
    if (row++ % shards != shard)
        return;
    // A DVD image of clips of mixed layouts and one without sound: each cell's sound against its picture.
    const std::vector<JoinClip> clips{side, none, stereo};
    std::vector<JobPtr> batch;
    std::vector<Heard> heard;
    for (const JoinClip& clip : clips) {
        const QString path = makeClipOf(clip.name, clip.layout, clip.options);
        batch.push_back(
            makeJob(path, batch.empty() ? QString("VOB Container [.vob]") : QString("MOV Container [.mov]")));
        heard.push_back(listen(path, 16, 0.2, 0.8));
    }
    const Conversion conversion = runPlan(
        planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("out/disc.iso"), .RemoveVOBFilesAfterISO = false}));
    QStringList cells;
    for (qsizetype i = 0; i < conversion.plan.VOBFiles.size(); ++i) {
        const QString vob = conversion.plan.VOBFiles[i];
        const ProbedFile probed = ffprobe(vob);
        const double sound = probed.audio.empty() ? 0 : probed.audio[0]["duration"].toDouble();
        const double picture = probed.video.empty() ? 0 : probed.video[0]["duration"].toDouble();
        const std::vector<JoinClip> one{clips[std::size_t(i)]};
        const std::vector<Heard> own{heard[std::size_t(i)]};
        cells << QString("%1: picture %2 s, sound %3 s, %4")
                     .arg(clips[std::size_t(i)].name, numberText(picture), numberText(sound),
                          probed.audio.empty() ? QString("no sound") : segmentsOf(vob, one, own));
    }
    print({"dvd", "side.mov+none.mov+stereo.mkv", "VOB Container [.vob]", "AC3",
           conversion.succeeded ? cells.join(" | ") : "failed: " + lastLineOf(conversion.log)});
}

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const int shard = argc > 2 ? atoi(argv[1]) : 0;
    const int shards = argc > 2 ? std::max(atoi(argv[2]), 1) : 1;
    if (argc > 3 && QByteArray(argv[3]) == "count") {
        std::printf("%zu destinations\n", destinations().size());
        return 0;
    }
    if (argc > 3 && QByteArray(argv[3]) == "joins") {
        sweepJoins(shard, shards);
        return 0;
    }
    sweepConversions(shard, shards);
    return 0;
}
