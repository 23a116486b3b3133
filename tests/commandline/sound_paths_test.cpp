#include "commandline/streams/channel_layouts.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <string>
#include <vector>

namespace tovicut {
namespace {

// Every path that carries sound beside the job's own stream takes the same handling of its channels: a file of sound
// beside a picture, the filters that make stereo, WMA's fold, separate channel files, SMPTE 302M's eight channels and
// the folds that a format forces. Each source channel plays a tone of its own, and each output channel is read back in
// the stream's own layout.

/// The speakers of 5.1(side), as a file of its own order stores them: ffmpeg 7 reads it so, ffmpeg 5 as six channels
/// without names.
constexpr const char* ownOrder = "FR+FL+LFE+FC+SR+SL";

/// The pitch of each speaker's tone: an LFE's low, as encoders keep only the lowest band of it.
double pitchOf(const QString& speaker, qsizetype index)
{
    return speaker == "LFE" ? 70 : 310 + 150.0 * double(index);
}

struct Source {
    QString layout; ///< In ffmpeg's order
    QString stored; ///< The order that the file stores, where it is its own
    QString extension;
    QStringList codec = {"-c:a", "pcm_s16le"};
    bool pictured = false;
};

QString makeSource(const Source& source)
{
    const QStringList speakers = speakersOf(source.layout);
    QStringList tones;
    for (qsizetype i = 0; i < speakers.size(); ++i)
        tones << QString("0.3*sin(2*PI*%1*t)").arg(pitchOf(speakers[i], i));
    QString sound = QString("aevalsrc=%1:s=48000:c=%2").arg(tones.join('|'), source.layout);
    if (!source.stored.isEmpty()) {
        QStringList map;
        for (const QString& speaker : source.stored.split('+'))
            map << QString::number(speakers.indexOf(speaker));
        sound += ",channelmap=map=" + map.join('|') + ":channel_layout=" + source.stored;
    }
    const QString name = QString(source.layout + source.stored).replace('+', '-').remove('(').remove(')');
    return makeClip(
        name + '.' + source.extension,
        {.seconds = 0.5, .picture = source.pictured ? "testsrc2" : "", .sounds = {sound}, .options = source.codec});
}

/// What a player hears of the first sound of `path`: for each channel, by its name, the level of each source tone that
/// stands out in it, in dB.
struct Heard {
    QString layout;
    int sampleRate = 0;
    QHash<QString, QHash<double, double>> tones; ///< By the channel's name, or "c0"... where it has none
};

Heard heard(const QString& path, const QList<double>& pitches)
{
    const StoredChannels stored = readBackChannels(path, pitches);
    Heard heard{stored.layout, stored.sound.sampleRate};
    static const QRegularExpression own(R"(^\d+ channels \((.*)\)$)");
    QStringList names = speakersOf(stored.layout);
    if (const auto match = own.match(stored.layout); match.hasMatch())
        names = match.captured(1).split('+');
    for (int channel = 0; channel < int(stored.sound.tonesDb.size()); ++channel) {
        const QString name = names.value(channel, 'c' + QString::number(channel));
        for (const auto& [pitch, level] : stored.sound.tonesDb[std::size_t(channel)]) {
            if (level > -40)
                heard.tones[name][pitch] = level;
        }
    }
    return heard;
}

/// The level of a tone of 0.3 as the reader measures it in the channel of its own.
constexpr double sourceLevel = -10.5;

QList<double> pitchesOf(const QString& layout)
{
    QList<double> pitches;
    const QStringList speakers = speakersOf(layout);
    for (qsizetype i = 0; i < speakers.size(); ++i)
        pitches << pitchOf(speakers[i], i);
    return pitches;
}

/// What the source's own decoder gives when it is asked for stereo, read back as an output is.
Heard decoderStereoOf(const Source& source)
{
    const QFileInfo made(makeSource(source));
    const QString path = made.path() + "/decoder-stereo-" + made.completeBaseName() + ".wav";
    runFFmpeg({"-downmix:a:0", "stereo", "-i", made.filePath(), "-map", "0:a:0", "-c:a", "pcm_f32le", path});
    return heard(path, pitchesOf(source.layout));
}

/// Each tone in the speakers, and at the level, that the decoder's own stereo has it.
void expectAsTheDecoderMixes(const Heard& output, const Heard& mixed)
{
    EXPECT_EQ(output.layout, mixed.layout);
    for (const QString speaker : {"FL", "FR"}) {
        const QHash<double, double> own = mixed.tones.value(speaker);
        const QHash<double, double> written = output.tones.value(speaker);
        for (auto tone = own.begin(); tone != own.end(); ++tone)
            EXPECT_NEAR(written.value(tone.key(), -90), tone.value(), 1.5)
                << tone.key() << " Hz in " << speaker.toStdString();
        for (auto tone = written.begin(); tone != written.end(); ++tone)
            EXPECT_TRUE(own.contains(tone.key()))
                << tone.key() << " Hz in " << speaker.toStdString() << ", where the decoder has none";
    }
}

struct PathCase {
    const char* name;
    Source source;
    const char* preset;
    const char* codec;
    std::function<void(batchObject&, const QString& source)> setUp;
    /// What a player must hear, given the output's sound, the job's notes and the version under test.
    std::function<void(const Heard&, const QString& notes, const Conversion&)> check;
};

void expectTone(const Heard& output, const QString& channel, double pitch, double within = 1.5)
{
    EXPECT_NEAR(output.tones.value(channel).value(pitch, -90), sourceLevel, within)
        << channel.toStdString() << ' ' << pitch << " Hz in " << output.layout.toStdString();
}

void beside(batchObject& job, const QString& sound)
{
    // As the audio page or a probe before the run leaves the record of a file of sound beside the picture.
    AudioObject& audio = job.EncodeAudioStreamsObjects.front();
    audio.ExternalFile = sound;
    audio.ExternalaudioStreams = probedForJob(sound).AudioStreams;
}

/// Every path, each a test of its own, so that they run side by side.
std::vector<PathCase> everyPath()
{
    const Source seven{"7.1", {}, "wav"};
    const Source own{"5.1(side)", ownOrder, "mov"};
    const Source surround{"5.1", {}, "wav"};
    const Source wide{"7.1(wide)", {}, "wav"};
    const Source thd{"5.1(side)", {}, "mkv", {"-c:a", "truehd", "-strict", "-2"}, true};
    const Source ac3{"3.1", {}, "ac3", {"-c:a", "ac3", "-b:a", "448k"}};
    return {
        {"a 7.1 beside a picture, into AC3", seven, "AC3 [.ac3]", "AC3", beside,
         [](const Heard& output, const QString& notes, const Conversion&) {
             EXPECT_EQ(output.layout, "5.1(side)");
             EXPECT_THAT(notes, Holds("BL goes into SL, BR goes into SR"));
             expectTone(output, "FC", 610);
             // BL joins SL, 3 dB fainter, as the resampler folds a back into a side.
             expectTone(output, "SL", 910, 4.5);
         }},
        {"a file of its own order beside a picture, into Matroska's AAC", own, "Matroska Container [.mkv]", "AAC",
         beside,
         [](const Heard& output, const QString&, const Conversion&) {
             // ffmpeg 5 reads six channels without names, none of which may be cut as an LFE.
             if (testFFmpegMajorVersion() >= 7) {
                 expectTone(output, "FC", 610);
                 expectTone(output, "LFE", 70);
                 return;
             }
             for (const double pitch : {310.0, 460.0, 610.0, 910.0, 1060.0}) {
                 EXPECT_TRUE(std::ranges::any_of(output.tones, [&](const auto& tones) {
                     return tones.value(pitch, -90) > sourceLevel - 1.5;
                 })) << pitch;
             }
         }},
        {"Earwax on 5.1", surround, "AC3 [.ac3]", "AC3",
         [](batchObject& job, const QString&) { job.EncodeFilterObjects = {newFilter(FilterKind::Earwax)}; },
         [](const Heard& output, const QString& notes, const Conversion&) {
             EXPECT_EQ(output.layout, "stereo");
             EXPECT_EQ(output.sampleRate, 44100);
             EXPECT_THAT(notes, Holds("LFE goes into FL and FR"));
             EXPECT_THAT(notes, Holds("48000Hz becomes 44100Hz: Earwax gives 44.1 kHz"));
             EXPECT_GT(output.tones.value("FL").value(70, -90), -40) << "the LFE";
         }},
        {"the binaural filter on a file of its own order", own, "MOV Container [.mov]", "PCM_S16LE",
         [](batchObject& job, const QString&) { job.EncodeFilterObjects = {newFilter(FilterKind::Binaural)}; },
         [](const Heard& output, const QString&, const Conversion& conversion) {
             ASSERT_TRUE(conversion.succeeded) << conversion.log;
             EXPECT_EQ(output.layout, "stereo");
         }},
        {"WMA of 5.1",
         surround,
         "WMA2 [.wma]",
         "WMAV2",
         {},
         [](const Heard& output, const QString& notes, const Conversion&) {
             // As the plain -ac 2 -lfe_mix_level 1 puts it, 3 dB below its own level, where it was 38 dB below.
             EXPECT_THAT(notes, Holds("LFE goes into FL and FR"));
             EXPECT_NEAR(output.tones.value("FL").value(70, -90), sourceLevel - 3, 1.5);
         }},
        {"6.0(front) into MP2, which folds into whole numbers",
         {"6.0(front)", {}, "wav"},
         "Matroska Container [.mkv]",
         "MP2",
         {},
         [](const Heard& output, const QString&, const Conversion&) {
             // Folding into whole numbers, the resampler lowered every channel by 8.7 dB.
             expectTone(output, "FL", 310);
         }},
        {"six channels without names into AC3",
         {"5.1", {}, "mkv"},
         "AC3 [.ac3]",
         "AC3",
         {},
         [](const Heard&, const QString& notes, const Conversion&) {
             EXPECT_THAT(notes, Holds("Every channel is lowered by 6 dB, so that the fold cannot clip."));
         }},
        {"7.1(wide) into ALAC's stereo, whose front speakers each take five loud channels in 16 bits", wide,
         "ALAC [.m4a]", "ALAC",
         [](batchObject& job, const QString&) { job.EncodeAudioStreamsObjects.front().channels = "Stereo"; },
         [](const Heard& output, const QString&, const Conversion&) {
             // Summed in whole numbers, the peaks wrapped round to the other end of the scale, and every tone was
             // heard fainter, and in both speakers.
             expectTone(output, "FL", 310);
             expectTone(output, "FL", 310 + 150 * 6);
             expectTone(output, "FL", 910, 4.5);
             EXPECT_FALSE(output.tones.value("FR").contains(310));
         }},
        {"a decoder of PCM asked for stereo", surround, "FLAC [.flac]", "FLAC",
         [](batchObject& job, const QString&) { job.EncodeAdvancedObject.EncodeOption_DecodeRequestAudioChannels = 2; },
         [](const Heard& output, const QString& notes, const Conversion&) {
             // Only the decoders of AC-3 mix down as they are asked; this one gave all six channels.
             EXPECT_EQ(output.layout, "stereo");
             EXPECT_THAT(notes, Holds("5.1 becomes Stereo: the decoding settings ask for stereo"));
             expectTone(output, "FR", 610, 4.5);
         }},
        // The decoders that take the decoding settings' request mix down as the stream was made to be. TrueHD's gives
        // the stream's own stereo where it holds one, as of ffmpeg 7's encoder the front pair alone, and every channel
        // of ffmpeg 5's, which the resampler then folds.
        {"a decoder of TrueHD under a picture, asked for stereo", thd, "Matroska Container [.mkv]", "FLAC",
         [](batchObject& job, const QString&) { job.EncodeAdvancedObject.EncodeOption_DecodeRequestAudioChannels = 2; },
         [thd](const Heard& output, const QString& notes, const Conversion&) {
             EXPECT_EQ(output.layout, "stereo");
             EXPECT_THAT(notes, Holds("Where the stream holds a stereo of its own, TrueHD's decoder gives it; else FC "
                                      "goes into FL and FR, LFE goes into FL and FR, SL goes into FL"));
             if (const Heard mixed = decoderStereoOf(thd); mixed.layout == "stereo") {
                 expectAsTheDecoderMixes(output, mixed);
                 return;
             }
             expectTone(output, "FL", 610, 4.5);
             expectTone(output, "FR", 610, 4.5);
             expectTone(output, "FL", 70, 4.5);
             expectTone(output, "FL", 910, 4.5);
         }},
        // AC-3's decoder mixes by the stream's own levels and leaves the LFE out, with or without a picture; the
        // resampler's fold had kept it in FL and FR, louder than the stream's mix.
        {"a decoder of AC-3 asked for stereo, without a picture", ac3, "ALAC [.m4a]", "ALAC",
         [](batchObject& job, const QString&) { job.EncodeAdvancedObject.EncodeOption_DecodeRequestAudioChannels = 2; },
         [ac3](const Heard& output, const QString& notes, const Conversion&) {
             EXPECT_THAT(notes, Holds("3.1 becomes Stereo: the decoding settings ask for stereo, which AC-3's decoder "
                                      "mixes by the stream's own levels, without the LFE"));
             EXPECT_THAT(notes, testing::Not(Holds("LFE goes into")));
             expectAsTheDecoderMixes(output, decoderStereoOf(ac3));
         }},
        {"7.1(wide) into SMPTE 302M",
         wide,
         "MPEG TS Container [.ts]",
         "SMPTE 302M",
         {},
         [](const Heard& output, const QString& notes, const Conversion&) {
             EXPECT_EQ(output.layout, "8 channels (FL+FR+FC+LFE+BL+BR+DL+DR)");
             EXPECT_THAT(notes, Holds("FLC goes into DL, FRC goes into DR"));
             expectTone(output, "DL", 310 + 150 * 6);
         }},
    };
}

struct EveryPath : testing::TestWithParam<PathCase> {};

TEST_P(EveryPath, KeepsOrTellsEveryChannel)
{
    const PathCase& path = GetParam();
    const QString source = makeSource(path.source);
    const bool besidePicture = QString(path.name).contains("beside a picture");
    const JobPtr job = makeJob(besidePicture ? makeClip("picture.mkv", {.sounds = {}}) : source, path.preset);
    if (job->EncodeAudioStreamsObjects.empty())
        job->EncodeAudioStreamsObjects.push_back({});
    AudioObject& audio = job->EncodeAudioStreamsObjects.front();
    audio.codec = path.codec;
    audio.channels = Stored::Original;
    if (path.setUp)
        path.setUp(*job, source);
    const Conversion conversion = convert(*job);
    ASSERT_TRUE(conversion.succeeded) << conversion.log;
    path.check(heard(conversion.output, pitchesOf(path.source.layout)), conversion.plan.StatusAudioNotes.join(' '),
               conversion);
}

INSTANTIATE_TEST_SUITE_P(SoundPaths, EveryPath, testing::ValuesIn(everyPath()),
                         [](const testing::TestParamInfo<PathCase>& path) { return testNameOf(path.param.name); });

/// A separate channel file by its name's suffix, and the speaker whose channel it holds where the file's channels have
/// names. Each file is a test of its own, so that they are read back side by side.
struct ChannelFile {
    const char* suffix;
    const char* speaker;
};

struct SeparateChannelFiles : testing::TestWithParam<ChannelFile> {};

TEST_P(SeparateChannelFiles, AreNamedByTheChannelThatEachHolds)
{
    const QString source = makeSource({"5.1(side)", ownOrder, "mov"});
    const JobPtr job = makeJob(source, "AC3 [.ac3]");
    job->EncodeAudioSplitChannels = true;
    const Conversion conversion = convert(*job);
    ASSERT_TRUE(conversion.succeeded) << conversion.log;
    const QStringList speakers = speakersOf("5.1(side)");
    QList<double> pitches;
    for (qsizetype i = 0; i < speakers.size(); ++i)
        pitches << pitchOf(speakers[i], i);
    const bool named = testFFmpegMajorVersion() >= 7;
    // ffmpeg 5 reads the file's channels without names, which are split in the usual order of six, and says so.
    const QStringList stored = QString(ownOrder).split('+');
    const auto& [suffix, speaker] = GetParam();
    const QString file = scratchPath(QString("out/_%1.wav").arg(suffix));
    const QString holds = named ? QString(speaker) : stored[speakers.indexOf(speaker)];
    const Heard heardFile = heard(file, pitches);
    ASSERT_EQ(heardFile.tones.size(), 1) << suffix;
    EXPECT_NEAR(heardFile.tones.begin()->value(pitchOf(holds, speakers.indexOf(holds)), -90), sourceLevel, 1.5)
        << suffix << " holds " << holds.toStdString();
    if (!named) {
        EXPECT_THAT(conversion.plan.StatusAudioNotes.join(' '), Holds("have no names"));
    }
}

INSTANTIATE_TEST_SUITE_P(SoundPaths, SeparateChannelFiles,
                         testing::Values(ChannelFile{"L", "FL"}, ChannelFile{"R", "FR"}, ChannelFile{"C", "FC"},
                                         ChannelFile{"LFE", "LFE"}, ChannelFile{"Ls", "SL"}, ChannelFile{"Rs", "SR"}),
                         [](const testing::TestParamInfo<ChannelFile>& file) {
                             return std::string(file.param.suffix);
                         });

} // namespace
} // namespace tovicut
