// Every channel layout of ffmpeg's list, from WAV, FLAC, MOV and Matroska, into every sound format and container that
// the program offers, with "Original" and with a chosen count. Each source channel plays a tone of its own pitch; the
// output is decoded, and each tone is looked for in the output channel of the same name, or, where the output has no
// such channel, in the channels of the source's names that a downmix puts it into. Each row is right, moved (heard
// under another name), lost, failed half-way or refused. Then merges and DVD images of clips of mixed layouts and clips
// without sound, read back the same way. Not part of the tests, since it takes minutes; scripts/channel-sweep runs it
// in shards: [TOVICUT_TEST_FFMPEG=PATH] build/bench/channel_sweep SHARD SHARDS [joins] > ROWS.tsv

#include "base/numbers.h"
#include "base/text.h"
#include "catalog/entries.h"
#include "commandline/state/output_muxer.h"
#include "model/stored_text.h"
#include "presets/built_in_presets.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <numbers>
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

/// The amplitude of a pitch in a stretch of samples.
double amplitudeOf(const std::vector<float>& samples, double pitch, int rate)
{
    double re = 0;
    double im = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * std::numbers::pi * pitch * double(i) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(samples.size());
}

/// Which tones each channel of the first audio stream holds between `from` and `to` seconds of the sound.
Heard listen(const QString& path, int sourceChannels, double from, double to)
{
    Heard heard;
    const ProgramOutput decoded =
        runAndWait(testFFmpeg(), {"-hide_banner", "-i", path, "-map", "0:a:0", "-ss", numberText(from), "-t",
                                  numberText(to - from), "-c:a", "pcm_f32le", "-f", "f32le", "-"});
    static const QRegularExpression stream(R"(Stream #0:\d+[^:]*: Audio: [^\n]*?, (\d+) Hz, ([^,\n]+(?:\([^)]*\))?))");
    const auto match = stream.match(decoded.messages);
    if (decoded.exitCode != 0 || !match.hasMatch()) {
        heard.error = "unreadable";
        return heard;
    }
    const int rate = match.captured(1).toInt();
    heard.layout = match.captured(2).trimmed();
    static const QRegularExpression counted(R"(^(\d+) channels)");
    const auto count = counted.match(heard.layout);
    const int channels = count.hasMatch()                          ? count.captured(1).toInt()
                         : heard.layout == "mono"                  ? 1
                         : heard.layout == "stereo"                ? 2
                         : namesOfLayouts().contains(heard.layout) ? int(namesOfLayouts()[heard.layout].size())
                                                                   : 0;
    const QStringList names = channelsOf(heard.layout, channels);
    const auto* samples = reinterpret_cast<const float*>(decoded.data.constData());
    const std::size_t frames = decoded.data.size() / sizeof(float) / std::max<qsizetype>(names.size(), 1);
    for (qsizetype channel = 0; channel < names.size(); ++channel) {
        std::vector<float> own(frames);
        for (std::size_t frame = 0; frame < frames; ++frame)
            own[frame] = samples[frame * names.size() + channel];
        Channel heardChannel{names[channel]};
        for (int tone = 0; tone < sourceChannels; ++tone) {
            for (const bool lfe : {false, true}) {
                if (amplitudeOf(own, pitchOf(tone, lfe), rate) > 0.02)
                    heardChannel.tones.insert(lfe ? -1 : tone);
            }
        }
        heard.channels.push_back(heardChannel);
    }
    return heard;
}

struct Verdict {
    QString outcome; ///< "right", "moved", "lost", "failed", "refused"
    QString detail;
};

/// What became of the source's channels. Each is right in the output channel of its name, or, where the output has no
/// such channel, mixed into those of the source's names beside it (the LFE may be left out of a downmix). A channel
/// heard only under a name that the source lacks, such as a side as a back, has moved; one heard nowhere is lost.
/// Silent channels that the output adds are told, and lose nothing.
Verdict judgedChannels(const Heard& source, const Heard& output)
{
    QSet<QString> sourceNames;
    for (const Channel& channel : source.channels)
        sourceNames << channel.name;
    const auto find = [&](const QString& name) { return std::ranges::find(output.channels, name, &Channel::name); };
    const bool outputHasLfe = find("LFE") != output.channels.end();
    QStringList lost;
    QStringList moved;
    QStringList silent;
    for (const Channel& channel : source.channels) {
        if (channel.tones.size() != 1)
            continue;
        const int tone = *channel.tones.begin();
        if (const auto own = find(channel.name); own != output.channels.end()) {
            if (!own->tones.contains(tone))
                lost << channel.name;
            continue;
        }
        const auto holds = [&](bool ofSource) {
            return std::ranges::find_if(output.channels, [&](const Channel& out) {
                return sourceNames.contains(out.name) == ofSource && out.tones.contains(tone);
            });
        };
        if (holds(true) != output.channels.end())
            continue;
        if (const auto other = holds(false); other != output.channels.end())
            moved << channel.name + " as " + other->name;
        else if (channel.name != "LFE" || outputHasLfe)
            lost << channel.name;
    }
    for (const Channel& out : output.channels) {
        if (!sourceNames.contains(out.name) && out.tones.empty())
            silent << out.name;
    }
    QStringList detail{output.layout};
    if (!lost.isEmpty())
        detail << "lost " + lost.join(' ');
    if (!moved.isEmpty())
        detail << "moved " + moved.join(' ');
    if (!silent.isEmpty())
        detail << "silent " + silent.join(' ');
    return {!lost.isEmpty() ? "lost" : !moved.isEmpty() ? "moved" : "right", detail.join("; ")};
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
};

const SourceKind sourceKinds[] = {
    {"wav", {"-c:a", "pcm_s16le"}, true},
    {"flac", {"-c:a", "flac"}, false},
    {"mov", {"-c:a", "pcm_s16le"}, false},
    {"mkv", {"-c:a", "pcm_s16le"}, false},
};

/// What sources of the other kinds go into: the formats that hold surround.
bool isCommon(const Destination& destination)
{
    static const QStringList common{"FLAC [.flac]", "WAV [.wav]",  "AAC [.m4a]",
                                    "AC3 [.ac3]",   "ALAC [.m4a]", "OGG [.ogg]"};
    return common.contains(destination.preset) && destination.codec != Stored::PassThru;
}

QString makeSource(const QString& layout, const SourceKind& kind)
{
    const QString name = QString("sources/%1.%2").arg(QString(layout).replace('(', '_').remove(')'), kind.extension);
    const QString path = scratchPath(name);
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).path());
    const ProgramOutput made =
        runAndWait("/usr/bin/ffmpeg", QStringList{"-v", "error", "-f", "lavfi", "-i", sourceFilter(layout)}
                                          + kind.options + QStringList{"-y", path});
    if (made.exitCode != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(made.messages));
    return path;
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

Verdict judged(const Conversion& conversion, const Heard& source, double from, double to)
{
    if (conversion.plan.refusal)
        return {"refused", conversion.plan.refusal->text};
    if (!conversion.succeeded)
        return {"failed", lastLineOf(conversion.log)};
    const Heard output = listen(conversion.output, int(source.channels.size()), from, to);
    if (!output.error.isEmpty())
        return {"failed", output.error};
    return judgedChannels(source, output);
}

void print(const QStringList& columns)
{
    std::printf("%s\n", qPrintable(columns.join('\t')));
    std::fflush(stdout);
}

/// The layouts whose chosen count is tried too: a chosen count writes what it always wrote.
bool triesChosenCount(const QString& layout)
{
    return isAnyOf(layout, {"stereo", "5.1", "5.1(side)", "7.1", "7.1(wide)", "16c"});
}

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
            for (const Destination& destination : all) {
                for (const bool original : {true, false}) {
                    const bool wanted = (kind.everyDestination || isCommon(destination))
                                        && (original
                                            || (destination.codec != Stored::PassThru && isCommon(destination)
                                                && triesChosenCount(layout)));
                    if (!wanted || row++ % shards != shard)
                        continue;
                    const QString source = makeSource(layout, kind);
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
                    audio.channels = original                     ? QString(Stored::Original)
                                     : heard->channels.size() > 2 ? "5.1"
                                                                  : "Stereo";
                    const Conversion conversion = convert(*job);
                    const Verdict verdict = judged(conversion, *heard, 0.1, seconds - 0.1);
                    print({kind.extension, layout, destination.preset, destination.codec, audio.channels,
                           verdict.outcome, verdict.detail, audioOptionsOf(conversion.plan),
                           conversion.plan.StatusAudioText.section('\n', 0, 0)});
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
        verdicts << clips[i].name + ' ' + verdict.outcome
                        + (verdict.outcome == "right" ? QString() : " (" + verdict.detail + ')');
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
