// Channel layouts of every family (floor, wides, speakers above, two LFEs, an order of the file's own, channels without
// names) from sources of every kind that holds them, into every sound format and container that the program offers,
// with "Original" and with the counts of the channels menu; then merges and DVD images of clips of mixed layouts. Each
// source channel plays a tone of its own pitch, and each output is read back as a player reads it
// (support/read_back.h), channel by channel in the file's own order: every source channel's tone is looked for in every
// output channel.
//
// A row is as itself (every channel in the channel of its name), right (folded among its neighbours where the output
// has no channel of its name, as a downmix does, and told), moved with a true note (heard elsewhere, a swap of two
// channels among them, or channels that lose or gain their names, where the notes say where each went), moved without
// one, merged (two channels in the same speakers alone where the output could keep them apart), lost (a tone heard
// nowhere), undecodable (decoding errors, short of the source, or failing after a seek), failed half-way or refused.
// Not part of the tests, since it takes minutes; scripts/channel-sweep runs it in shards: [TOVICUT_TEST_FFMPEG=PATH]
// build/bench/channel_sweep SHARD SHARDS [joins|cases] > ROWS.tsv

#include "base/numbers.h"
#include "base/text.h"
#include "catalog/entries.h"
#include "catalog/format_limits.h"
#include "commandline/state/output_muxer.h"
#include "commandline/streams/channel_layouts.h"
#include "commandline/streams/format_fit.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "presets/built_in_presets.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/scratch.h"
#include "tools/merge/batch_summary.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

using namespace tovicut;

namespace {

constexpr double seconds = 1;
constexpr double amplitude = 0.3;

/// The lowest pitch of the channels of the full band. A source of high tones starts far above it, where an encoder
/// that starves its channels falls silent first.
constexpr double lowPitch = 310;
constexpr double highPitch = 5000;

/// The pitch of the tone of the channel at `index` of a source. An LFE's is low, as encoders cut what lies above 120 Hz
/// there; a second LFE has one of its own.
double pitchOf(int index, const QString& name, double lowest = lowPitch)
{
    if (name == "LFE2")
        return 100;
    if (name.startsWith("LFE"))
        return 70;
    return lowest + 150.0 * index;
}

struct SweptLayout {
    QString name;     ///< As the rows name it
    QString family;   ///< Its row of the table
    QString speakers; ///< "FL+FR+LFE"; empty for channels without names
    int count = 0;    ///< Of channels without names
    QString ownOrder; ///< A "channelmap" that writes the channels in an order of the file's own, into MOV
    QString written;  ///< The speakers in the order that the file stores them, for the tones
};

/// Every family of layout, each by a few of its members: what either version names, and what neither does.
const std::vector<SweptLayout>& sweptLayouts()
{
    static const std::vector<SweptLayout> all = [] {
        std::vector<SweptLayout> layouts{
            {"mono", "mono, stereo", "FC"},
            {"stereo", "mono, stereo", "FL+FR"},
            {"2.1", "2.1 to 4.1", "FL+FR+LFE"},
            {"3.1", "2.1 to 4.1", "FL+FR+FC+LFE"},
            {"quad", "2.1 to 4.1", "FL+FR+BL+BR"},
            {"quad(side)", "2.1 to 4.1", "FL+FR+SL+SR"},
            {"4.1", "2.1 to 4.1", "FL+FR+FC+LFE+BC"},
            {"5.0", "5.x", "FL+FR+FC+BL+BR"},
            {"5.1", "5.x", "FL+FR+FC+LFE+BL+BR"},
            {"5.1(side)", "5.x", "FL+FR+FC+LFE+SL+SR"},
            {"6.0(front)", "6.x, 7.0", "FL+FR+FLC+FRC+SL+SR"},
            {"6.1", "6.x, 7.0", "FL+FR+FC+LFE+BC+SL+SR"},
            {"6.1(front)", "6.x, 7.0", "FL+FR+LFE+FLC+FRC+SL+SR"},
            {"7.0", "6.x, 7.0", "FL+FR+FC+BL+BR+SL+SR"},
            {"7.1", "7.1, octagonal", "FL+FR+FC+LFE+BL+BR+SL+SR"},
            {"7.1(wide)", "7.1, octagonal", "FL+FR+FC+LFE+BL+BR+FLC+FRC"},
            {"octagonal", "7.1, octagonal", "FL+FR+FC+BL+BR+BC+SL+SR"},
            {"3.1.2", "above", "FL+FR+FC+LFE+TFL+TFR"},
            {"7.1(top)", "above", "FL+FR+FC+LFE+BL+BR+TFL+TFR"},
            {"cube", "above", "FL+FR+BL+BR+TFL+TFR+TBL+TBR"},
            {"5.1.4", "above", "FL+FR+FC+LFE+BL+BR+TFL+TFR+TBL+TBR"},
            {"7.1.2", "above", "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR"},
            {"7.1.4", "above", "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBL+TBR"},
            {"7.2.3", "above", "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBC+LFE2"},
            {"9.1.4", "above", "FL+FR+FC+LFE+BL+BR+FLC+FRC+SL+SR+TFL+TFR+TBL+TBR"},
            {"hexadecagonal", "16 and more", "FL+FR+FC+BL+BR+BC+SL+SR+TFL+TFC+TFR+TBL+TBC+TBR+WL+WR"},
            {"22.2", "16 and more",
             "FL+FR+FC+LFE+BL+BR+FLC+FRC+BC+SL+SR+TC+TFL+TFC+TFR+TBL+TBC+TBR+LFE2+TSL+TSR+BFC+BFL+BFR"},
            // ffmpeg 7 reads these in the MOV's own order, ffmpeg 5 as the usual layout of the count.
            {"own FR+FL", "own order", "FL+FR", 0, "map=1|0:channel_layout=FR+FL", "FR+FL"},
            {"own FL+FR+LFE+FC+BL+BR", "own order", "FL+FR+FC+LFE+BL+BR", 0,
             "map=0|1|3|2|4|5:channel_layout=FL+FR+LFE+FC+BL+BR", "FL+FR+LFE+FC+BL+BR"},
            {"own FR+FL+LFE+FC+SR+SL", "own order", "FL+FR+FC+LFE+SL+SR", 0,
             "map=1|0|3|2|5|4:channel_layout=FR+FL+LFE+FC+SR+SL", "FR+FL+LFE+FC+SR+SL"},
            {"own FL+FR+FC+LFE+SL+SR+BL+BR", "own order", "FL+FR+FC+LFE+BL+BR+SL+SR", 0,
             "channel_layout=FL+FR+FC+LFE+SL+SR+BL+BR", "FL+FR+FC+LFE+BL+BR+SL+SR"},
        };
        for (const int count : {3, 4, 6, 8, 12, 16})
            layouts.push_back({QString::number(count) + 'c', "no names", {}, count});
        for (SweptLayout& layout : layouts) {
            if (layout.written.isEmpty())
                layout.written = layout.speakers;
        }
        return layouts;
    }();
    return all;
}

int countOf(const SweptLayout& layout)
{
    return layout.speakers.isEmpty() ? layout.count : int(layout.speakers.count('+') + 1);
}

/// The tones of a source of `count` channels, to be measured in every channel: those of an LFE, then each channel's
/// own. A channel's tone is the one of its index in this list, the same for the source and for what it became.
QList<double> tonesFor(int count, double lowest = lowPitch)
{
    QList<double> tones{70, 100};
    for (int channel = 0; channel < count; ++channel)
        tones << pitchOf(channel, {}, lowest);
    return tones;
}

/// What a source is besides its layout: its sample rate, the pitch of its lowest tone and how many sound records it
/// holds, each the same.
struct SourceShape {
    int rate = 48000;
    double lowest = lowPitch;
    int records = 1;

    [[nodiscard]] QString suffix() const
    {
        QString text;
        if (rate != 48000)
            text += '_' + QString::number(rate);
        if (lowest != lowPitch)
            text += "_high";
        if (records > 1)
            text += QString("_%1records").arg(records);
        return text;
    }
};

/// Enough for the clips of a join, each of its own layout.
constexpr int mostChannels = 16;

QString sourceFilter(const SweptLayout& layout, double length, const SourceShape& shape = {})
{
    const QStringList names = layout.speakers.isEmpty() ? QStringList() : layout.speakers.split('+');
    QStringList expressions;
    for (int channel = 0; channel < countOf(layout); ++channel) {
        expressions
            << QString("%1*sin(2*PI*%2*t)").arg(amplitude).arg(pitchOf(channel, names.value(channel), shape.lowest));
    }
    // ffmpeg 5 has no "12c": such a file's channels get the speakers of another layout of that count, which WAV's
    // cleared mask and Matroska's PCM leave without names.
    QString channels = layout.speakers.isEmpty() ? QString::number(layout.count) + 'c' : layout.speakers;
    if (channels == "12c")
        channels = "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBL+TBR";
    return QString("aevalsrc=%1:s=%2:c=%3:d=%4").arg(expressions.join('|')).arg(shape.rate).arg(channels).arg(length);
}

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
    if (const QStringList named = namesOfLayouts().value(layout); named.size() == count)
        return named;
    QStringList unnamed;
    for (int channel = 0; channel < count; ++channel)
        unnamed << 'c' + QString::number(channel);
    return unnamed;
}

struct Channel {
    QString name;
    std::set<int> tones;          ///< By the number of the source channel
    std::map<int, double> levels; ///< Of each of those tones, in dBFS
};

struct Heard {
    QString layout;
    std::vector<Channel> channels;
    double seconds = 0;
    int sampleRate = 0;
    QString codec;       ///< Of the file's sound, as ffmpeg names it
    QString fault;       ///< Why a player cannot take it whole: unreadable, decoding errors, after a seek
    QList<double> tones; ///< Those looked for, one for each channel that the source was made of
};

/// Whether the sound of `path` decodes on from `at` seconds to its end, `seconds`, but for the frame that a seek lands
/// in.
bool decodesOnFrom(const QString& path, double at, double seconds)
{
    constexpr int rate = 8000;
    constexpr double bytesOfASecond = rate * 2;
    constexpr double leeway = 0.15;
    const ProgramOutput decoded =
        runAndWait(testFFmpeg(), {"-v", "quiet", "-nostdin", "-ss", QString::number(at), "-i", path, "-map", "0:a:0",
                                  "-ac", "1", "-ar", QString::number(rate), "-f", "s16le", "-"});
    return decoded.exitCode == 0 && double(decoded.data.size()) / bytesOfASecond >= seconds - at - leeway;
}

/// Which of the source's tones each channel of the first audio stream holds. A tone is heard above -34 dBFS, or, in a
/// channel into which many are mixed at a level that cannot clip, within 12 dB of the loudest there.
Heard listen(const QString& path, const QList<double>& tones, bool wholeFile = true,
             std::optional<double> floorDb = std::nullopt)
{
    Heard heard{.tones = tones};
    const StoredChannels stored = readBackChannels(path, tones);
    if (!stored.file.readable || stored.sound.channels == 0) {
        heard.fault = "unreadable: " + stored.file.error.left(80);
        return heard;
    }
    heard.layout = stored.layout;
    heard.seconds = stored.sound.seconds;
    heard.sampleRate = stored.sound.sampleRate;
    heard.codec = stored.file.ofKind("audio").front()->codec;
    if (stored.sound.errors > 0)
        heard.fault = QString("%1 decoding errors").arg(stored.sound.errors);
    // A decoder that lands inside a frame after a seek complains of it and finds the next, as an MPEG program stream's
    // sound does, MP3's for a few packets; one that cannot decode on from there complains of every frame, and leaves
    // the rest of the sound short.
    else if (wholeFile
             && (stored.file.seekExit != 0
                 || (stored.file.errorsAfterSeek > 4 && !decodesOnFrom(path, stored.file.seekAt, heard.seconds))))
        heard.fault =
            QString("%1 errors after a seek to %2 s").arg(stored.file.errorsAfterSeek).arg(stored.file.seekAt);
    const QStringList names = channelsOf(heard.layout, stored.sound.channels);
    for (int channel = 0; channel < stored.sound.channels && channel < int(stored.sound.tonesDb.size()); ++channel) {
        const std::map<double, double>& levels = stored.sound.tonesDb[std::size_t(channel)];
        Channel own{names.value(channel)};
        double loudest = 0;
        std::vector<std::pair<int, double>> amplitudes;
        for (int tone = 0; tone < tones.size(); ++tone) {
            const auto level = levels.find(tones[tone]);
            const double linear = level == levels.end() ? 0 : std::pow(10, level->second / 20);
            amplitudes.emplace_back(tone, linear);
            loudest = std::max(loudest, linear);
        }
        const double threshold = floorDb ? std::pow(10, *floorDb / 20) : std::max(0.003, std::min(0.02, loudest / 4));
        for (const auto& [tone, linear] : amplitudes) {
            if (linear > threshold) {
                own.tones.insert(tone);
                own.levels[tone] = 20 * std::log10(linear);
            }
        }
        heard.channels.push_back(own);
    }
    return heard;
}

QStringList namesOf(const Heard& heard)
{
    QStringList names;
    for (const Channel& channel : heard.channels)
        names << channel.name;
    return names;
}

bool isNamed(const QString& channel)
{
    static const QRegularExpression unnamed(R"(^c\d+$)");
    return !unnamed.match(channel).hasMatch();
}

bool hasNames(const Heard& heard)
{
    return !heard.channels.empty() && isNamed(heard.channels.front().name);
}

bool isLfeName(const QString& name)
{
    return name.startsWith("LFE");
}

/// How many of the source's channels `speakers` can hold apart: each in a speaker of the full band, and an LFE of the
/// source in an LFE.
int channelsApart(const Heard& source, const QStringList& speakers)
{
    const auto lfes = std::ranges::count_if(speakers, isLfeName);
    const auto sourceLfes = std::ranges::count_if(namesOf(source), isLfeName);
    return int(speakers.size() - lfes + std::min(lfes, sourceLfes));
}

/// The side of the room that a speaker stands on: -1 left, 1 right, 0 in the middle.
int sideOf(const QString& speaker)
{
    if (speaker.endsWith('L') || speaker.endsWith("LC"))
        return -1;
    if (speaker.endsWith('R') || speaker.endsWith("RC"))
        return 1;
    return 0;
}

/// Where a downmix may put a channel that the output has no speaker of its name for: anywhere on its own side of the
/// room or in the middle; a channel of the middle, an LFE among them, anywhere.
bool isNeighbour(const QString& channel, const QString& speaker)
{
    return sideOf(channel) == 0 || sideOf(speaker) == 0 || sideOf(channel) == sideOf(speaker);
}

struct Verdict {
    QString outcome;
    QString detail;
    std::vector<QStringList> merged; ///< The channels heard in the same speakers alone, group by group
};

/// Whether the notes say that `channel` went into `speakers`: "SL goes into FL and BL", in any order.
bool toldGoing(const QString& notes, const QString& channel, const QStringList& speakers)
{
    const QRegularExpression told("(?:^|[ ,.:])" + QRegularExpression::escape(channel)
                                  + R"( goes into ([A-Z0-9]+(?: and [A-Z0-9]+)*))");
    for (auto found = told.globalMatch(notes); found.hasNext();) {
        QStringList into = found.next().captured(1).split(" and ");
        QStringList heard = speakers;
        into.sort();
        heard.sort();
        if (into == heard)
            return true;
    }
    return false;
}

/// What became of the source's channels in `output`. `capacity` is how many the format could hold apart of them, for
/// a row that leaves the count to the program; a chosen count folds as the user asked, `chosen`.
/// The speakers that a player gives as many channels as a file leaves without names: ffmpeg's usual layout of that
/// count. None beyond eight.
QStringList guessedSpeakers(int count)
{
    static const QStringList guesses{"mono", "stereo", "2.1", "4.0", "5.0", "5.1", "6.1", "7.1"};
    return count >= 1 && count <= guesses.size() ? namesOfLayouts().value(guesses[count - 1]) : QStringList();
}

/// How far the notes say that the sound was lowered, in dB: "Every channel is lowered by 6 dB"; 0 where they do not.
double toldLowering(const QString& notes)
{
    static const QRegularExpression lowered(R"(lowered by ([\d.]+) dB)");
    return lowered.match(notes).captured(1).toDouble();
}

bool isLosslessCodec(const QString& codec)
{
    return codec.startsWith("pcm_") || isAnyOf(codec, {"flac", "alac", "s302m", "wavpack", "tta", "truehd", "mlp"});
}

/// How much quieter than in its source a channel may be heard where a fold shares it between two speakers, as at
/// -3 dB each, before the loss of level is a change to tell.
constexpr double quieterThanAShare = 4.5;

Verdict judgedChannels(const Heard& source, const Heard& file, const QString& notes, int capacity, bool chosen,
                       std::optional<double> gainDb = 0.0)
{
    if (!file.fault.isEmpty())
        return {"undecodable", file.fault};
    // A player keeps to the sound's timestamps: frames stamped far apart play a second of sound over a minute.
    if (source.seconds > 0 && (file.seconds < source.seconds - 0.15 || file.seconds > 2 * source.seconds + 0.5))
        return {"undecodable", QString("%1 s of %2 s").arg(file.seconds).arg(source.seconds)};
    // A named source whose channels the file leaves without names is heard as a player takes them, in the speakers
    // that it guesses of their count; the names lost are a change to tell.
    Heard output = file;
    const QStringList guessed = guessedSpeakers(int(file.channels.size()));
    const bool namesGuessed = hasNames(source) && !hasNames(file) && source.channels.size() > 2 && !guessed.isEmpty();
    for (std::size_t channel = 0; namesGuessed && channel < output.channels.size(); ++channel)
        output.channels[channel].name = guessed[qsizetype(channel)];
    const bool namedSource = hasNames(source);
    const bool namedOutput = hasNames(output);
    QStringList lost;
    QStringList movedTold;
    QStringList movedUntold;
    QStringList folded;
    QStringList foldedUntold;
    QStringList mixed;
    QHash<QString, QStringList> bySpeakers;
    int tonesHeard = 0;
    // An LFE whose tone lies above its band still holds the output's LFE, which no other channel could take.
    int bandLimitedLfes = 0;
    const bool toldNames = notes.contains("names");
    // Where the notes say that a player takes the channels as it guesses, they say where each is heard.
    const bool toldByGuess = namesGuessed && toldNames && notes.contains("a player takes");
    for (std::size_t index = 0; index < source.channels.size(); ++index) {
        const Channel& channel = source.channels[index];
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
            // An LFE holds the lowest tones alone in the formats that have one, AAC and AC3 among them, whatever the
            // file that it came from held there: a 7.0 that ffmpeg writes into Vorbis reads back as 6.1, a full tone in
            // its LFE. The two lowest tones are those of the LFEs.
            const bool lfeBand =
                isLfeName(channel.name) && tone >= 2
                && std::ranges::any_of(output.channels, [](const Channel& out) { return isLfeName(out.name); });
            if (lfeBand) {
                mixed << channel.name + " above an LFE's band";
                ++bandLimitedLfes;
            } else
                lost << channel.name;
            continue;
        }
        bySpeakers[speakers.join('+')] << channel.name;
        // A channel heard where it belongs but quieter than the job makes it is a change of level, to be told or
        // kept: the resampler that folds into integer samples, as PCM's, lowers every channel so that none can clip.
        // ffmpeg's DTS encoder codes the LFE 10.7 dB below the others, as the plain line of the codec alone does too.
        const bool lfeOfDts = isLfeName(channel.name) && file.codec == "dts";
        if (gainDb && channel.levels.contains(tone) && !lfeOfDts) {
            double loudest = -200;
            for (const Channel& out : output.channels) {
                if (out.levels.contains(tone))
                    loudest = std::max(loudest, out.levels.at(tone));
            }
            // A tone shared among speakers is fainter in each by as much as keeps its power; mono takes a side by way
            // of a front, 3 dB fainter each; and a lossy encoder that codes many tones in one channel keeps some a few
            // dB fainter than others.
            const double drop = channel.levels.at(tone) + *gainDb - loudest;
            const double shared = 10 * std::log10(double(speakers.size()));
            const double throughAFront = output.channels.size() == 1 ? 3 : 0;
            const double coded = isLosslessCodec(file.codec) ? 0 : 4;
            if (drop > quieterThanAShare + shared + throughAFront + coded) {
                // What is told lowers a channel that goes whole into one speaker; one shared between two is 3 dB
                // fainter in each.
                const double told = toldLowering(notes);
                const bool toldSo = told > 0 && drop >= told - 1.5 && drop <= told + quieterThanAShare;
                (toldSo ? movedTold : movedUntold)
                    << QString("%1 lowered by %2 dB").arg(channel.name).arg(drop, 0, 'f', 1);
                continue;
            }
        }
        const auto atIndex = [&](std::size_t at) {
            return at < output.channels.size() && output.channels[at].tones.contains(tone);
        };
        if (!namedSource || !namedOutput) {
            // Channels without names, on either side, keep their places; a name lost or given is a change to tell.
            if (speakers.size() == 1 && atIndex(index)) {
                if (namedSource != namedOutput && channel.tones.size() == 1 && source.channels.size() > 2)
                    (toldNames ? movedTold : movedUntold) << channel.name + " as " + speakers.join('+');
                continue;
            }
            const bool told = toldGoing(notes, channel.name, speakers)
                              || notes.contains(QRegularExpression(R"(Channels 1 to \d+, which have no names)"));
            (told ? movedTold : movedUntold) << channel.name + " as " + speakers.join('+');
            continue;
        }
        const auto own = std::ranges::find(output.channels, channel.name, &Channel::name);
        if (own != output.channels.end()) {
            if (own->tones.contains(tone)) {
                if (speakers.size() > 1)
                    mixed << channel.name;
                continue;
            }
            // Its own speaker is there and silent of it: a swap, or a move.
            (toldGoing(notes, channel.name, speakers) || toldByGuess ? movedTold : movedUntold)
                << channel.name + " as " + speakers.join('+');
            continue;
        }
        const bool neighbours =
            std::ranges::all_of(speakers, [&](const QString& speaker) { return isNeighbour(channel.name, speaker); });
        const bool toldHere = toldGoing(notes, channel.name, speakers) || toldByGuess;
        if (neighbours && (toldHere || chosen))
            folded << channel.name;
        else if (neighbours)
            foldedUntold << channel.name + " as " + speakers.join('+');
        else
            (toldHere ? movedTold : movedUntold) << channel.name + " as " + speakers.join('+');
    }
    // Channels without names are as far apart as the speakers that a player takes them for, where the output leaves
    // the one that a player takes for an LFE to such low tones as an LFE holds.
    const auto lfe = guessed.indexOf("LFE");
    const bool lfeLeft =
        lfe >= 0 && std::size_t(lfe) < output.channels.size()
        && std::ranges::all_of(output.channels[std::size_t(lfe)].tones, [](int tone) { return tone < 2; });
    const QStringList speakers = hasNames(output) || !lfeLeft ? namesOf(output) : guessed;
    int apart = std::min<int>(tonesHeard, std::max<int>(channelsApart(source, speakers), capacity));
    QStringList merged;
    std::vector<QStringList> groups;
    if (bySpeakers.size() + bandLimitedLfes < apart) {
        for (auto group = bySpeakers.cbegin(); group != bySpeakers.cend(); ++group) {
            if (group.value().size() > 1) {
                merged << group.value().join('+') + " in " + group.key();
                groups.push_back(group.value());
            }
        }
    }
    if (namesGuessed)
        (toldNames ? movedTold : movedUntold) << "the names of the channels";
    QStringList detail{output.layout};
    const auto add = [&](const char* what, const QStringList& list) {
        if (!list.isEmpty())
            detail << QString(what) + ' ' + list.join(' ');
    };
    add("lost", lost);
    add("merged", merged);
    add("moved untold", movedUntold + foldedUntold);
    add("moved told", movedTold);
    add("folded", folded);
    add("mixed", mixed);
    const QString outcome = !lost.isEmpty()                                     ? "lost"
                            : !merged.isEmpty()                                 ? "merged"
                            : !movedUntold.isEmpty() || !foldedUntold.isEmpty() ? "moved untold"
                            : !movedTold.isEmpty()                              ? "moved told"
                            : !folded.isEmpty() || !mixed.isEmpty()             ? "right"
                                                                                : "itself";
    return {outcome, detail.join("; "), groups};
}

/// Whether channels were merged by the program's own rule of a count, "7.1 into AAC is 5.1 unless 7.1 is chosen", and
/// the job's notes say where each of them went: all but one of each group, which may stay as itself.
bool isToldMerge(const Verdict& verdict, const QString& told)
{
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

struct SourceKind {
    const char* name;
    const char* extension;
    QStringList options;
    int most = 64;         ///< The most channels that the kind holds
    bool unnamed = false;  ///< Whether it holds channels without names
    bool ownOrder = false; ///< Whether it holds an order of its own
    bool everyDestination = false;
    /// Made by the ffmpeg under test, as a stream that ffmpeg 5 encodes and ffmpeg 7 cannot decode, TrueHD, must be
    bool madeByTested = false;
};

const std::vector<SourceKind>& sourceKinds()
{
    static const std::vector<SourceKind> kinds{
        {"WAV", "wav", {"-c:a", "pcm_s16le"}, 64, true, false, true},
        {"W64", "w64", {"-c:a", "pcm_s16le"}, 64, false, false, true},
        {"AIFF", "aiff", {"-c:a", "pcm_s16be"}, 64, false, false, true},
        {"CAF", "caf", {"-c:a", "pcm_s16le"}, 64, false, false, true},
        {"AVI", "avi", {"-c:a", "pcm_s16le"}, 64, false, false, true},
        {"MOV", "mov", {"-c:a", "pcm_s16le"}, 64, false, true, true},
        {"MKV", "mkv", {"-c:a", "pcm_s16le"}, 64, true, false, true},
        {"FLAC", "flac", {"-c:a", "flac"}, 8},
        {"Ogg Vorbis", "ogg", {"-c:a", "libvorbis", "-q:a", "6"}, 8},
        {"Opus", "opus", {"-c:a", "libopus", "-b:a", "384k"}, 8},
        {"MP4 AAC", "m4a", {"-c:a", "aac", "-b:a", "768k"}, 48},
        {"AC3", "ac3", {"-c:a", "ac3", "-b:a", "640k"}, 6},
        {"E-AC3", "eac3", {"-c:a", "eac3", "-b:a", "640k"}, 6},
        {"TS", "ts", {"-c:a", "ac3", "-b:a", "640k"}, 6},
    };
    return kinds;
}

/// What a source of sound alone becomes where the container needs a picture.
const SourceKind withPicture{"pictured MKV", "pictured.mkv", {"-c:a", "pcm_s16le"}, 64, true};

/// A film's TrueHD, whose decoder asked for stereo gives the stream's own stereo presentation, and its AC-3, whose
/// decoder mixes down by the stream's matrix.
const SourceKind trueHdFilm{
    "pictured TrueHD", "pictured.truehd.mkv", {"-c:a", "truehd", "-strict", "-2"}, 8, false, false, false, true};
const SourceKind ac3Film{"pictured AC3", "pictured.ac3.mkv", {"-c:a", "ac3", "-b:a", "640k"}, 6};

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

/// The formats that hold surround, which every kind of source goes into.
bool isCommon(const Destination& destination)
{
    static const QStringList common{"FLAC [.flac]", "WAV [.wav]",  "AAC [.m4a]",
                                    "AC3 [.ac3]",   "ALAC [.m4a]", "OGG [.ogg]"};
    return common.contains(destination.preset) && destination.codec != Stored::PassThru;
}

bool holds(const SourceKind& kind, const SweptLayout& layout)
{
    if (countOf(layout) > kind.most)
        return false;
    if (layout.speakers.isEmpty())
        return kind.unnamed;
    return layout.ownOrder.isEmpty() || kind.ownOrder;
}

QString makeSource(const SweptLayout& layout, const SourceKind& kind, const SourceShape& shape = {})
{
    if (!holds(kind, layout))
        return {};
    const QString name =
        QString("sources/%1%2.%3")
            .arg(QString(layout.name).replace('(', '_').remove(')').replace(' ', '_'), shape.suffix(), kind.extension);
    const QString path = scratchPath(name);
    static QHash<QString, bool> made;
    if (const auto found = made.find(path); found != made.end())
        return *found ? path : QString();
    QDir().mkpath(QFileInfo(path).path());
    QStringList arguments{"-v", "error"};
    for (int record = 0; record < shape.records; ++record)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << sourceFilter(layout, seconds, shape);
    const bool pictured = QString(kind.extension).startsWith("pictured");
    if (pictured)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QString("testsrc2=size=64x48:rate=25:duration=%1").arg(seconds) << "-c:v"
                  << "mpeg4";
    for (int input = 0; shape.records > 1 && input < shape.records + int{pictured}; ++input)
        arguments << "-map" << QString::number(input);
    if (!layout.ownOrder.isEmpty())
        arguments << "-af"
                  << "channelmap=" + layout.ownOrder;
    const ProgramOutput output = runAndWait(kind.madeByTested ? testFFmpeg() : QString("/usr/bin/ffmpeg"),
                                            arguments + kind.options + QStringList{"-y", path});
    const bool ok =
        output.exitCode == 0 && (!layout.speakers.isEmpty() || !path.endsWith(".wav") || clearChannelMask(path));
    if (!ok) {
        // Such a kind of file cannot hold the layout: there is no such source to convert.
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(output.messages.left(200)));
        QFile::remove(path);
    }
    made.insert(path, ok);
    return ok ? path : QString();
}

QString audioOptionsOf(const RunPlan& plan)
{
    const QStringList words = plan.encode_FFmpegCommandLine.split(' ');
    QStringList shown;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].startsWith("-ac") || words[i].startsWith("-ch_layout") || words[i] == "-af"
            || words[i].startsWith("-c:a") || words[i].startsWith("-filter") || words[i].startsWith("-b:a"))
            shown << words[i] + ' ' + words[i + 1];
    }
    return shown.join(' ');
}

/// What ffmpeg said last of why it failed, past the lines that every failure ends with.
QString failureOf(const QString& text)
{
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) {
        return line.startsWith("Conversion failed") || line.contains("Last message repeated")
               || line.startsWith("Error closing") || line.startsWith("[out#") || line.contains("Nothing was written");
    });
    return lines.isEmpty() ? QString() : lines.last().trimmed().left(120);
}

/// The most channels that the format holds apart of the source's, for a row that leaves the count to the program: what
/// ffmpeg lists, and the layouts that were measured to read back as themselves in the muxer with the encoder.
int capacityOf(const batchObject& job, const AudioObject& audio, const Heard& source, int count = 0)
{
    static const FFmpegCapabilities ffmpeg = testCapabilities();
    const SoundDestination destination = soundDestinationOf(job, audio, ffmpeg);
    const Fit counts = channelCountsFitting(destination, ffmpeg);
    int capacity = counts.only && !counts.only->isEmpty() ? *std::ranges::max_element(*counts.only) : 64;
    if (const auto layouts = catalog::measuredLayouts(destination.muxer, destination.encoder.name, ffmpeg.majorVersion);
        layouts && !layouts->isEmpty()) {
        // A layout that fails a player that starts later holds nothing; nor does one of channels without names hold a
        // source of fewer, which an encoder that is not lossless takes at that count alone: AAC takes sixteen, and
        // no count from nine to fifteen.
        const std::optional<QStringList> named = layoutsNamedThroughout(destination);
        const int sourceCount = int(source.channels.size());
        int most = 0;
        for (const QString& layout : *layouts) {
            const bool countAlone = speakersOf(layout).isEmpty();
            if ((named && !named->contains(layout))
                || (countAlone && !destination.encoder.keepsEveryBand() && channelCountOfLayout(layout) != sourceCount))
                continue;
            if (count == 0 || channelCountOfLayout(layout) == count)
                most = std::max(most, channelsApart(source, channelsOf(layout, channelCountOfLayout(layout))));
        }
        capacity = most > 0 ? std::min(capacity, most) : count;
    }
    return count > 0 ? std::min(capacity, count) : capacity;
}

/// The rows printed so far whose outcome (the seventh column) is wrong, for the exit status.
int wrongRows = 0;

void print(QStringList columns)
{
    static const QStringList wrong{"moved untold", "merged", "lost", "undecodable", "failed", "refused possible"};
    wrongRows += wrong.contains(columns.value(6)) ? 1 : 0;
    // A reader's message may run over lines, which would break the row.
    for (QString& column : columns)
        column.replace('\n', ' ').replace('\t', ' ');
    std::printf("%s\n", qPrintable(columns.join('\t')));
    std::fflush(stdout);
}

/// "Original", then every count of the channels menu; the matrix encodings are stereo to the ear.
const QStringList channelRows{Stored::Original, "Mono", "Stereo", "4.0", "5.0", "5.1", "7", "7.1"};

/// The layouts whose chosen counts are tried too, a member of each family.
bool triesChosenCount(const QString& layout)
{
    return isAnyOf(layout, {"stereo", "2.1", "5.1(side)", "7.1", "7.1(top)", "7.1.4", "6c", "16c"});
}

QString notesOf(const RunPlan& plan)
{
    return plan.StatusAudioNotes.join(' ');
}

/// How a row's output is judged besides its channels.
struct Judging {
    int capacity = 0;
    bool chosen = false;     ///< The count of channels is the user's
    bool rateChosen = false; ///< So is the sample rate
    double lowest = lowPitch;
    /// What the job makes of each channel's level, in dB; none where the job sets it anew, as normalisation does.
    std::optional<double> gainDb = 0.0;
    /// The plain ffmpeg line of the job's own values, which a refusal is held to: its arguments but for the output.
    QStringList plain;
    /// A filter of the job feeds each side of stereo into the other, as Earwax and the binaural filter do: a tone is
    /// heard where it is loudest, and in the other side too only where it is nearly as loud, as a centre's.
    bool crossfeed = false;
};

/// A sound that a filter of the job fed from each side of stereo into the other, and shaped as a head would hear it: no
/// tone can be told apart by its side any more, so each must be heard somewhere, however faint, and the notes must say
/// where each channel that stereo has no place for went ahead of the filter.
Verdict judgedCrossfed(const Heard& source, const Heard& output, const QString& notes)
{
    if (!output.fault.isEmpty())
        return {"undecodable", output.fault};
    if (source.seconds > 0 && (output.seconds < source.seconds - 0.15 || output.seconds > 2 * source.seconds + 0.5))
        return {"undecodable", QString("%1 s of %2 s").arg(output.seconds).arg(source.seconds)};
    QStringList lost;
    QStringList untold;
    QStringList folded;
    for (const Channel& channel : source.channels) {
        if (channel.tones.size() != 1)
            continue;
        const int tone = *channel.tones.begin();
        if (std::ranges::none_of(output.channels, [&](const Channel& out) { return out.tones.contains(tone); })) {
            lost << channel.name;
            continue;
        }
        if (isAnyOf(channel.name, {"FL", "FR"}) || source.channels.size() <= 2)
            continue;
        const bool told = isNamed(channel.name)
                              ? notes.contains(QRegularExpression("(?:^|[ ,.:])" + channel.name + " goes into "))
                              : notes.contains(QRegularExpression(R"(Channels 1 to \d+, which have no names)"));
        (told ? folded : untold) << channel.name;
    }
    QStringList detail{output.layout};
    if (!lost.isEmpty())
        detail << "lost " + lost.join(' ');
    if (!untold.isEmpty())
        detail << "folded untold " + untold.join(' ');
    if (!folded.isEmpty())
        detail << "folded " + folded.join(' ');
    const QString outcome = !lost.isEmpty()               ? "lost"
                            : !untold.isEmpty()           ? "moved untold"
                            : output.channels.size() != 2 ? "moved untold"
                            : !folded.isEmpty()           ? "right"
                                                          : "itself";
    return {outcome, detail.join("; ")};
}

/// The line that one would type of the job's own values alone: the stream that its record takes, the encoder of its
/// codec, the bitrate, rate and count of channels that it chose, into its muxer; nothing of the program's rules.
QStringList plainArguments(const batchObject& job, const AudioObject& audio)
{
    static const FFmpegCapabilities ffmpeg = testCapabilities();
    const SoundDestination destination = soundDestinationOf(job, audio, ffmpeg);
    const QString input = audio.ExternalFile.isEmpty() ? job.sourcePath : audio.ExternalFile;
    QStringList arguments{"-v", "error", "-nostdin", "-i", input};
    // Every record of the job is a stream of the output.
    for (const AudioObject& record : job.EncodeAudioStreamsObjects) {
        if (record.ExternalFile == audio.ExternalFile)
            arguments << "-map"
                      << "0:a:" + QString::number(record.streamID);
    }
    arguments << "-c:a" << (destination.encoder.name.isEmpty() ? QString("copy") : destination.encoder.name);
    if (const double kilobits = leadingNumber(audio.bitrate); kilobits > 0)
        arguments << "-b:a" << numberText(kilobits) + 'k';
    if (const int rate = leadingInt(audio.sampelrate); rate > 0)
        arguments << "-ar" << QString::number(rate);
    if (const int count = channelCountOf(audio.channels); count > 0 && !sameText(audio.channels, Stored::Original))
        arguments << "-ac" << QString::number(count);
    if (destination.encoder.StrictNeeded)
        arguments << "-strict"
                  << "-2";
    return arguments << "-f" << destination.muxer;
}

Verdict judged(const Conversion& conversion, const Heard& source, const Judging& judging);

/// A refusal, held to the plain line: where that writes every channel as itself, readable and whole, the refusal is
/// wrong.
Verdict judgedRefusal(const Conversion& conversion, const Heard& source, const Judging& judging)
{
    const Verdict refused{"refused", conversion.plan.refusal->text};
    if (judging.plain.isEmpty())
        return refused;
    const QString output = scratchPath("out/plain." + QFileInfo(conversion.plan.outputFile).suffix());
    const ProgramOutput ran = runAndWait(testFFmpeg(), judging.plain + QStringList{"-y", output});
    if (ran.exitCode != 0 || !ran.messages.trimmed().isEmpty())
        return refused;
    Conversion plain{.succeeded = true, .output = output};
    Judging asTyped = judging;
    asTyped.plain.clear();
    asTyped.chosen = true;
    asTyped.rateChosen = true;
    const Verdict verdict = judged(plain, source, asTyped);
    if (verdict.outcome != "itself")
        return refused;
    return {"refused possible", refused.detail + " | the plain line: " + verdict.detail};
}

Verdict judged(const Conversion& conversion, const Heard& source, const Judging& judging)
{
    if (conversion.plan.refusal)
        return judgedRefusal(conversion, source, judging);
    if (!conversion.succeeded)
        return {"failed", failureOf(conversion.log)};
    const QString notes = notesOf(conversion.plan);
    // The tones of every channel that the source was made with: a file that could not hold one of them folded it into
    // another, and holds fewer channels than tones.
    // A filter that feeds each side into the other may leave a tone far below the others, and heard all the same.
    constexpr double faintestFed = -60;
    const Heard output =
        listen(conversion.output, source.tones, true, judging.crossfeed ? std::optional(faintestFed) : std::nullopt);
    Verdict verdict = judging.crossfeed
                          ? judgedCrossfed(source, output, notes)
                          : judgedChannels(source, output, notes, judging.capacity, judging.chosen, judging.gainDb);
    if (isToldMerge(verdict, notes)) {
        verdict.outcome = "moved told";
        verdict.detail += "; told in the notes";
    }
    // High tones that an encoder starved of its bitrate cuts away are a narrowed band, which is to be told.
    static const QRegularExpression band(R"(band ends at (about )?[\d.]+ kHz)");
    if (judging.lowest != lowPitch && verdict.outcome == "lost" && notes.contains(band)) {
        verdict.outcome = "moved told";
        verdict.detail += "; the band told";
    }
    // A rate that the output changes is a change to tell, unless the user chose it.
    const bool heardWhole = isAnyOf(verdict.outcome, {"itself", "right", "moved told"});
    if (heardWhole && !judging.rateChosen && source.sampleRate > 0 && output.sampleRate > 0
        && output.sampleRate != source.sampleRate
        && !notes.contains(QString("%1Hz becomes %2Hz").arg(source.sampleRate).arg(output.sampleRate))) {
        verdict.outcome = "moved untold";
        verdict.detail += QString("; %1 Hz as %2 Hz untold").arg(source.sampleRate).arg(output.sampleRate);
    }
    return verdict;
}

struct SweptRow {
    std::size_t kind;
    std::size_t layout;
    std::size_t destination;
    QString channels;
};

/// The rows, chosen so that every class is met in a run of minutes: every destination takes a member of half the
/// families of layout, in turn, from a kind of file of sound on the floor, in turn; every kind of source takes the
/// layouts that it holds into one of the formats that hold surround, in turn; and a member of each family takes every
/// count of the channels menu into AAC.
std::vector<SweptRow> sweptRows(const std::vector<Destination>& all)
{
    std::vector<SweptRow> rows;
    QStringList families;
    for (const SweptLayout& layout : sweptLayouts()) {
        if (!families.contains(layout.family))
            families << layout.family;
    }
    const auto membersOf = [](const QString& family) {
        std::vector<std::size_t> members;
        for (std::size_t l = 0; l < sweptLayouts().size(); ++l) {
            if (sweptLayouts()[l].family == family)
                members.push_back(l);
        }
        return members;
    };
    std::vector<std::size_t> pcm;
    for (std::size_t k = 0; k < sourceKinds().size(); ++k) {
        if (sourceKinds()[k].everyDestination)
            pcm.push_back(k);
    }
    for (std::size_t d = 0; d < all.size(); ++d) {
        for (qsizetype f = 0; f < families.size(); ++f) {
            // Half the families for each destination, and the other half for the next of the same muxer.
            if ((d + std::size_t(f)) % 2 != 0)
                continue;
            const std::vector<std::size_t> members = membersOf(families[f]);
            const std::size_t l = members[(d + std::size_t(f)) % members.size()];
            // The first kind in turn that holds the layout.
            for (std::size_t turn = 0; turn < pcm.size(); ++turn) {
                const std::size_t k = pcm[(d + std::size_t(f) + turn) % pcm.size()];
                if (holds(sourceKinds()[k], sweptLayouts()[l])) {
                    rows.push_back({k, l, d, Stored::Original});
                    break;
                }
            }
        }
    }
    std::vector<std::size_t> common;
    for (std::size_t d = 0; d < all.size(); ++d) {
        if (isCommon(all[d]))
            common.push_back(d);
    }
    std::size_t turn = 0;
    for (std::size_t k = 0; k < sourceKinds().size(); ++k) {
        for (std::size_t l = 0; l < sweptLayouts().size(); ++l) {
            // Files of sound on the floor take every destination above; here every other layout of each.
            const bool floor = sourceKinds()[k].everyDestination;
            if (holds(sourceKinds()[k], sweptLayouts()[l]) && (!floor || (k + l) % 2 == 0))
                rows.push_back({k, l, common[turn++ % common.size()], Stored::Original});
        }
    }
    for (std::size_t l = 0; l < sweptLayouts().size(); ++l) {
        if (!triesChosenCount(sweptLayouts()[l].name))
            continue;
        for (std::size_t d = 0; d < all.size(); ++d) {
            if (all[d].preset != "AAC [.m4a]" || all[d].codec == Stored::PassThru)
                continue;
            for (const QString& channels : channelRows.mid(1))
                rows.push_back({0, l, d, channels});
        }
    }
    return rows;
}

void sweepConversions(int shard, int shards)
{
    const std::vector<Destination> all = destinations();
    const QStringList onlyLayouts = qEnvironmentVariable("TOVICUT_SWEEP_LAYOUTS").split('|', Qt::SkipEmptyParts);
    const QStringList onlyPresets = qEnvironmentVariable("TOVICUT_SWEEP_PRESETS").split('|', Qt::SkipEmptyParts);
    const QStringList onlyKinds = qEnvironmentVariable("TOVICUT_SWEEP_KINDS").split('|', Qt::SkipEmptyParts);
    std::vector<SweptRow> rows = sweptRows(all);
    // A source's rows together, so that each is made and heard once.
    std::ranges::stable_sort(rows, {}, [](const SweptRow& row) { return std::pair(row.kind, row.layout); });
    if (qEnvironmentVariableIsSet("TOVICUT_SWEEP_COUNT")) {
        std::printf("%zu rows\n", rows.size());
        return;
    }
    QHash<QString, Heard> heardSources;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SweptRow& row = rows[index];
        const SourceKind& kind = sourceKinds()[row.kind];
        const SweptLayout& layout = sweptLayouts()[row.layout];
        const Destination& destination = all[row.destination];
        if (int(index % std::size_t(shards)) != shard || (!onlyKinds.isEmpty() && !onlyKinds.contains(kind.name))
            || (!onlyLayouts.isEmpty() && !onlyLayouts.contains(layout.name))
            || (!onlyPresets.isEmpty() && !onlyPresets.contains(destination.preset)))
            continue;
        const QString source = makeSource(layout, kind);
        if (source.isEmpty())
            continue;
        if (!heardSources.contains(source))
            heardSources.insert(source, listen(source, tonesFor(countOf(layout))));
        const Heard& heard = heardSources[source];
        QDir(scratchPath("out")).removeRecursively();
        QDir().mkpath(scratchPath("out"));
        const JobPtr job = makeJob(source, destination.preset);
        if (job->EncodeAudioStreamsObjects.empty())
            continue;
        const bool original = row.channels == Stored::Original;
        AudioObject& audio = job->EncodeAudioStreamsObjects.front();
        audio.codec = destination.codec;
        audio.channels = row.channels;
        Conversion conversion = convert(*job);
        QStringList plain = plainArguments(*job, audio);
        std::optional<Heard> pictured;
        if (conversion.plan.refusal && conversion.plan.refusal->text.contains("needs a picture")) {
            // The same sound, beside a picture.
            const QString withVideo = makeSource(layout, withPicture);
            const JobPtr other = withVideo.isEmpty() ? nullptr : makeJob(withVideo, destination.preset);
            if (other && !other->EncodeAudioStreamsObjects.empty()) {
                other->EncodeAudioStreamsObjects.front().codec = audio.codec;
                other->EncodeAudioStreamsObjects.front().channels = audio.channels;
                conversion = convert(*other);
                plain = plainArguments(*other, other->EncodeAudioStreamsObjects.front());
                pictured = listen(withVideo, tonesFor(countOf(layout)));
            }
        }
        const Heard& from = pictured ? *pictured : heard;
        const int capacity = capacityOf(*job, audio, from, original ? 0 : channelCountOf(row.channels));
        const Verdict verdict = judged(conversion, from, {.capacity = capacity, .chosen = !original, .plain = plain});
        print({kind.name, layout.name, layout.family, destination.preset, destination.codec, audio.channels,
               verdict.outcome, verdict.detail, audioOptionsOf(conversion.plan),
               conversion.plan.StatusAudioText.section('\n', 0, 0), notesOf(conversion.plan), from.layout});
    }
}

const SweptLayout& sweptLayout(const QString& name)
{
    return *std::ranges::find(sweptLayouts(), name, &SweptLayout::name);
}

const SourceKind& sourceKind(const QString& name)
{
    if (name == withPicture.name)
        return withPicture;
    if (name == trueHdFilm.name)
        return trueHdFilm;
    if (name == ac3Film.name)
        return ac3Film;
    return *std::ranges::find_if(sourceKinds(), [&](const SourceKind& kind) { return name == kind.name; });
}

/// A job of a kind that the table of kinds into formats meets only by chance: a rate, a bitrate or a number of sound
/// records that a format cannot take, a layout that a format could keep, a source of high tones.
struct SweptCase {
    QString kind;
    QString layout;
    QString preset;
    QString codec;
    SourceShape shape = {};
    QString sampleRate = Stored::Original;
    QString bitrate = {};
};

const std::vector<SweptCase>& sweptCases()
{
    const SourceShape high{.lowest = highPitch};
    static const std::vector<SweptCase> cases{
        // Speakers above into formats that hold fewer channels, or every one.
        {"W64", "7.1(top)", "MOV Container [.mov]", "AC3"},
        {"W64", "7.1(top)", "MOV Container [.mov]", "PCM_S16LE"},
        {"W64", "7.1(top)", "MOV Container [.mov]", "ALAC"},
        {"AVI", "cube", "MPEG Container [.mpg]", "PCM_S16LE"},
        {"AVI", "cube", "AVI Container [.avi]", "PCM_S16LE"},
        {"AVI", "cube", "AVI Container [.avi]", "AAC"},
        {"AVI", "cube", "MP3 [.mp3]", "MP3"},
        {"W64", "7.1.4", "MOV Container [.mov]", "PCM_S16LE"},
        {"W64", "5.1.4", "Matroska Container [.mkv]", "FLAC"},
        // A layout that the format keeps as it is.
        {"AC3", "3.1", "VOB Container [.vob]", "AC3"},
        {"AC3", "3.1", "VOB Container [.vob]", "DTS"},
        {"AC3", "3.1", "AVCHD Container [.m2ts]", "AC3"},
        // AAC in MPEG TS names some layouts in its first frame alone.
        {"Ogg Vorbis", "7.0", "MPEG TS Container [.ts]", "AAC"},
        {"WAV", "16c", "MPEG TS Container [.ts]", "AAC"},
        {"WAV", "2.1", "MPEG TS Container [.ts]", "AAC"},
        {"WAV", "6.1", "MPEG TS Container [.ts]", "AAC"},
        // Rates, bitrates and records that a format cannot take.
        {"WAV", "stereo", "MPEG Container [.mpg]", "MP2", {.rate = 8000}, Stored::Original, "192kbit/s"},
        {"WAV", "stereo", "MPEG Container [.mpg]", "MP2", {.rate = 11025}, Stored::Original, "192kbit/s"},
        {"WAV", "stereo", "MPEG Container [.mpg]", "MP2", {.rate = 22050}, Stored::Original, "192kbit/s"},
        {"WAV", "stereo", "AC3 [.ac3]", "AC3", {}, "24000Hz"},
        {"WAV", "stereo", "Matroska Container [.mkv]", "EAC3", {}, "24000Hz"},
        {"WAV", "5.1", "AC3 [.ac3]", "AC3", {}, Stored::Original, "24kbit/s"},
        {"WAV", "5.1", "Matroska Container [.mkv]", "EAC3", {}, Stored::Original, "24kbit/s"},
        {"WAV", "stereo", "Matroska Container [.mkv]", "AC3", {}, Stored::Original, "24kbit/s"},
        {"pictured MKV", "stereo", "FLV Container [.flv]", {}, {.records = 2}},
        {"WAV", "5.1", "MPEG TS Container [.ts]", "SMPTE 302M", {.rate = 384000}},
        {"WAV", "stereo", "Matroska Container [.mkv]", "OPUS"},
        {"WAV", "5.1", "Matroska Container [.mkv]", "OPUS"},
        // Changes that are to be told.
        {"WAV", "6c", "WAV [.wav]", "PCM_S24LE"},
        {"MKV", "6c", "WAV [.wav]", "PCM_S24LE"},
        {"WAV", "4c", "WAV [.wav]", "PCM_S16LE"},
        {"WAV", "12c", "MOV Container [.mov]", "PCM_S16LE"},
        {"WAV", "6c", "VOB Container [.vob]", "AC3"},
        {"AIFF", "2.1", "Matroska Container [.mkv]", "PCM_S16LE"},
        {"WAV", "6.1", "MP4 Container [.mp4]", "AAC"},
        {"WAV", "stereo", "VOB Container [.vob]", "AC3", {.rate = 88200}},
        {"WAV", "stereo", "VOB Container [.vob]", "AC3", {.rate = 384000}},
        {"WAV", "5.1", "OGG [.ogg]", "OGG", {.rate = 11025}},
        {"WAV", "5.1", "AAC [.m4a]", "AAC", high, Stored::Original, "64kbit/s"},
        {"WAV", "7.1", "AAC [.m4a]", "AAC", high, Stored::Original, "64kbit/s"},
        {"WAV", "16c", "AAC [.m4a]", "AAC", high, Stored::Original, "64kbit/s"},
    };
    return cases;
}

void sweepCases(int shard, int shards)
{
    const QStringList onlyLayouts = qEnvironmentVariable("TOVICUT_SWEEP_LAYOUTS").split('|', Qt::SkipEmptyParts);
    const QStringList onlyPresets = qEnvironmentVariable("TOVICUT_SWEEP_PRESETS").split('|', Qt::SkipEmptyParts);
    int row = 0;
    for (const SweptCase& swept : sweptCases()) {
        if (row++ % shards != shard || (!onlyLayouts.isEmpty() && !onlyLayouts.contains(swept.layout))
            || (!onlyPresets.isEmpty() && !onlyPresets.contains(swept.preset)))
            continue;
        const SweptLayout& layout = sweptLayout(swept.layout);
        const QString source = makeSource(layout, sourceKind(swept.kind), swept.shape);
        if (source.isEmpty())
            continue;
        const Heard heard = listen(source, tonesFor(countOf(layout), swept.shape.lowest));
        QDir(scratchPath("out")).removeRecursively();
        QDir().mkpath(scratchPath("out"));
        const JobPtr job = makeJob(source, swept.preset);
        if (job->EncodeAudioStreamsObjects.empty())
            continue;
        // Each of the source's records, as the first is set.
        for (int record = int(job->EncodeAudioStreamsObjects.size()); record < swept.shape.records; ++record) {
            AudioObject later = job->EncodeAudioStreamsObjects.front();
            later.streamID = record;
            job->EncodeAudioStreamsObjects.push_back(later);
        }
        AudioObject& audio = job->EncodeAudioStreamsObjects.front();
        if (!swept.codec.isEmpty())
            audio.codec = swept.codec;
        audio.channels = Stored::Original;
        audio.sampelrate = swept.sampleRate;
        if (!swept.bitrate.isEmpty())
            audio.bitrate = swept.bitrate;
        for (std::size_t record = 1; record < job->EncodeAudioStreamsObjects.size(); ++record) {
            const int stream = job->EncodeAudioStreamsObjects[record].streamID;
            job->EncodeAudioStreamsObjects[record] = audio;
            job->EncodeAudioStreamsObjects[record].streamID = stream;
        }
        const Conversion conversion = convert(*job);
        const Verdict verdict = judged(conversion, heard,
                                       {.capacity = capacityOf(*job, audio, heard),
                                        .rateChosen = !sameText(swept.sampleRate, Stored::Original),
                                        .lowest = swept.shape.lowest,
                                        .plain = plainArguments(*job, audio)});
        print({swept.kind + swept.shape.suffix(), layout.name, "cases", swept.preset, audio.codec, audio.channels,
               verdict.outcome, verdict.detail, audioOptionsOf(conversion.plan),
               conversion.plan.StatusAudioText.section('\n', 0, 0), notesOf(conversion.plan), heard.layout});
    }
}

/// A path that carries sound beside the job's own stream: a file of sound put beside a picture, with an offset or
/// none, each of the sound filters of the pages, the decoder's choice of channels, separate channel files, and a second
/// or third sound track.
struct SoundPath {
    QString name;
    std::function<void(batchObject&, AudioObject&)> setUp = {};
    double tempo = 1;                   ///< Of the sound written
    std::optional<double> gainDb = 0.0; ///< What the path makes of each channel's level; none where it sets it anew
    int track = 0;                      ///< The output's sound track that the row's layout is in
    QString plainFilter = {};           ///< What the plain line of the job's values filters its sound with
    bool chosen = false;                ///< The user chose the channels written
    bool crossfeed = false;             ///< Its filter feeds each side of stereo into the other
    QString kind = "WAV";               ///< Of the source, for the layouts in ffmpeg's order
    QString decoderAsked = {};          ///< What the decoding settings ask of the source's decoder: "stereo"
};

FilterObject filterOf(FilterKind kind)
{
    FilterObject filter = filterTypeOf(kind).start;
    filter.filterType = filterTypeOf(kind).text;
    return filter;
}

/// A picture of two seconds without sound, which a file of sound is put beside.
QString pictureAlone()
{
    const QString path = scratchPath("sources/picture.mkv");
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).path());
        runAndWait("/usr/bin/ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=2",
                                       "-c:v", "mpeg4", "-y", path});
    }
    return path;
}

/// A MOV of three sound tracks, stereo, then `layout` as the second and 5.1(side) as the third, or the two others the
/// other way round, with a picture: the row's layout in the track that `track` counts.
QString threeTracks(const SweptLayout& layout, int track)
{
    const QString path = scratchPath(QString("sources/tracks%1_%2.mov")
                                         .arg(track)
                                         .arg(QString(layout.name).replace('(', '_').remove(')').replace(' ', '_')));
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).path());
    const SweptLayout& stereo = sweptLayout("stereo");
    const SweptLayout& side = sweptLayout("5.1(side)");
    const std::vector<const SweptLayout*> tracks =
        track == 1 ? std::vector{&stereo, &layout, &side} : std::vector{&stereo, &side, &layout};
    QStringList arguments{"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=1"};
    for (const SweptLayout* each : tracks)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << sourceFilter(*each, seconds);
    QStringList graph;
    for (int input = 1; input <= 3; ++input) {
        const QString& order = tracks[std::size_t(input - 1)]->ownOrder;
        graph << QString("[%1:a]%2[a%1]").arg(input).arg(order.isEmpty() ? QString("anull") : "channelmap=" + order);
    }
    arguments << "-filter_complex" << graph.join(';') << "-map"
              << "0:v"
              << "-map"
              << "[a1]"
              << "-map"
              << "[a2]"
              << "-map"
              << "[a3]"
              << "-c:v"
              << "mpeg4"
              << "-c:a"
              << "pcm_s16le"
              << "-y" << path;
    const ProgramOutput made = runAndWait("/usr/bin/ffmpeg", arguments);
    if (made.exitCode != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(made.messages.left(200)));
        return {};
    }
    return path;
}

const std::vector<SoundPath>& soundPaths()
{
    using Setup = std::function<void(batchObject&, AudioObject&)>;
    const auto filtered = [](FilterObject filter) -> Setup {
        return [filter](batchObject& job, AudioObject&) { job.EncodeFilterObjects.push_back(filter); };
    };
    FilterObject volume = filterOf(FilterKind::Volume);
    volume.Volume = -6;
    FilterObject fades = filterOf(FilterKind::AudioFade);
    fades.AudioFadeIn = 0.1;
    fades.AudioFadeOut = 0.1;
    FilterObject tempo = filterOf(FilterKind::AudioTempo);
    tempo.Atempo = 125;
    FilterObject binaural = filterOf(FilterKind::Binaural);
    const auto decodedStereo = [](batchObject& job, AudioObject&) {
        job.EncodeAdvancedObject.EncodeOption_DecodeRequestAudioChannels = 2;
    };
    static const std::vector<SoundPath> paths{
        {"external"},
        {"external offset", [](batchObject&, AudioObject& audio) { audio.AudioItOffset = "0.25"; }},
        {"volume", filtered(volume), 1, -6.0, 0, "volume=-6dB"},
        {"fades", filtered(fades), 1, std::nullopt},
        // Stretching the sound beats a pure tone against itself, by several dB either way.
        {"tempo", filtered(tempo), 1.25, std::nullopt, 0, "atempo=1.25"},
        {"normalise", [](batchObject& job, AudioObject&) { job.EncodeAudioNormalisation = true; }, 1, std::nullopt},
        {"earwax", filtered(filterOf(FilterKind::Earwax)), 1, std::nullopt, 0, "earwax", false, true},
        {"bs2b", filtered(binaural), 1, std::nullopt, 0, "bs2b", false, true},
        {"decoded stereo", decodedStereo, 1, 0.0, 0, {}, true, false, "WAV", "stereo"},
        {"channels stereo", [](batchObject&, AudioObject& audio) { audio.channels = "Stereo"; }},
        {"split", [](batchObject& job, AudioObject&) { job.EncodeAudioSplitChannels = true; }},
        {"second track", {}, 1, 0.0, 1},
        {"third track", {}, 1, 0.0, 2},
        // The decoders that mix down by themselves, or give a stream's own stereo, where the decoding settings would
        // reach them, as they do a source beside a picture; and where they would not, in a file of sound alone. Last,
        // so that each path before them keeps its destinations.
        {"decoded stereo, AC-3", decodedStereo, 1, 0.0, 0, {}, true, false, "AC3", "stereo"},
        {"decoded stereo, AC-3 film", decodedStereo, 1, 0.0, 0, {}, true, false, ac3Film.name, "stereo"},
        {"decoded stereo, TrueHD film", decodedStereo, 1, 0.0, 0, {}, true, false, trueHdFilm.name, "stereo"},
    };
    return paths;
}

/// The source as its decoder gives it when asked for fewer channels, as a player that asks so hears it: AC-3's mixed
/// by the stream's own levels, a TrueHD's own stereo. Nothing where the decoder gives every channel all the same.
std::optional<Heard> heardAsDecoderMixes(const QString& source, const QString& asked, const QList<double>& tones)
{
    const QString mixed = scratchPath("out/decoder-mix.wav");
    const ProgramOutput decoded = runAndWait(testFFmpeg(), {"-v", "error", "-nostdin", "-downmix:a:0", asked, "-i",
                                                            source, "-map", "0:a:0", "-c:a", "pcm_f32le", "-y", mixed});
    if (decoded.exitCode != 0 || !decoded.messages.trimmed().isEmpty())
        return std::nullopt;
    Heard heard = listen(mixed, tones);
    const std::size_t count = asked == "mono" ? 1 : 2;
    if (!heard.fault.isEmpty() || heard.channels.size() != count)
        return std::nullopt;
    return heard;
}

/// An output held to the decoder's own mix of the source: each source channel's tone in the same speakers, at the
/// same level but for what a lossy encoder changes.
Verdict judgedAsDecoderMixes(const Heard& source, const Heard& mix, const Heard& output)
{
    if (!output.fault.isEmpty())
        return {"undecodable", output.fault};
    if (mix.seconds > 0 && (output.seconds < mix.seconds - 0.15 || output.seconds > 2 * mix.seconds + 0.5))
        return {"undecodable", QString("%1 s of %2 s").arg(output.seconds).arg(mix.seconds)};
    if (namesOf(output) != namesOf(mix))
        return {"moved untold", QString("%1 where the decoder gives %2").arg(output.layout, mix.layout)};
    constexpr double codedLeeway = 4;
    QStringList differing;
    for (std::size_t index = 0; index < source.channels.size(); ++index) {
        if (source.channels[index].tones.size() != 1)
            continue;
        const int tone = *source.channels[index].tones.begin();
        for (std::size_t speaker = 0; speaker < mix.channels.size(); ++speaker) {
            const Channel& mixed = mix.channels[speaker];
            const Channel& out = output.channels[speaker];
            const bool inMix = mixed.tones.contains(tone);
            if (inMix != out.tones.contains(tone))
                differing
                    << QString("%1 %2 in %3").arg(source.channels[index].name, inMix ? "missing" : "added", mixed.name);
            else if (inMix && std::abs(mixed.levels.at(tone) - out.levels.at(tone)) > codedLeeway)
                differing << QString("%1 in %2 at %3 dB where the decoder gives %4 dB")
                                 .arg(source.channels[index].name, mixed.name)
                                 .arg(out.levels.at(tone), 0, 'f', 1)
                                 .arg(mixed.levels.at(tone), 0, 'f', 1);
        }
    }
    if (!differing.isEmpty())
        return {"moved untold", "not as the decoder mixes: " + differing.join(", ")};
    return {"right", QString("%1 as the source's decoder mixes it").arg(mix.layout)};
}

/// The destinations of the paths: where each rule of folds, orders and levels applies.
const std::vector<Destination>& pathDestinations()
{
    static const std::vector<Destination> all{
        {"AC3 [.ac3]", "AC3"},
        {"Matroska Container [.mkv]", "AAC"},
        {"MP4 Container [.mp4]", "AC3"},
        {"VOB Container [.vob]", "AC3"},
        {"FLAC [.flac]", "FLAC"},
        {"OGG [.ogg]", "OGG"},
        {"WMA2 [.wma]", "WMAV2"},
        {"MOV Container [.mov]", "PCM_S16LE"},
        {"VOB Container [.vob]", "PCM_S16LE"},
        {"ALAC [.m4a]", "ALAC"},
    };
    return all;
}

/// The layouts of many channels that the paths take: those that a reader of a count alone would have remixed among
/// them.
const QStringList& pathLayouts()
{
    static const QStringList layouts{"stereo",
                                     "3.1",
                                     "quad",
                                     "5.1",
                                     "5.1(side)",
                                     "6.0(front)",
                                     "7.1",
                                     "7.1(wide)",
                                     "7.1(top)",
                                     "own FL+FR+LFE+FC+BL+BR",
                                     "own FR+FL+LFE+FC+SR+SL",
                                     "own FL+FR+FC+LFE+SL+SR+BL+BR",
                                     "6c",
                                     "8c"};
    return layouts;
}

/// The speaker that a file of separate channels is named for, by its suffix: "_Ls" holds the left side, or the left
/// back where a source has no sides.
QString speakerOfSplit(const QString& suffix, const QStringList& speakers)
{
    static const QHash<QString, QStringList> named{
        {"mono", {"FC"}}, {"left", {"FL"}},     {"right", {"FR"}},    {"L", {"FL"}},    {"R", {"FR"}},    {"C", {"FC"}},
        {"LFE", {"LFE"}}, {"Ls", {"SL", "BL"}}, {"Rs", {"SR", "BR"}}, {"SBLs", {"BL"}}, {"RBLs", {"BR"}},
    };
    for (const QString& speaker : named.value(suffix)) {
        if (speakers.contains(speaker))
            return speaker;
    }
    return {};
}

/// Separate channel files: each must hold the source's channel of its name alone, and every channel is in one.
Verdict judgedSplit(const Conversion& conversion, const Heard& source)
{
    if (conversion.plan.refusal)
        return {"refused", conversion.plan.refusal->text};
    if (!conversion.succeeded)
        return {"failed", failureOf(conversion.log)};
    const QStringList speakers = namesOf(source);
    const QString notes = notesOf(conversion.plan);
    QStringList wrong;
    QStringList told;
    std::set<int> written;
    const QDir folder = QFileInfo(conversion.plan.outputFile).dir();
    const QStringList files = folder.entryList({"*.wav"}, QDir::Files);
    if (files.isEmpty())
        return {"lost", "no files"};
    for (const QString& name : files) {
        const QString file = folder.filePath(name);
        const QString suffix = QFileInfo(file).completeBaseName().section('_', -1);
        const Heard heard = listen(file, source.tones);
        if (!heard.fault.isEmpty() || heard.channels.size() != 1)
            return {"undecodable", suffix + ": " + heard.fault};
        const std::set<int>& tones = heard.channels.front().tones;
        written.insert(tones.begin(), tones.end());
        const QString speaker = speakerOfSplit(suffix, speakers);
        const auto own = speakers.indexOf(speaker);
        // A source without names is split in the usual order of its count, which the notes tell.
        if (!isNamed(speakers.value(0))) {
            if (tones.size() != 1 || !notes.contains("no names"))
                wrong << suffix + " holds " + QString::number(tones.size()) + " tones";
            else
                told << suffix;
            continue;
        }
        if (own < 0
            || tones
                   != std::set<int>{source.channels[std::size_t(own)].tones.empty()
                                        ? -1
                                        : *source.channels[std::size_t(own)].tones.begin()}) {
            QStringList heardNames;
            for (const int tone : tones) {
                for (const Channel& channel : source.channels) {
                    if (channel.tones.contains(tone))
                        heardNames << channel.name;
                }
            }
            wrong << suffix + " holds " + (heardNames.isEmpty() ? QString("nothing") : heardNames.join('+'));
        }
    }
    QStringList lost;
    for (const Channel& channel : source.channels) {
        if (channel.tones.size() == 1 && !written.contains(*channel.tones.begin()))
            lost << channel.name;
    }
    if (!lost.isEmpty())
        return {"lost", "lost " + lost.join(' ') + (wrong.isEmpty() ? QString() : "; " + wrong.join(", "))};
    if (!wrong.isEmpty())
        return {"moved untold", wrong.join(", ")};
    return {told.isEmpty() ? "itself" : "moved told", QString::number(files.size()) + " files"};
}

/// The output's sound track `track` alone, in a file of the output's own kind, which keeps its layout.
QString trackOf(const QString& output, int track)
{
    if (track == 0)
        return output;
    const QString path = scratchPath("out/track." + QFileInfo(output).suffix());
    // A copy of channels without names would be given the speakers that ffmpeg guesses of their count, as the
    // output's own track is not.
    runAndWait(testFFmpeg(), {"-v", "error", "-nostdin", "-guess_layout_max", "0", "-i", output, "-map",
                              "0:a:" + QString::number(track), "-c", "copy", "-y", path});
    return path;
}

/// A second or third track as its source holds it, in a MOV of its own made as that source is: MOV gives six or eight
/// channels without names the speakers of 5.1 or 7.1, and ffmpeg 7 reads the 7.1 that ffmpeg 5 writes there in an
/// order of its own, where the row's own file of sound differs.
const SourceKind trackKind{"MOV track", "track.mov", {"-c:a", "pcm_s16le"}, 64, true, true};

void sweepPaths(int shard, int shards)
{
    const QStringList onlyPaths = qEnvironmentVariable("TOVICUT_SWEEP_PATHS").split('|', Qt::SkipEmptyParts);
    const QStringList onlyLayouts = qEnvironmentVariable("TOVICUT_SWEEP_LAYOUTS").split('|', Qt::SkipEmptyParts);
    const QStringList onlyPresets = qEnvironmentVariable("TOVICUT_SWEEP_PRESETS").split('|', Qt::SkipEmptyParts);
    const std::vector<Destination>& destinations = pathDestinations();
    int row = 0;
    for (std::size_t p = 0; p < soundPaths().size(); ++p) {
        const SoundPath& path = soundPaths()[p];
        const bool external = path.name.startsWith("external");
        for (qsizetype l = 0; l < pathLayouts().size(); ++l) {
            const SweptLayout& layout = sweptLayout(pathLayouts()[l]);
            // A file of sound beside a picture and a later track go into every destination; each other path into two
            // in turn.
            for (std::size_t d = 0; d < destinations.size(); ++d) {
                const Destination& destination = destinations[d];
                const bool split = path.name == "split";
                // A file of sound alone holds one track.
                const bool oneTrack = !destination.preset.contains("Container");
                const bool taken = external || path.track > 0 || split
                                       ? (split ? d == 0 : true)
                                       : (d == (p + std::size_t(l)) % destinations.size()
                                          || d == (p + std::size_t(l) + 3) % destinations.size());
                if (!taken || (path.track > 0 && oneTrack) || (path.kind != "WAV" && !layout.ownOrder.isEmpty())
                    || row++ % shards != shard || (!onlyPaths.isEmpty() && !onlyPaths.contains(path.name))
                    || (!onlyLayouts.isEmpty() && !onlyLayouts.contains(layout.name))
                    || (!onlyPresets.isEmpty() && !onlyPresets.contains(destination.preset)))
                    continue;
                const QString sound = makeSource(layout, sourceKind(layout.ownOrder.isEmpty() ? path.kind : "MOV"));
                const QString tracks = path.track > 0 ? threeTracks(layout, path.track) : QString();
                if (sound.isEmpty() || (path.track > 0 && tracks.isEmpty()))
                    continue;
                Heard heard = listen(path.track > 0 ? makeSource(layout, trackKind) : sound, tonesFor(countOf(layout)));
                heard.seconds /= path.tempo;
                QDir(scratchPath("out")).removeRecursively();
                QDir().mkpath(scratchPath("out"));
                // A source of no more channels than asked has nothing to mix down.
                const std::optional<Heard> decoderMix =
                    path.decoderAsked.isEmpty() || countOf(layout) <= 2
                        ? std::nullopt
                        : heardAsDecoderMixes(sound, path.decoderAsked, tonesFor(countOf(layout)));
                const JobPtr job = makeJob(external         ? pictureAlone()
                                           : path.track > 0 ? tracks
                                                            : sound,
                                           destination.preset);
                if (job->EncodeAudioStreamsObjects.empty())
                    job->EncodeAudioStreamsObjects.push_back({.codec = destination.codec});
                AudioObject& audio = job->EncodeAudioStreamsObjects.front();
                audio.codec = destination.codec;
                audio.channels = Stored::Original;
                if (external) {
                    const SourceInfo probed = probedForJob(sound);
                    audio.ExternalFile = sound;
                    audio.ExternalaudioStreams = probed.AudioStreams;
                    audio.ExternalSeconds = probed.StreamsSeconds;
                }
                if (path.setUp)
                    path.setUp(*job, audio);
                // Each later track as the first is set; the records grow, so the first is copied.
                const AudioObject first = audio;
                for (int track = 1; track <= path.track; ++track) {
                    AudioObject later = first;
                    later.streamID = track;
                    job->EncodeAudioStreamsObjects.resize(std::size_t(track) + 1);
                    job->EncodeAudioStreamsObjects[std::size_t(track)] = later;
                }
                const AudioObject judgedRecord = job->EncodeAudioStreamsObjects[std::size_t(path.track)];
                const Conversion conversion = convert(*job);
                Verdict verdict;
                if (path.name == "split") {
                    verdict = judgedSplit(conversion, heard);
                } else {
                    Conversion ofTrack = conversion;
                    if (conversion.succeeded && !conversion.plan.refusal)
                        ofTrack.output = trackOf(conversion.output, path.track);
                    QStringList plain = plainArguments(*job, judgedRecord);
                    if (const qsizetype at = plain.lastIndexOf("-f"); !path.plainFilter.isEmpty()) {
                        plain.insert(at, path.plainFilter);
                        plain.insert(at, "-af");
                    }
                    const bool chosen = path.chosen || !sameText(judgedRecord.channels, Stored::Original);
                    const int count = path.chosen ? 2 : chosen ? channelCountOf(judgedRecord.channels) : 0;
                    // Where the decoder mixes down when asked, what it gives is the sound asked for.
                    if (decoderMix && ofTrack.succeeded && !ofTrack.plan.refusal)
                        verdict = judgedAsDecoderMixes(heard, *decoderMix, listen(ofTrack.output, heard.tones));
                    else
                        verdict = judged(ofTrack, heard,
                                         {.capacity = capacityOf(*job, judgedRecord, heard, count),
                                          .chosen = chosen,
                                          .gainDb = path.gainDb,
                                          .plain = plain,
                                          .crossfeed = path.crossfeed});
                }
                print({path.name, layout.name, layout.family, destination.preset, destination.codec, first.channels,
                       verdict.outcome, verdict.detail, audioOptionsOf(conversion.plan),
                       conversion.plan.StatusAudioText.section('\n', 0, 0), notesOf(conversion.plan), heard.layout});
            }
        }
    }
}

struct JoinClip {
    QString name;
    QString layout; ///< Empty for a clip without sound
    QStringList options;
};

/// A clip of a second with a picture, and a tone in each channel of its sound; no sound for an empty layout.
QString makeClipOf(const JoinClip& clip)
{
    const QString path = scratchPath("clips/" + clip.name);
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).path());
    QStringList arguments{"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=1"};
    if (!clip.layout.isEmpty()) {
        const SweptLayout& layout = sweptLayout(clip.layout);
        arguments << "-f"
                  << "lavfi"
                  << "-i" << sourceFilter(layout, 1);
        if (!layout.ownOrder.isEmpty())
            arguments << "-af"
                      << "channelmap=" + layout.ownOrder;
    }
    arguments << "-c:v"
              << "mpeg4" << clip.options << "-y" << path;
    const ProgramOutput made = runAndWait("/usr/bin/ffmpeg", arguments);
    if (made.exitCode != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(clip.name), qPrintable(made.messages));
    return path;
}

/// The sound of `path` from `from` for `length` seconds, as channels without names beside the file's own layout.
Heard segmentOf(const QString& path, const QString& layout, double from, double length)
{
    const QTemporaryDir folder;
    const QString segment = folder.path() + "/segment.mkv";
    runAndWait(testFFmpeg(), {"-v", "error", "-nostdin", "-ss", QString::number(from), "-t", QString::number(length),
                              "-i", path, "-map", "0:a:0", "-c:a", "pcm_f32le", "-y", segment});
    Heard heard = listen(segment, tonesFor(mostChannels), false);
    heard.seconds = 0;
    const QStringList names = channelsOf(layout, int(heard.channels.size()));
    for (std::size_t channel = 0; channel < heard.channels.size(); ++channel)
        heard.channels[channel].name = names.value(qsizetype(channel));
    heard.layout = layout;
    return heard;
}

/// Each clip's part of the joined sound against the clip's own: its verdict, or "silent" for a clip without sound.
QString segmentsOf(const QString& output, const std::vector<JoinClip>& clips, const std::vector<Heard>& heard,
                   const QString& notes, QStringList& outcomes)
{
    const Heard whole = listen(output, tonesFor(mostChannels));
    if (!whole.fault.isEmpty()) {
        outcomes << "undecodable";
        return "undecodable: " + whole.fault;
    }
    QStringList verdicts;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Heard segment = segmentOf(output, whole.layout, double(i) + 0.15, 0.7);
        // Each part is decoded into PCM to be read; the output's own codec is the one that coded its tones.
        segment.codec = whole.codec;
        if (clips[i].layout.isEmpty()) {
            const bool quiet =
                std::ranges::all_of(segment.channels, [](const Channel& channel) { return channel.tones.empty(); });
            outcomes << (quiet ? "itself" : "moved untold");
            verdicts << clips[i].name + (quiet ? " silent" : " not silent");
            continue;
        }
        Heard source = heard[i];
        source.seconds = 0;
        const Verdict verdict = judgedChannels(source, segment, notes, 0, false);
        outcomes << verdict.outcome;
        const bool right = isAnyOf(verdict.outcome, {"itself", "right"});
        verdicts << clips[i].name + ' ' + verdict.outcome + (right ? QString() : " (" + verdict.detail + ')');
    }
    return verdicts.join(" | ");
}

/// The worst of the outcomes of a join's clips, as the row's own.
QString worstOf(const QStringList& outcomes)
{
    static const QStringList order{"failed",     "undecodable", "lost",  "merged", "moved untold",
                                   "moved told", "refused",     "right", "itself"};
    for (const QString& outcome : order) {
        if (outcomes.contains(outcome))
            return outcome;
    }
    return "itself";
}

void sweepJoins(int shard, int shards)
{
    const JoinClip side{"side.mov", "5.1(side)", {"-c:a", "pcm_s16le"}};
    const JoinClip stereo{"stereo.mkv", "stereo", {"-c:a", "flac"}};
    const JoinClip none{"none.mov", "", {}};
    // The 7.1 of a MOV that ffmpeg 7 reads in an order of its own.
    const JoinClip seven{"seven.mov", "own FL+FR+FC+LFE+SL+SR+BL+BR", {"-c:a", "pcm_s16le"}};
    const JoinClip flac{"seven.mkv", "7.1", {"-c:a", "flac", "-sample_fmt", "s32"}};
    const JoinClip mono{"mono.mov", "mono", {"-c:a", "pcm_s16le"}};
    const JoinClip floor71{"71.mov", "7.1", {"-c:a", "pcm_s16le"}};
    const JoinClip floor51{"51.mov", "5.1", {"-c:a", "pcm_s16le"}};
    const JoinClip two1{"21.mov", "2.1", {"-c:a", "pcm_s16le"}};
    const JoinClip front61{"61front.mov", "6.1(front)", {"-c:a", "pcm_s16le"}};
    const JoinClip quadSide{"quadside.mov", "quad(side)", {"-c:a", "pcm_s16le"}};
    const JoinClip top{"top.mov", "7.1(top)", {"-c:a", "pcm_s16le"}};
    const JoinClip avi71{"71.avi", "7.1", {"-c:a", "pcm_s16le"}};
    const JoinClip aviMono{"mono.avi", "mono", {"-c:a", "pcm_s16le"}};
    const JoinClip avi21{"21.avi", "2.1", {"-c:a", "pcm_s16le"}};
    const struct {
        std::vector<JoinClip> clips;
        QString preset;
        QString codec;
        bool copies = false; ///< Joined by copying the streams, rather than by encoding them anew
    } merges[] = {
        {{side, stereo, none, seven}, "FLAC [.flac]", "FLAC"},
        {{side, stereo, none, seven}, "MOV Container [.mov]", "PCM_S16LE"},
        {{stereo, seven, none}, "H264 Main Profile [.mp4]", "AAC"},
        {{seven, side}, "MOV Container [.mov]", "AAC"},
        {{flac, flac}, "MPEG TS Container [.ts]", "SMPTE 302M"},
        {{none, side}, "Matroska Container [.mkv]", "AC3"},
        {{mono, floor71, floor51}, "H264 Main Profile [.mp4]", "AAC"},
        {{two1, front61, quadSide}, "Matroska Container [.mkv]", "AC3"},
        {{two1, front61, quadSide}, "MPEG TS Container [.ts]", "AAC"},
        {{top, floor51}, "MOV Container [.mov]", "PCM_S16LE"},
        {{avi71, aviMono, avi21}, "AVI Container [.avi]", Stored::PassThru},
        {{avi71, aviMono, avi21}, "AVI Container [.avi]", Stored::PassThru, true},
        {{avi71, avi71}, "AVI Container [.avi]", Stored::PassThru, true},
    };
    const struct {
        std::vector<JoinClip> clips;
        QString codec;
    } discs[] = {
        {{side, none, stereo}, "AC3"},           {{two1}, "PCM_S16LE"},    {{mono, front61}, "MP2"},
        {{mono, front61, floor71}, "PCM_S16LE"}, {{mono, front61}, "DTS"},
    };
    int row = 0;
    for (const auto& [clips, preset, codec, copies] : merges) {
        if (row++ % shards != shard)
            continue;
        std::vector<JobPtr> batch;
        std::vector<Heard> heard;
        for (const JoinClip& clip : clips) {
            const QString path = makeClipOf(clip);
            batch.push_back(makeJob(path, batch.empty() ? preset : QString("MOV Container [.mov]")));
            heard.push_back(listen(path, tonesFor(mostChannels)));
        }
        if (!batch.front()->EncodeAudioStreamsObjects.empty()) {
            batch.front()->EncodeAudioStreamsObjects.front().codec = codec;
            batch.front()->EncodeAudioStreamsObjects.front().channels = Stored::Original;
        }
        QStringList names;
        for (const JoinClip& clip : clips)
            names << clip.name;
        // The merge panel greys the copy where the files' streams differ, and says why.
        const BatchSummary summary = CheckMergeCompatibility(batch, testFFmpegMajorVersion());
        if (copies && !summary.copyUnfitBecause.isEmpty()) {
            print({"copy merge",
                   names.join('+'),
                   "join",
                   preset,
                   codec,
                   Stored::Original,
                   "refused",
                   "greyed: " + summary.copyUnfitBecause,
                   {},
                   {},
                   {},
                   {}});
            continue;
        }
        QDir(scratchPath("out")).removeRecursively();
        QDir().mkpath(scratchPath("out"));
        const Conversion conversion = runPlan(
            planOf(batch, copies ? BuildRequest{ConcatMergeRequest{}} : BuildRequest{ComplexFilterMergeRequest{}}));
        QStringList outcomes;
        // A join after a first file without sound has none, as the merge panel says before it starts.
        const bool toldSilent =
            conversion.succeeded && !summary.note.isEmpty() && ffprobe(conversion.output).audio.empty();
        const QString detail = conversion.plan.refusal ? conversion.plan.refusal->explanation
                               : !conversion.succeeded ? failureOf(conversion.log)
                               : toldSilent
                                   ? summary.note
                                   : segmentsOf(conversion.output, clips, heard, notesOf(conversion.plan), outcomes);
        const QString outcome = conversion.plan.refusal || toldSilent ? "refused"
                                : !conversion.succeeded               ? "failed"
                                                                      : worstOf(outcomes);
        print({copies ? "copy merge" : "merge",
               names.join('+'),
               "join",
               preset,
               codec,
               Stored::Original,
               outcome,
               detail,
               audioOptionsOf(conversion.plan),
               conversion.plan.StatusAudioText.section('\n', 0, 0),
               notesOf(conversion.plan),
               {}});
    }
    for (const auto& [clips, codec] : discs) {
        if (row++ % shards != shard)
            continue;
        // A DVD image of clips of mixed layouts and one without sound: each title's sound against its clip.
        std::vector<JobPtr> batch;
        std::vector<Heard> heard;
        QStringList names;
        for (const JoinClip& clip : clips) {
            const QString path = makeClipOf(clip);
            batch.push_back(
                makeJob(path, batch.empty() ? QString("VOB Container [.vob]") : QString("MOV Container [.mov]")));
            heard.push_back(listen(path, tonesFor(mostChannels)));
            names << clip.name;
        }
        if (!batch.front()->EncodeAudioStreamsObjects.empty())
            batch.front()->EncodeAudioStreamsObjects.front().codec = codec;
        QDir(scratchPath("out")).removeRecursively();
        QDir().mkpath(scratchPath("out"));
        const Conversion conversion = runPlan(
            planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("out/disc.iso"), .RemoveVOBFilesAfterISO = false}));
        QStringList cells;
        QStringList outcomes;
        for (qsizetype i = 0; conversion.succeeded && i < conversion.plan.VOBFiles.size(); ++i) {
            const QString vob = conversion.plan.VOBFiles[i];
            const std::vector<JoinClip> one{clips[std::size_t(i)]};
            const std::vector<Heard> own{heard[std::size_t(i)]};
            const ProbedFile probed = ffprobe(vob);
            if (probed.audio.empty()) {
                outcomes << (clips[std::size_t(i)].layout.isEmpty() ? "itself" : "lost");
                cells << clips[std::size_t(i)].name + ": no sound";
                continue;
            }
            cells << segmentsOf(vob, one, own, notesOf(conversion.plan), outcomes);
        }
        const QString outcome = conversion.plan.refusal ? "refused"
                                : !conversion.succeeded ? "failed"
                                                        : worstOf(outcomes);
        const QString detail = conversion.plan.refusal ? conversion.plan.refusal->text
                               : !conversion.succeeded ? failureOf(conversion.log)
                                                       : cells.join(" | ");
        print({"dvd",
               names.join('+'),
               "join",
               "VOB Container [.vob]",
               codec,
               Stored::Original,
               outcome,
               detail,
               audioOptionsOf(conversion.plan),
               conversion.plan.StatusAudioText.section('\n', 0, 0),
               notesOf(conversion.plan),
               {}});
    }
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
        return wrongRows == 0 ? 0 : 1;
    }
    if (argc > 3 && QByteArray(argv[3]) == "paths") {
        sweepPaths(shard, shards);
        return wrongRows == 0 ? 0 : 1;
    }
    if (argc > 3 && QByteArray(argv[3]) == "cases") {
        sweepCases(shard, shards);
        return wrongRows == 0 ? 0 : 1;
    }
    sweepConversions(shard, shards);
    return wrongRows == 0 ? 0 : 1;
}
