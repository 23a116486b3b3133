#include "base/numbers.h"
#include "base/text.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

namespace tovicut {
namespace {

using testing::ElementsAre;

/// "aac 22050 1"
QString formatOf(const ProbedFields& audio)
{
    return audio["codec_name"] + ' ' + audio["sample_rate"] + ' ' + audio["channels"];
}

/// When the first sound of a file is first heard, in seconds of the file: where the silence that it begins with ends,
/// or where its first frame decodes.
double firstHeard(const QString& path)
{
    const ReadBack file = readBack(path);
    const auto sounds = file.ofKind("audio");
    return tovicut::firstHeard(path, 0, sounds.empty() ? qQNaN() : sounds.front()->start);
}

const Clip twoSounds{.sounds = {"sine=r=48000", "sine=r=48000,volume=-20dB"}};

TEST(AudioOptions, EachRecordShapesOnlyItsOwnStream)
{
    const JobPtr job = makeJob(makeClip("a.mov", twoSounds), "Matroska Container [.mkv]");
    job->EncodeAdvancedObject.EncodeOption_AudioAACProfile = 2;
    job->EncodeAdvancedObject.EncodeOption_AudioAACStereoEncoding = 3;
    job->EncodeAudioStreamsObjects = {{.codec = "AAC", .channels = "Mono", .sampelrate = "22050Hz"},
                                      {.streamID = 7, .codec = "MP3"},
                                      {.streamID = 1,
                                       .codec = "AC3",
                                       .bitrate = "192kbit/s",
                                       .channels = "Dolby Surround",
                                       .language = "German [deu]"}};

    for (int round = 0; round < 2; ++round) {
        const ProbedFile output = ffprobe(converted(*job));
        ASSERT_EQ(output.audio.size(), 2);
        EXPECT_EQ(formatOf(output.audio[0]), "aac 22050 1");
        EXPECT_EQ(formatOf(output.audio[1]), "ac3 48000 2");
        EXPECT_EQ(output.audio[1]["bit_rate"], "192000");
        EXPECT_EQ(output.audio[1].tag("language"), "deu");
        job->EncodeVideoStreamsObjects.reset();
    }
}

TEST(AudioOptions, OfSeveralTracksEachNoteNamesItsTrackAsItsPageDoes)
{
    const JobPtr job =
        makeJob(makeClip("tracks.mkv", {.sounds = {"anullsrc=r=48000:cl=stereo", "anullsrc=r=48000:cl=5.1(side)"}}),
                "Matroska Container [.mkv]");
    job->EncodeAudioStreamsObjects = {{.codec = "AAC", .channels = Stored::Original},
                                      {.streamID = 1, .codec = "AC3", .channels = Stored::Original}};
    // The stereo of the first track needs no note; the surround of the second is written in AC-3's own layout.
    const QStringList notes = planOf(*job).StatusAudioNotes;
    ASSERT_FALSE(notes.isEmpty());
    for (const QString& note : notes)
        EXPECT_TRUE(note.startsWith("Audio 2 (AC3): ")) << note;
    EXPECT_THAT(notes.join(' '), Holds("becomes 5.1(side): MKV holds no"));
}

TEST(AudioOptions, ARateTypedInKilohertzIsWrittenInHertz)
{
    const JobPtr job = makeJob(makeClip("a.mov"), "Matroska Container [.mkv]");
    for (const char* typed : {"32 KHZ", "44.1 kHz"}) {
        job->EncodeAudioStreamsObjects = {{.codec = "AAC", .sampelrate = typed}};
        const ProbedFile output = ffprobe(converted(*job));
        ASSERT_EQ(output.audio.size(), 1U) << typed;
        EXPECT_EQ(output.audio[0]["sample_rate"], QString(typed).startsWith("32") ? "32000" : "44100") << typed;
    }
}

TEST(AudioOptions, TakesTheFirstStreamEvenWhenFFmpegWouldPreferAnother)
{
    const JobPtr job =
        makeJob(makeClip("a.mkv", {.sounds = {"sine", "anullsrc=cl=5.1"}, .options = {"-disposition:a:1", "default"}}));
    EXPECT_EQ(ffprobe(converted(*job)).audio.at(0)["channels"], "1");
}

TEST(AudioOptions, SavesRecordsInFilesOfTheirOwn)
{
    const JobPtr job = makeJob(makeClip("a.mov", twoSounds));
    job->EncodeAudioStreamsObjects = {
        {.codec = "AAC"},
        {.streamID = 1, .codec = "AC3", .bitrate = "96kbit/s", .EncodeAudioSaveSeperate = true},
        {.codec = "PassThru", .ExternalFile = makeClip("e.flac", {.picture = ""}), .EncodeAudioSaveSeperate = true},
        {.streamID = 1, .codec = "EAC3", .EncodeAudioSaveSeperate = true}};
    job->EncodeAudioStreamsObjects[2].ExternalaudioStreams = "Stream #0:0: Audio: flac, 48000 Hz, mono, s16\n";
    makeFile("out/a2.flac", "mine");

    EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264 aac");
    EXPECT_THAT(namesIn(scratchPath("out")), ElementsAre("a.mp4", "a1.ac3", "a2.flac", "a2_0.flac", "a3.ac3"));
    EXPECT_EQ(ffprobe(scratchPath("out/a1.ac3")).audio.at(0)["bit_rate"], "96000");
    EXPECT_EQ(ffprobe(scratchPath("out/a2_0.flac")).codecs(), "flac");
    EXPECT_EQ(ffprobe(scratchPath("out/a3.ac3")).codecs(), "eac3");
}

TEST(AudioOptions, AnExternalSoundStartsAtItsOffset)
{
    const struct {
        const char* preset;
        const char* offset;
        double soundStart;
        double seconds; ///< Of the whole output
    } cases[] = {
        {"Matroska Container [.mkv]", "0.5", 0.5, 1.5},
        // A sound that begins earlier is cut at the picture's start, which stays the start of the file.
        {"Matroska Container [.mkv]", "-0.5", 0, 1},
        {"MP4 Container [.mp4]", "-0.5", 0, 1},
    };
    const QString picture = makeClip("a.mov", {.seconds = 1, .sounds = {}});
    const QString sound = makeClip("e.wav", {.seconds = 1, .picture = ""});
    for (const auto& [preset, offset, soundStart, seconds] : cases) {
        const JobPtr job = makeJob(picture, preset);
        job->EncodeAudioStreamsObjects = {{.codec = "AAC", .ExternalFile = sound, .AudioItOffset = offset}};
        const ProbedFile output = ffprobe(converted(*job));
        SCOPED_TRACE(QString("%1 %2").arg(preset, offset).toStdString());
        ASSERT_EQ(output.codecs(), "h264 aac");
        // AAC's own delay moves the start by 21 ms at most.
        EXPECT_NEAR(output.video[0]["start_time"].toDouble(), 0, 0.03);
        EXPECT_NEAR(output.audio[0]["start_time"].toDouble(), soundStart, 0.05);
        EXPECT_NEAR(output.seconds, seconds, 0.05);
    }
}

TEST(AudioOptions, ATrimCutsAnExternalSoundAtTheSameMomentAsThePicture)
{
    // The sound sets in after 2 s of silence; 1 s of the picture is cut away.
    const QString sound =
        makeClip("voice.wav",
                 {.seconds = 4, .picture = "", .sounds = {"sine=sample_rate=48000,volume=enable='lt(t,2)':volume=0"}});
    const JobPtr job = makeJob(makeClip("picture.mov", {.seconds = 4, .sounds = {}}), "Matroska Container [.mkv]");
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:04";
    const struct {
        const char* offset;
        double soundStart;
        double onset;
    } cases[] = {
        {"", 0, 1},
        {"0.5", 0, 1.5},
        {"-0.5", 0, 0.5},
        // The file begins after the in-point, so later by what is left.
        {"00:00:01.5", 0.5, 2.5},
    };
    for (const auto& [offset, soundStart, onset] : cases) {
        job->EncodeAudioStreamsObjects = {{.codec = "FLAC", .ExternalFile = sound, .AudioItOffset = offset}};
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;

        const ProbedFile probed = result.probed();
        EXPECT_NEAR(leadingNumber(probed.video.at(0)["start_time"]), 0, 0.01) << offset;
        EXPECT_NEAR(leadingNumber(probed.audio.at(0)["start_time"]), soundStart, 0.01) << offset;
        EXPECT_NEAR(soundOnsets(result.output).at(0), onset, 0.02) << offset;
        EXPECT_NEAR(probed.seconds, 3, 0.1) << offset;
    }
}

struct Pairing {
    const char* preset;
    const char* codec;
    const char* result;
};

class AudioInContainer : public testing::TestWithParam<std::vector<Pairing>> {};

TEST_P(AudioInContainer, IsReadableWithTheSourcesBitrateAndRate)
{
    const QString source = makeClip("a.mov", {.seconds = 0.3, .options = {"-ac", "2", "-b:a", "100k"}});
    for (const Pairing& pairing : GetParam()) {
        const JobPtr job = makeJob(source, pairing.preset);
        job->EncodeAudioStreamsObjects = {{.codec = pairing.codec}};
        const Conversion result = convert(*job);
        const ProbedFile output = result.probed();
        EXPECT_EQ(output.audio.empty() ? "" : formatOf(output.audio[0]), pairing.result) << result.log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AudioOptions, AudioInContainer,
    testing::Values(std::vector<Pairing>{{"MPEG TS Container [.ts]", "PCM_S24LE", "s302m 48000 2"},
                                         {"AVCHD Container [.m2ts]", "PCM_S16LE", "pcm_bluray 48000 2"},
                                         {"MPEG PS Container [.ps]", "PCM_S24LE", "pcm_dvd 48000 2"},
                                         {"MPEG Container [.mpg]", "MP2", "mp2 48000 2"}},
                    std::vector<Pairing>{{"VOB Container [.vob]", "PCM_S16LE", "pcm_dvd 48000 2"},
                                         {"VOB Container [.vob]", "MP2", "mp2 48000 2"},
                                         {"VOB Container [.vob]", "DTS", "dts 48000 2"}},
                    std::vector<Pairing>{{"FLV Container [.flv]", "SPEEX", "speex 16000 1"},
                                         {"FLV Container [.flv]", "ADPCM_SWF", "adpcm_swf 44100 2"},
                                         {"Matroska Container [.mkv]", "VORBIS", "vorbis 48000 2"},
                                         {"Matroska Container [.mkv]", "DTS", "dts 48000 2"}}));

TEST(AudioOptions, WhatWasLeftAtOriginalBecomesWhatTheOutputHoldsAndTheStatusSaysSo)
{
    const struct {
        const char* preset;
        const char* codec;
        const char* sound;
        const char* channels;
        const char* note;
        const char* written;
    } cases[] = {
        {"MXF Container [.mxf]", "PCM_S16LE", "sine=sample_rate=44100", "2",
         "44100Hz becomes 48000Hz: MXF holds 48 kHz only.", "pcm_s16le 48000 2"},
        {"MP3 [.mp3]", "MP3", "sine=sample_rate=48000", "6",
         "5.1 becomes Stereo: MP3 takes mono or stereo only. FC goes into FL and FR, LFE goes into FL and FR, BL goes "
         "into FL, BR goes into FR.",
         "mp3 48000 2"},
        {"AC3 [.ac3]", "AC3", "sine=sample_rate=22050", "2",
         "22050Hz becomes 32000Hz: AC3 takes 48, 44.1 or 32 kHz only.", "ac3 32000 2"},
        {"FLV Container [.flv]", "SPEEX", "sine=sample_rate=44100", "2",
         "44100Hz becomes 16000Hz: FLV holds 16 kHz only. Stereo becomes Mono: FLV holds mono only. FL goes into FC, "
         "FR "
         "goes into FC.",
         "speex 16000 1"},
    };
    for (const auto& [preset, codec, sound, channels, note, written] : cases) {
        const JobPtr job =
            makeJob(makeClip("a.mkv", {.seconds = 0.3, .sounds = {sound}, .options = {"-ac", channels}}), preset);
        job->EncodeAudioStreamsObjects.at(0).codec = codec;
        job->EncodeAudioStreamsObjects.at(0).sampelrate = Stored::Original;
        job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
        // The line stays terse: the notes are its tool tip.
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.StatusAudioNotes.join(' '), note) << preset;
        EXPECT_FALSE(plan.StatusAudioText.contains("becomes")) << preset;
        EXPECT_EQ(formatOf(ffprobe(converted(*job)).audio.at(0)), written) << preset;
    }
}

/// 7.1 in a MOV, whose channels ffmpeg 7 reads in an order of their own where ffmpeg 5 wrote the file, and ffmpeg 5 as
/// 7.1. Its resampler takes no such layout.
Clip ownOrderSurround(double seconds)
{
    return {.seconds = seconds,
            .sounds = {"sine=r=48000,aformat=channel_layouts=7.1,channelmap=channel_layout=FL+FR+FC+LFE+SL+SR+BL+BR"},
            .options = {"-c:a", "pcm_s16le"}};
}

TEST(AudioOptions, SurroundInALayoutOfItsOwnOrderKeepsItsChannelsOnBothVersions)
{
    // ffmpeg 5 cannot read the names of the file that it wrote, and guesses 7.1: those are eight channels without
    // names, none of which an encoder may cut as an LFE.
    const struct {
        const char* preset;
        const char* written; ///< Codec and channels, read back
        const char* note;    ///< Where the output does not keep the source's channels
        const char* unnamedWritten;
        const char* unnamedNote;
    } cases[] = {
        {"FLAC [.flac]", "flac 8", "", "flac 8",
         "FLAC gives the source's 8 channels, which have no names, those of 7.1."},
        // ALAC's eight channels are 7.1(wide), beside whose front wides the sides would stand as they do in 5.1, so
        // 5.1 is as much and no more.
        {"ALAC [.m4a]", "alac 6",
         "7.1 becomes 5.1: ALAC takes no 7.1. SL goes into BL and FL, SR goes into FR and BR. Every channel is lowered "
         "by "
         "4.6 dB, so that the fold cannot clip.",
         "alac 8",
         "8 channels are written as 7.1(wide), which keeps them apart best. Channels 1 to 8, which have no names, go "
         "into FL, FR, FC, LFE, BL, BR, FLC and FRC."},
        {"WAV [.wav]", "pcm_s16le 8", "", "pcm_s16le 8", ""},
        {"MXF Container [.mxf]", "pcm_s16le 8", "", "pcm_s16le 8", ""},
        {"AC3 [.ac3]", "ac3 6",
         "7.1 becomes 5.1(side): AC3 takes at most 6 channels. BL goes into SL, BR goes into SR.", "ac3 5",
         "8 channels becomes 5.0(side): AC3 takes at most 6 channels. Channels 1 to 8, which have no names, go into "
         "FL, FR, FC, SL, SR, FL, FR and FC. Every channel is lowered by 6 dB, so that the fold cannot clip."},
        {"AAC [.m4a]", "aac 6",
         "7.1 becomes 5.1: AAC keeps 5.1 at most unless 7.1 is chosen. SL goes into BL, SR goes into BR.", "aac 6",
         "8 channels becomes 5.1: AAC keeps 5.1 at most unless 7.1 is chosen. Channels 1 to 8, which have no names, go "
         "into FL, FR, FC, BL, BR, FL, FR and FC. Every channel is lowered by 6 dB, so that the fold cannot clip."},
    };
    const QString source = makeClip("surround.mov", ownOrderSurround(0.3));
    for (const auto& [preset, written, note, unnamedWritten, unnamedNote] : cases) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
        SCOPED_TRACE(preset);
        const bool unnamed = job->AudioChannels == "8 CHANNELS";
        // ffmpeg 7 reads the names in their order, which its resampler refuses, and the channels are put in its own.
        const QString readAs = "The source's 8 channels, in an order of its own, are each written under its own name.";
        EXPECT_EQ(planOf(*job).StatusAudioNotes.join(' '),
                  unnamed ? QString(unnamedNote) : (readAs + ' ' + note).trimmed());
        const ProbedFields audio = ffprobe(converted(*job)).audio.at(0);
        EXPECT_EQ(audio["codec_name"] + ' ' + audio["channels"], unnamed ? unnamedWritten : written);
    }
}

TEST(AudioOptions, OriginalKeepsTheLayoutOrBecomesTheNearestByTheNamesOfItsChannels)
{
    const struct {
        const char* layout; ///< Of the source
        const char* preset;
        const char* codec;
        const char* written; ///< Codec and layout, read back
        const char* note;
    } cases[] = {
        {"2.1", "AC3 [.ac3]", "AC3", "ac3 2.1", ""},
        {"3.0", "AAC [.m4a]", "AAC", "aac 3.0", ""},
        {"quad", "FLAC [.flac]", "FLAC", "flac quad", ""},
        {"7.1(wide)", "FLAC [.flac]", "FLAC", "flac 7.1(wide)", ""},
        {"5.1(side)", "WAV [.wav]", "PCM_S16LE", "pcm_s16le 5.1(side)", ""},
        // DTS has no LFE beside a pair alone, and loses nothing of 2.1 in 5.1(side).
        {"2.1", "Matroska Container [.mkv]", "DTS", "dts 5.1(side)", "2.1 becomes 5.1(side): MKV holds no 2.1 of DTS."},
        // Sixteen channels, which fail half-way where more than eight are written.
        // Sixteen without names, as a WAV without a channel mask holds them: a lossless encoder keeps an LFE whole.
        {"16c", "FLAC [.flac]", "FLAC", "flac 7.1",
         "16 channels becomes 7.1: FLAC takes at most 8 channels. Channels 1 to 16, which have no names, go into FL, "
         "FR, FC, LFE, BL, BR, SL, SR, FL, FR, FC, LFE, BL, BR, SL and SR. Every channel is lowered by 6 dB, so that "
         "the "
         "fold cannot clip."},
        {"hexadecagonal", "FLAC [.flac]", "FLAC", "flac octagonal",
         "hexadecagonal becomes octagonal: FLAC takes at most 8 channels. TFL goes into FL, TFC goes into FC, TFR goes "
         "into FR, TBL goes into BL, TBC goes into BC, TBR goes into BR, WL goes into SL and FL, WR goes into FR and "
         "SR. Every channel is lowered by 8.7 dB, so that the fold cannot clip."},
        // Vorbis holds sixteen channels at a bitrate of its own.
        {"16c", "OGG [.ogg]", "OGG", "vorbis 16c", ""},
        {"16c", "WEBM Container [.webm]", "VORBIS", "vorbis 16c", ""},
    };
    for (const auto& [layout, preset, codec, written, note] : cases) {
        SCOPED_TRACE(QString("%1 into %2").arg(layout, preset).toStdString());
        // A WAV's channel mask has no place for the wides, so sixteen named channels come in a MOV.
        const QString source =
            makeClip(QString("%1.%2").arg(layout, layout == QString("hexadecagonal") ? "mov" : "wav"),
                     {.seconds = 0.3,
                      .picture = "",
                      .sounds = {QString("anullsrc=r=48000:cl=") + layout},
                      .options = {"-c:a", "pcm_s16le"}});
        const JobPtr job = makeJob(source, preset);
        job->EncodeAudioStreamsObjects.at(0).codec = codec;
        job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
        // libvorbis takes few of the bitrates that the presets choose for eight channels.
        job->EncodeAudioStreamsObjects.at(0).bitrate = Stored::Original;
        EXPECT_EQ(planOf(*job).StatusAudioNotes.join(' '), note);
        const ProbedFile output = ffprobe(converted(*job));
        ASSERT_FALSE(output.audio.empty());
        // ffprobe names no layout of sixteen channels of Vorbis.
        const QString layout = output.audio[0]["channel_layout"];
        EXPECT_EQ(output.audio[0]["codec_name"] + ' ' + (layout.isEmpty() ? output.audio[0]["channels"] + 'c' : layout),
                  written);
    }
}

/// A sound of `layout` with a tone of its own pitch in each channel, and the pitches in their order.
std::pair<QString, std::vector<double>> tonesIn(const QString& layout, const QStringList& speakers)
{
    QStringList expressions;
    std::vector<double> pitches;
    for (qsizetype channel = 0; channel < speakers.size(); ++channel) {
        pitches.push_back(speakers[channel] == "LFE" ? 70 : 310 + 170.0 * double(channel));
        expressions << QString("0.3*sin(2*PI*%1*t)").arg(pitches.back());
    }
    return {QString("aevalsrc=%1:s=48000:c=%2:d=0.6").arg(expressions.join('|'), layout), pitches};
}

constexpr const char* sixteenSpeakers = "FL+FR+FC+BL+BR+BC+SL+SR+TFL+TFC+TFR+TBL+TBC+TBR+WL+WR";

/// A source's channels converted into a format. Each is a test of its own, which makes only its own source, so that
/// they run side by side.
struct HeardApart {
    const char* name;
    const char* layout;
    const char* speakers;
    const char* preset;
    const char* codec;
    const char* channels;
    const char* written;           ///< The layout read back
    const char* container = "wav"; ///< Of the source
};

const HeardApart heardApart[]{
    // DVD PCM holds an LFE in 7.1 alone, and stereo would drop it.
    {"2.1 into DVD PCM", "2.1", "FL+FR+LFE", "MPEG PS Container [.ps]", "PCM_S16LE", Stored::Original, "7.1"},
    // ALAC's 4.0 would fold both sides into one back centre.
    {"quad side into ALAC", "quad(side)", "FL+FR+SL+SR", "ALAC [.m4a]", "ALAC", Stored::Original, "5.0"},
    {"quad side into FLAC as 4.0", "quad(side)", "FL+FR+SL+SR", "FLAC [.flac]", "FLAC", "4.0", "4.0"},
    // The resampler knows no place for the speakers above and the wides, on ffmpeg 5 at least.
    {"hexadecagonal into FLAC", "hexadecagonal", sixteenSpeakers, "FLAC [.flac]", "FLAC", Stored::Original,
     "octagonal"},
    // At the bitrate of the preset, a band of 15 kHz would leave some of sixteen silent.
    {"hexadecagonal into AAC", "hexadecagonal", sixteenSpeakers, "AAC [.m4a]", "AAC", Stored::Original, "16 channels"},
    // The LFE is mixed into what cannot hold one, rather than dropped.
    {"5.1 into MP3", "5.1", "FL+FR+FC+LFE+BL+BR", "MP3 [.mp3]", "MP3", Stored::Original, "stereo"},
    {"7.1 into GXF", "7.1", "FL+FR+FC+LFE+BL+BR+SL+SR", "GXF Container [.gxf]", "PCM_S16LE", Stored::Original, "mono"},
    {"5.1 into AC3 as stereo", "5.1", "FL+FR+FC+LFE+BL+BR", "AC3 [.ac3]", "AC3", "Stereo", "stereo"},
    // ALAC's eight channels are 7.1(wide), into whose backs ffmpeg would fold the sides.
    {"7.1 into ALAC as 7.1", "7.1", "FL+FR+FC+LFE+BL+BR+SL+SR", "ALAC [.m4a]", "ALAC", "7.1", "7.1(wide)"},
    {"7.1 wide side into AAC", "7.1(wide-side)", "FL+FR+FC+LFE+FLC+FRC+SL+SR", "AAC [.m4a]", "AAC", Stored::Original,
     "7 channels"},
    // Matroska's PCM names no layout: none of its channels is cut as an LFE, nor dropped by a map of channels.
    {"5.1 of Matroska into AC3", "5.1", "FL+FR+FC+LFE+BL+BR", "AC3 [.ac3]", "AC3", Stored::Original, "5.0(side)",
     "mkv"},
    {"7.1 of Matroska into ALAC as 7.1", "7.1", "FL+FR+FC+LFE+BL+BR+SL+SR", "ALAC [.m4a]", "ALAC", "7.1", "7.1(wide)",
     "mkv"},
    {"3.0 of Matroska into AAC", "3.0", "FL+FR+FC", "AAC [.m4a]", "AAC", Stored::Original, "3.0", "mkv"},
    // Speakers above, which ffmpeg 5 names no layout of, go into those beneath them where a format has none.
    {"speakers above of W64 into AC3", "FL+FR+FC+LFE+BL+BR+TFL+TFR", "FL+FR+FC+LFE+BL+BR+TFL+TFR", "AC3 [.ac3]", "AC3",
     Stored::Original, "5.1(side)", "w64"},
};

struct EveryChannelOfTheSource : testing::TestWithParam<HeardApart> {};

TEST_P(EveryChannelOfTheSource, IsHeardApartInTheOutput)
{
    const auto& [name, layout, speakers, preset, codec, channels, written, container] = GetParam();
    const auto [sound, pitches] = tonesIn(layout, QString(speakers).split('+'));
    const bool needsPicture = QString(preset).startsWith("GXF");
    const QString kind = needsPicture ? "mkv" : layout == QString("hexadecagonal") ? "mov" : container;
    const QString source = makeClip(QString("%1.%2").arg(QString(layout).replace('+', '-'), kind),
                                    {.seconds = 0.6,
                                     .picture = needsPicture ? "testsrc2" : "",
                                     .sounds = {sound},
                                     .options = {"-c:a", "pcm_s16le"}});
    const JobPtr job = makeJob(source, preset);
    job->EncodeAudioStreamsObjects.at(0).codec = codec;
    job->EncodeAudioStreamsObjects.at(0).channels = channels;
    const DecodedSound output = decodedSound(converted(*job));
    EXPECT_EQ(output.layout, written);
    ASSERT_FALSE(output.channels.empty());
    // Each tone is heard, and where the output has a speaker for each, no two are heard in the same speakers.
    QSet<QList<int>> apart;
    for (const double pitch : pitches) {
        QList<int> heardIn;
        for (int channel = 0; channel < int(output.channels.size()); ++channel) {
            if (toneAmplitude(output.channels[std::size_t(channel)], output.rate, pitch, 0.1, 0.5) > 0.01)
                heardIn << channel;
        }
        EXPECT_FALSE(heardIn.isEmpty()) << pitch << " Hz";
        apart << heardIn;
    }
    EXPECT_GE(apart.size(), std::min(pitches.size(), output.channels.size()));
}

INSTANTIATE_TEST_SUITE_P(AudioOptions, EveryChannelOfTheSource, testing::ValuesIn(heardApart),
                         [](const auto& info) { return testNameOf(info.param.name); });

struct UnnamedChannels {
    int channels;
    const char* preset;
    const char* codec;
};

/// Each count and format is a test of its own, so that they run side by side.
struct ChannelsWithoutNames : testing::TestWithParam<UnnamedChannels> {};

TEST_P(ChannelsWithoutNames, AreWrittenWithoutNamesAndApart)
{
    const auto& [count, preset, codec] = GetParam();
    QStringList expressions;
    QList<double> pitches;
    for (int channel = 0; channel < count; ++channel) {
        pitches << 300 + 150.0 * channel;
        expressions << QString("0.2*sin(2*PI*%1*t)").arg(pitches.back());
    }
    const QString source = makeClip(
        QString("unnamed%1.wav").arg(count),
        {.seconds = 0.6, .picture = "", .sounds = {QString("aevalsrc=%1:s=48000").arg(expressions.join('|'))}});
    clearChannelMask(source);
    const JobPtr job = makeJob(source, preset);
    job->EncodeAudioStreamsObjects.at(0).codec = codec;
    job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
    const StoredChannels output = readBackChannels(converted(*job), pitches);
    EXPECT_EQ(output.layout, QString("%1 channels").arg(count));
    ASSERT_EQ(output.sound.tonesDb.size(), std::size_t(count));
    // Each channel holds its own tone, and no other.
    for (int channel = 0; channel < count; ++channel) {
        for (int tone = 0; tone < count; ++tone) {
            const double level = output.sound.tonesDb[std::size_t(channel)].at(pitches[tone]);
            EXPECT_EQ(level > -40, tone == channel) << "channel " << channel << ", " << pitches[tone] << " Hz";
        }
    }
}

// ffmpeg would give six the names of 5.1, the fourth an LFE, and twelve those of 7.1.4 on ffmpeg 7; more than sixteen
// were folded into 7.1.
INSTANTIATE_TEST_SUITE_P(AudioOptions, ChannelsWithoutNames,
                         testing::Values(UnnamedChannels{4, "WAV [.wav]", "PCM_S16LE"},
                                         UnnamedChannels{6, "WAV [.wav]", "PCM_S24LE"},
                                         UnnamedChannels{12, "MOV Container [.mov]", "PCM_S16LE"},
                                         UnnamedChannels{24, "WAV [.wav]", "PCM_S24LE"},
                                         // A copy was written with the names of that guess.
                                         UnnamedChannels{6, "MOV Container [.mov]", "PassThru"},
                                         UnnamedChannels{12, "WAV [.wav]", "PassThru"}),
                         [](const testing::TestParamInfo<UnnamedChannels>& unnamed) {
                             return std::to_string(unnamed.param.channels) + "Into"
                                    + QString(unnamed.param.preset).section(' ', 0, 0).toStdString()
                                    + unnamed.param.codec;
                         });

/// A sound whose output keeps no names of its channels. Each is a test of its own, which makes only its own source, so
/// that they run side by side.
struct NamelessOutput {
    const char* name;
    const char* layout;
    const char* container; ///< Of the source
    const char* preset;
    const char* codec;
    const char* channels;
    const char* note;
    const char* readAs = ""; ///< Where the reader names the channels
};

const NamelessOutput namelessOutputs[]{
    {"2.1 as 7 into AAC", "2.1", "wav", "AAC [.m4a]", "AAC", "7",
     "AAC keeps no names of these 7 channels, which a player takes as 6.1"},
    {"6.1 into AAC", "6.1", "wav", "MP4 Container [.mp4]", "AAC", Stored::Original,
     "AAC keeps no names of these 7 channels"},
    {"2.1 into PCM in Matroska", "2.1", "aiff", "Matroska Container [.mkv]", "PCM_S16LE", Stored::Original,
     "Matroska's PCM keeps no names of these 3 channels"},
    {"quad side copied into Matroska", "quad(side)", "wav", "Matroska Container [.mkv]", Stored::PassThru,
     Stored::Original, "Matroska's PCM keeps no names of these 4 channels, which a player takes as 4.0"},
    {"hexadecagonal into WAV", "hexadecagonal", "mov", "WAV [.wav]", "PCM_S16LE", Stored::Original,
     "WAV keeps no names of these 16 channels: its channel mask has no place for WL and WR"},
    {"6 without names into FLAC", "6c", "wav", "FLAC [.flac]", "FLAC", Stored::Original,
     "FLAC gives the source's 6 channels, which have no names, those of 5.1", "5.1"},
    {"6 without names into ALAC", "6c", "wav", "ALAC [.m4a]", "ALAC", Stored::Original,
     "ALAC gives the source's 6 channels, which have no names, those of 5.1", "5.1"},
    // Its reader names them, the fourth an LFE.
    {"6 without names into a transport stream", "6c", "wav", "MPEG TS Container [.ts]", "PCM_S24LE", Stored::Original,
     "a player takes these 6 as 5.1", "5.1"},
};

struct TheNotes : testing::TestWithParam<NamelessOutput> {};

TEST_P(TheNotes, SayWhereTheOutputKeepsNoNamesOfTheChannels)
{
    // A player then takes the channels as it guesses of their count, which may put a channel in another speaker.
    const auto& [name, layout, container, preset, codec, channels, note, readAs] = GetParam();
    const QString source =
        makeClip(QString("%1.%2").arg(layout, container),
                 {.seconds = 0.3,
                  .picture = "",
                  .sounds = {"sine=r=48000,aformat=channel_layouts=" + QString(layout)},
                  .options = QString(container) == "mov" ? QStringList{"-c:a", "pcm_s16le"} : QStringList()});
    if (QString(layout).endsWith('c'))
        clearChannelMask(source);
    const JobPtr job = makeJob(source, preset);
    job->EncodeAudioStreamsObjects.at(0).codec = codec;
    job->EncodeAudioStreamsObjects.at(0).channels = channels;
    EXPECT_THAT(planOf(*job).StatusAudioNotes.join(' '), Holds(note));
    const ReadBack output = readBack(converted(*job));
    ASSERT_EQ(output.ofKind("audio").size(), 1U);
    EXPECT_EQ(output.ofKind("audio").front()->layout, readAs);
}

INSTANTIATE_TEST_SUITE_P(AudioOptions, TheNotes, testing::ValuesIn(namelessOutputs),
                         [](const auto& info) { return testNameOf(info.param.name); });

TEST(AudioOptions, Mp4NamesChannelsOfPcmThatHaveNoneOrRefusesACountWithoutNames)
{
    // MP4 holds PCM from ffmpeg 7 on, with a name for each channel: channels without names, kept so as elsewhere,
    // failed at the end of the run.
    if (testFFmpegMajorVersion() < 7)
        return;
    const struct {
        int channels;
        const char* codec;
        const char* readAs; ///< Empty where the job is refused
    } cases[] = {
        {6, "PCM_S16LE", "5.1"},
        {6, Stored::PassThru, "5.1"},
        {12, Stored::PassThru, "7.1.4"},
        {9, "PCM_S16LE", ""},
    };
    for (const auto& [count, codec, readAs] : cases) {
        SCOPED_TRACE(QString("%1 as %2").arg(count).arg(codec).toStdString());
        QStringList expressions;
        for (int channel = 0; channel < count; ++channel)
            expressions << QString("0.2*sin(2*PI*%1*t)").arg(300 + 150 * channel);
        // Matroska stores no names of PCM's channels.
        const QString source = makeClip(QString("unnamed%1.mkv").arg(count),
                                        {.seconds = 0.3,
                                         .sounds = {QString("aevalsrc=%1:s=48000").arg(expressions.join('|'))},
                                         .options = {"-c:a", "pcm_s16le"}});
        const JobPtr job = makeJob(source, "MP4 Container [.mp4]");
        job->EncodeAudioStreamsObjects.at(0).codec = codec;
        job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
        const RunPlan plan = planOf(*job);
        if (*readAs == '\0') {
            ASSERT_TRUE(plan.refusal);
            EXPECT_EQ(plan.refusal->text, "MP4 names every channel of PCM, and FFmpeg has no names for the source's 9 "
                                          "channels.");
            continue;
        }
        EXPECT_THAT(plan.StatusAudioNotes.join(' '),
                    Holds(QString("MP4's PCM gives the source's %1 channels, which have no names, those of %2")
                              .arg(count)
                              .arg(readAs)));
        // As the ffmpeg that wrote it reads it, whose ffprobe may be another's.
        EXPECT_EQ(readBackChannels(converted(*job), {}).layout, readAs);
    }
}

TEST(AudioOptions, AacInMpegTsDecodesFromAnyPoint)
{
    // AAC names the other layouts in its first frame alone, and a player that starts later decodes none of them.
    const struct {
        const char* layout;
        const char* written;
    } cases[] = {{"2.1", "5.1"}, {"6.1", "7.1"}, {"quad(side)", "5.0"}};
    for (const auto& [layout, written] : cases) {
        SCOPED_TRACE(layout);
        const QString source = makeClip(
            QString("%1.wav").arg(layout),
            {.seconds = 2, .picture = "", .sounds = {"sine=r=48000,aformat=channel_layouts=" + QString(layout)}});
        const JobPtr job = makeJob(source, "MPEG TS Container [.ts]");
        job->EncodeAudioStreamsObjects.at(0).codec = "AAC";
        job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
        const ReadBack output = readBack(converted(*job));
        ASSERT_EQ(output.ofKind("audio").size(), 1U);
        EXPECT_EQ(output.ofKind("audio").front()->layout, written);
        EXPECT_TRUE(output.decodesAfterSeek()) << output.errorsAfterSeek << " errors after a seek";
    }
}

/// The sources of the sound that would fail half-way, each made by the case that converts it alone.
enum class HalfWaySource {
    HighRate,
    Surround,
    Caf,
    Sixteen,
    Pcm48k,
    Pcm44k,
    Ac3,
    Flac,
    AacInMp4,
    AacInAvi,
    AacInTs,
    DtsInAsf,
    Mp2At44k,
    SpeexOfFlv,
    PcmOfAvchd,
    PcmOfTs,
    Chained,
    Ten,
    Twelve,
    Twice,
    Once,
    SixUnnamed,
};

using S = HalfWaySource;

QString halfWaySource(HalfWaySource kind)
{
    const auto mono = [] {
        return contentOf(makeClip("mono.ogg", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=44100"}}));
    };
    switch (kind) {
    case S::HighRate: return makeClip("192k.wav", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=192000"}});
    case S::Surround:
        return makeClip("surround.mov",
                        {.seconds = 0.3, .sounds = {"anullsrc=r=48000:cl=7.1"}, .options = {"-c:a", "pcm_s24le"}});
    case S::Caf:
        return makeClip(
            "surround.caf",
            {.seconds = 0.3, .picture = "", .sounds = {"anullsrc=r=48000:cl=7.1"}, .options = {"-c:a", "pcm_s16le"}});
    case S::Sixteen:
        return makeClip("sixteen.mov", {.seconds = 0.3,
                                        .picture = "",
                                        .sounds = {"anullsrc=r=48000:cl=hexadecagonal"},
                                        .options = {"-c:a", "pcm_s16le"}});
    case S::Pcm48k: return makeClip("48k.wav", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}});
    case S::Pcm44k: return makeClip("44k.wav", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=44100"}});
    case S::Ac3: return makeClip("sound.ac3", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}});
    case S::Flac: return makeClip("sound.flac", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}});
    case S::AacInMp4: return makeClip("sound.mp4", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}});
    case S::AacInAvi:
        return makeClip("sound.avi",
                        {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}, .options = {"-c:a", "aac"}});
    case S::AacInTs:
        return makeClip("sound.ts",
                        {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}, .options = {"-c:a", "aac"}});
    case S::DtsInAsf:
        return makeClip("dts.asf", {.seconds = 0.3,
                                    .picture = "",
                                    .sounds = {"sine=r=48000"},
                                    .options = {"-c:a", "dca", "-strict", "-2", "-ac", "2"}});
    case S::Mp2At44k:
        return makeClip("mp2.mpg",
                        {.seconds = 0.3, .sounds = {"sine=r=44100"}, .options = {"-c:a", "mp2", "-ac", "1"}});
    case S::SpeexOfFlv:
        return makeClip("speex.flv",
                        {.seconds = 0.3, .picture = "", .sounds = {"sine=r=16000"}, .options = {"-c:a", "speex"}});
    // The PCM that the program writes into AVCHD and into a transport stream.
    case S::PcmOfAvchd:
        return makeClip("pcm.m2ts",
                        {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}, .options = {"-c:a", "pcm_bluray"}});
    case S::PcmOfTs:
        return makeClip("pcm.ts", {.seconds = 0.3,
                                   .picture = "",
                                   .sounds = {"sine=r=48000"},
                                   .options = {"-c:a", "s302m", "-strict", "-2", "-ac", "2"}});
    // Recordings joined with `cat`, as Oggs are chained: of other kinds, whose copy would carry the first one's
    // headers for both, and of one kind.
    case S::Chained: {
        const QByteArray stereo = contentOf(makeClip(
            "stereo.ogg", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000"}, .options = {"-ac", "2"}}));
        return makeFile("chained.ogg", stereo + mono());
    }
    case S::Twice: {
        const QByteArray once = mono();
        return makeFile("twice.ogg", once + once);
    }
    case S::Once: return makeFile("once.ogg", mono());
    // Ten channels without names, and twelve of 7.1.4.
    case S::Ten:
        return makeClip(
            "ten.wav",
            {.seconds = 0.3, .picture = "", .sounds = {[] {
                                                QStringList tones;
                                                for (int channel = 0; channel < 10; ++channel)
                                                    tones << QString("sin(2*PI*%1*t)").arg(200 + 100 * channel);
                                                return "aevalsrc=" + tones.join('|') + ":s=48000";
                                            }()}});
    case S::Twelve:
        return makeClip(
            "twelve.wav",
            {.seconds = 0.3, .picture = "", .sounds = {[] {
                                                QStringList tones;
                                                for (int channel = 0; channel < 12; ++channel)
                                                    tones << QString("sin(2*PI*%1*t)").arg(200 + 100 * channel);
                                                return "aevalsrc=" + tones.join('|')
                                                       + ":s=48000:c=FL+FR+FC+LFE+BL+BR+SL+"
                                                         "SR+TFL+TFR+TBL+TBR";
                                            }()}});
    case S::SixUnnamed: {
        const QString six = makeClip(
            "six.wav", {.seconds = 0.3, .picture = "", .sounds = {"sine=r=48000,aformat=channel_layouts=5.1"}});
        clearChannelMask(six);
        return six;
    }
    }
    return {};
}

const char* const chainedAsTheFirst = "The source's sound is several recordings one after another, each with headers "
                                      "of its own, and a copy would play them all as the first one.";

struct HalfWaySound {
    const char* name;
    HalfWaySource source;
    const char* preset;
    AudioObject audio;
    const char* refusal; ///< Empty where it converts
    const char* written; ///< Rate and channels: ffprobe 5 reads the 24-bit PCM that ffmpeg 7 puts in MP4 as 16-bit
    const char* refusalBefore7 = nullptr; ///< Where ffmpeg before 7 is refused otherwise
};

const HalfWaySound halfWaySounds[] = {
    {"192 kHz at a bitrate",
     S::HighRate,
     "OGG [.ogg]",
     {.codec = "OGG", .bitrate = "128kbit/s"},
     "OGG takes no bitrate at 192 kHz in mono.",
     ""},
    {"192 kHz at the encoder's bitrate",
     S::HighRate,
     "OGG [.ogg]",
     {.codec = "OGG", .bitrate = "Original"},
     "",
     "192000 1"},
    {"copied 24-bit PCM",
     S::Surround,
     "MP4 Container [.mp4]",
     {.codec = "PassThru"},
     "",
     "48000 8",
     "MP4 files cannot hold the source's PCM_S24LE audio with this FFmpeg."},
    // A transport stream takes PCM of its own, and reads a copy of another back as data without sound.
    {"copied PCM in a transport stream",
     S::Pcm48k,
     "MPEG TS Container [.ts]",
     {.codec = "PassThru"},
     "MPEG TS files cannot hold the source's PCM_S16LE audio.",
     ""},
    {"copied PCM of 48 kHz in FLV",
     S::Pcm48k,
     "FLV Container [.flv]",
     {.codec = "PassThru"},
     "FLV files cannot hold the source's PCM_S16LE audio at 48000 Hz.",
     ""},
    {"copied PCM of 44.1 kHz in FLV", S::Pcm44k, "FLV Container [.flv]", {.codec = "PassThru"}, "", "44100 1"},
    // Blu-ray's PCM is marked as such in a transport stream of Blu-ray's mode alone, which a file named .m2ts is;
    // the other muxers write it as a codec that no decoder takes, or refuse it half-way.
    {"copied PCM of an AVCHD in AVCHD", S::PcmOfAvchd, "AVCHD Container [.m2ts]", {.codec = "PassThru"}, "", "48000 1"},
    {"copied PCM of an AVCHD in a transport stream",
     S::PcmOfAvchd,
     "MPEG TS Container [.ts]",
     {.codec = "PassThru"},
     "MPEG TS files cannot hold the source's PCM_BLURAY audio.",
     ""},
    {"copied PCM of an AVCHD in WAV",
     S::PcmOfAvchd,
     "WAV [.wav]",
     {.codec = "PassThru"},
     "WAV files cannot hold the source's PCM_BLURAY audio.",
     ""},
    // FLV writes Speex without the header that Ogg needs.
    {"copied Speex of an FLV in FLV", S::SpeexOfFlv, "FLV Container [.flv]", {.codec = "PassThru"}, "", "16000 1"},
    {"copied Speex of an FLV in Ogg",
     S::SpeexOfFlv,
     "OGG [.ogg]",
     {.codec = "PassThru"},
     "OGG files cannot hold the source's SPEEX audio.",
     ""},
    {"copied PCM of a transport stream in MOV",
     S::PcmOfTs,
     "MOV Container [.mov]",
     {.codec = "PassThru"},
     "MOV files cannot hold the source's S302M audio.",
     ""},
    {"copied AC3 in a transport stream", S::Ac3, "MPEG TS Container [.ts]", {.codec = "PassThru"}, "", "48000 1"},
    // WAV writes AAC without the setup that MP4 keeps apart from its packets, and it decodes to nothing.
    {"copied AAC of an MP4 in WAV",
     S::AacInMp4,
     "WAV [.wav]",
     {.codec = "PassThru"},
     "WAV files cannot hold the source's AAC audio.",
     ""},
    {"copied AAC of an MP4 in AVI", S::AacInMp4, "AVI Container [.avi]", {.codec = "PassThru"}, "", "48000 1"},
    // A transport stream's AAC carries its setup in a header on each frame, which WAV keeps: the file is AAC, and
    // reads back whole. ffmpeg 5's AC3 muxer writes the frames as they are, a file that reads back as AAC and is no
    // AC3 file; ffmpeg 7's takes AC3 alone.
    {"copied AAC of a transport stream in WAV", S::AacInTs, "WAV [.wav]", {.codec = "PassThru"}, "", "48000 1"},
    {"copied AAC of a transport stream in AC3",
     S::AacInTs,
     "AC3 [.ac3]",
     {.codec = "PassThru"},
     "AC3 files cannot hold the source's AAC audio.",
     "48000 1"},
    // AVI stamps the AAC that it reads of an AVI four packets to a time, so that it plays a quarter of its length.
    {"copied AAC of an AVI in AVI",
     S::AacInAvi,
     "AVI Container [.avi]",
     {.codec = "PassThru"},
     "FFmpeg's AVI copy mis-stamps AAC audio.",
     ""},
    // AVI writes a copy of DTS whole from an ASF, and a raw stream's or Matroska's as a fraction of its length.
    {"copied DTS of an ASF in AVI", S::DtsInAsf, "AVI Container [.avi]", {.codec = "PassThru"}, "", "48000 2"},
    // A VOB's DVD target writes what it encodes at 48 kHz, and its muxer holds a copy at the source's own rate.
    {"copied MP2 of 44.1 kHz in VOB", S::Mp2At44k, "VOB Container [.vob]", {.codec = "PassThru"}, "", "44100 1"},
    {"copied chain of other kinds in Ogg", S::Chained, "OGG [.ogg]", {.codec = "PassThru"}, chainedAsTheFirst, ""},
    {"copied chain of other kinds in Matroska",
     S::Chained,
     "Matroska Container [.mkv]",
     {.codec = "PassThru"},
     chainedAsTheFirst,
     ""},
    {"copied chain of one kind in Ogg", S::Twice, "OGG [.ogg]", {.codec = "PassThru"}, "", "44100 1"},
    // ASF keeps the second one's headers as sound, which does not decode; one recording alone it holds.
    {"copied chain of one kind in WMA",
     S::Twice,
     "WMA2 [.wma]",
     {.codec = "PassThru"},
     "The source's sound is several recordings one after another, and ASF files would keep the headers with which "
     "each later one begins as sound that does not decode.",
     ""},
    {"copied Vorbis in WMA", S::Once, "WMA2 [.wma]", {.codec = "PassThru"}, "", "44100 1"},
    // ASF stamps its packets in milliseconds, two FLAC frames to one at times, and every sample still plays.
    {"copied FLAC in WMA", S::Flac, "WMA2 [.wma]", {.codec = "PassThru"}, "", "48000 1"},
    // A preset's Opus, whose own encoder in ffmpeg is experimental.
    {"Opus of a preset", S::Pcm48k, "Matroska Container [.mkv]", {.codec = "OPUS"}, "", "48000 1"},
    // ffmpeg 5's MP4 muxer takes FLAC only as experimental, and failed as it started.
    {"FLAC in MP4", S::Pcm48k, "MP4 Container [.mp4]", {.codec = "FLAC"}, "", "48000 1"},
    // The measured copies hold ffmpeg 5's copy to be refused.
    {"copied FLAC in MP4",
     S::Flac,
     "MP4 Container [.mp4]",
     {.codec = "PassThru"},
     "",
     "48000 1",
     "MP4 files cannot hold the source's FLAC audio with this FFmpeg."},
    // FLAC holds eight channels at most, and fails at its first frame on more.
    {"ten channels in FLAC", S::Ten, "Matroska Container [.mkv]", {.codec = "FLAC"}, "", "48000 8"},
    // AAC takes sixteen channels, and no count from nine to fifteen.
    {"7.1.4 in AAC", S::Twelve, "AAC [.m4a]", {.codec = "AAC"}, "", "48000 8"},
    // libvorbis takes sixteen channels at the top of the menu alone, and fails to start below it.
    // ffmpeg 7 reads a CAF's 7.1 in an order of its own, which a copy writes into a WAV without a layout: a
    // player takes the sides for the backs.
    {"copied 7.1 of a CAF in WAV",
     S::Caf,
     "WAV [.wav]",
     {.codec = "PassThru"},
     "WAV files cannot keep the order of the source's 8 channels in a copy.",
     "48000 8",
     ""},
    {"copied 7.1 of a CAF in MOV", S::Caf, "MOV Container [.mov]", {.codec = "PassThru"}, "", "48000 8"},
    {"sixteen channels in Vorbis", S::Sixteen, "OGG [.ogg]", {.codec = "OGG", .bitrate = "512kbit/s"}, "", "48000 16"},
    // Vorbis cuts the fourth of six channels as an LFE: six without names are kept apart in seven, which the
    // bitrate of the preset's own rate cannot hold.
    {"six channels without names in Vorbis at the preset's rate",
     S::SixUnnamed,
     "OGG [.ogg]",
     {.codec = "OGG", .bitrate = "192kbit/s", .channels = Stored::Original, .sampelrate = "48000Hz"},
     "The source's 6 channels are written as 7, and OGG takes 256, 320, 384, 448 or 512 kbit/s at 48 kHz in 7 "
     "channels only.",
     ""},
    {"sixteen channels in thin Vorbis",
     S::Sixteen,
     "OGG [.ogg]",
     {.codec = "OGG", .bitrate = "448kbit/s"},
     "OGG takes 512 kbit/s at 48 kHz in 16 channels only.",
     ""},
};

void PrintTo(const HalfWaySound& sound, std::ostream* out)
{
    *out << sound.name;
}

/// Each case is a test of its own, so that they run side by side.
class SoundThatWouldFailHalfWay : public testing::TestWithParam<HalfWaySound> {};

TEST_P(SoundThatWouldFailHalfWay, ConvertsOrIsRefusedBeforeTheRun)
{
    const HalfWaySound& sound = GetParam();
    const char* refusal =
        sound.refusalBefore7 != nullptr && testFFmpegMajorVersion() < 7 ? sound.refusalBefore7 : sound.refusal;
    const JobPtr job = makeJob(halfWaySource(sound.source), sound.preset);
    job->EncodeAudioStreamsObjects = {sound.audio};
    const Conversion conversion = convert(*job);
    if (!isDoneAsTabled(conversion, refusal))
        return;
    const ProbedFields written = conversion.probed().audio.at(0);
    EXPECT_EQ(written["sample_rate"] + ' ' + written["channels"], sound.written);
}

INSTANTIATE_TEST_SUITE_P(AudioOptions, SoundThatWouldFailHalfWay, testing::ValuesIn(halfWaySounds),
                         [](const testing::TestParamInfo<HalfWaySound>& info) { return testNameOf(info.param.name); });

TEST(AudioOptions, TheStatusTellsWhatTheAudioFiltersMakeOfTheSound)
{
    // Earwax gives 44.1 kHz stereo, whatever it is given.
    const JobPtr job =
        makeJob(makeClip("surround.mkv", {.seconds = 0.3, .sounds = {"anullsrc=r=48000:cl=7.1"}}), "AC3 [.ac3]");
    job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
    job->EncodeAudioStreamsObjects.at(0).sampelrate = Stored::Original;
    job->EncodeFilterObjects.push_back(newFilter(FilterKind::Earwax));
    EXPECT_THAT(planOf(*job).StatusAudioText, Holds("44100 HZ  STEREO"));
    EXPECT_EQ(formatOf(ffprobe(converted(*job)).audio.at(0)), "ac3 44100 2");
}

TEST(AudioOptions, Smpte302mTakesTheFramesOfARealSource)
{
    // FLAC decodes 4608 samples to a frame, more than one packet of SMPTE 302M holds in eight channels.
    const QString source = makeClip("surround.mkv", {.seconds = 1,
                                                     .sounds = {"sine=r=48000,aformat=channel_layouts=7.1"},
                                                     .options = {"-c:a", "flac", "-sample_fmt", "s32"}});
    const struct {
        const char* codec;
        const char* channels;
        const char* written;
    } cases[] = {{"SMPTE 302M", "7.1", "s302m 8"}, {"PCM_S24LE", "5.1", "s302m 6"}, {"PCM_S16LE", "7.1", "s302m 8"}};
    for (const auto& [codec, channels, written] : cases) {
        const JobPtr job = makeJob(source, "MPEG TS Container [.ts]");
        job->EncodeAudioStreamsObjects.at(0).codec = codec;
        job->EncodeAudioStreamsObjects.at(0).channels = channels;
        SCOPED_TRACE(codec);
        const ProbedFile output = ffprobe(converted(*job));
        const ProbedFields& audio = output.audio.at(0);
        EXPECT_EQ(audio["codec_name"] + ' ' + audio["channels"], written);
        EXPECT_NEAR(audio["duration"].toDouble(), 1, 0.05);
    }
}

// A mark in the first 30 ms, which a frame of WMA outlasts, and the sound setting in again at 0.5 s: at the rate of a
// studio and at a camera's 32 kHz, which the output's rate differs from either way, and beginning after the picture, as
// a camera's sound may. Each is a test of its own, so that they run side by side.
QString markedSound(int rate, double start)
{
    return makeClip(QString("marked%1-%2.mov").arg(rate).arg(start),
                    {.seconds = 1,
                     .sounds = {QString("sine=frequency=3000:sample_rate=%1,volume=enable='between(t,0.03,0.5)':"
                                        "volume=0")
                                    .arg(rate)},
                     .soundStart = start});
}

struct WmaSound {
    const char* preset;
    const char* codec;
    int sourceRate;
    const char* rate;
    double soundStart;
};

const WmaSound wmaSounds[] = {
    {"WMA2 [.wma]", "WMAV2", 48000, "48000Hz", 0},   {"WMV2 [.wmv]", "WMAV2", 48000, "22050Hz", 0},
    {"WMV2 [.wmv]", "WMAV1", 48000, "44100Hz", 0},   {"WMV2 [.wmv]", "WMAV2", 32000, "48000Hz", 0},
    {"WMV2 [.wmv]", "WMAV2", 48000, "48000Hz", 0.3}, {"WMA2 [.wma]", "WMAV2", 48000, "48000Hz", 0.3}};

class WmaSoundConversion : public testing::TestWithParam<WmaSound> {};

TEST_P(WmaSoundConversion, KeepsTheFirstFrameOfTheSoundInStepWithThePicture)
{
    const auto& [preset, codec, sourceRate, rate, soundStart] = GetParam();
    const QString source = markedSound(sourceRate, soundStart);
    const JobPtr job = makeJob(source, preset);
    job->EncodeAudioStreamsObjects.at(0).codec = codec;
    job->EncodeAudioStreamsObjects.at(0).sampelrate = rate;
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    const auto named = [&] {
        return QString("%1 %2 %3 from %4, %5 s late").arg(preset, codec, rate).arg(sourceRate).arg(soundStart);
    };
    // Where the sound begins with the file, what decodes first is the mark.
    if (soundStart == 0) {
        EXPECT_GT(peakVolume(result.output, "asetpts=PTS-STARTPTS,atrim=end=0.1"), -30) << named();
    }
    if (const ProbedFile probed = result.probed(); !probed.video.empty()) {
        // The sound is first heard where the source's is beside the picture: no part of its first frame is lost.
        // Both are timed as a player plays the file, from its start, which lies below 0 where the frame ahead is
        // kept in ASF's preroll.
        const auto pictureStartOf = [](const ProbedFile& file) {
            return leadingNumber(file.video.at(0)["start_time"]) - leadingNumber(file.format["start_time"]);
        };
        const double late = firstHeard(source) - pictureStartOf(ffprobe(source));
        const double pictureStart = pictureStartOf(probed);
        EXPECT_NEAR(firstHeard(result.output) - pictureStart, late, 0.005) << named();
        const std::vector<double> onsets = soundOnsets(result.output);
        ASSERT_FALSE(onsets.empty());
        EXPECT_NEAR(onsets.back() - pictureStart, 0.5 + soundStart, 0.012) << named();
    } else {
        // Without a picture, the sound is the file: no silence goes ahead of it, and it sets in again 0.5 s
        // after it is first heard, within the frame of AAC that the source's decoder gives ahead.
        const std::vector<double> onsets = soundOnsets(result.output);
        ASSERT_FALSE(onsets.empty());
        EXPECT_NEAR(onsets.back() - firstHeard(result.output), 0.5, 0.03) << named();
    }
}

INSTANTIATE_TEST_SUITE_P(AudioOptions, WmaSoundConversion, testing::ValuesIn(wmaSounds), [](const auto& info) {
    const WmaSound& sound = info.param;
    return (QString(sound.preset).section(' ', 0, 0) + sound.codec + QString::number(sound.sourceRate) + "To"
            + QString(sound.rate).remove("Hz") + (sound.soundStart > 0 ? "Late" : ""))
        .toStdString();
});

TEST(AudioOptions, WmaSoundGoesOnWholeAcrossAJoinAndAChangeOfRate)
{
    // Two takes joined end to end, whose sound runs a frame of AAC past the picture: where the second one begins, its
    // sound overlaps the first one's end, and all of it plays after that, the whole sound of both takes. The join lies
    // past the seconds that the probe reads, where the run alone meets it.
    const QString take =
        makeClip("take.ts", {.seconds = 2.5, .size = "160x120", .options = {"-c:v", "libx264", "-c:a", "aac"}});
    const QString takes = makeFile("takes.ts", contentOf(take) + contentOf(take));
    const Conversion joined = convert(*makeJob(takes, "WMV2 [.wmv]"));
    ASSERT_TRUE(joined.succeeded) << joined.log;
    EXPECT_NEAR(readBack(joined.output).ofKind("audio").at(0)->seconds,
                2 * readBack(take).ofKind("audio").at(0)->seconds, 0.01)
        << joined.log;

    // A sound that changes its rate on the way, as a chain of Oggs does, has its filters made anew there, and goes on
    // without a gap.
    const QByteArray stereo = contentOf(makeClip(
        "stereo48k.ogg", {.seconds = 0.5, .picture = "", .sounds = {"sine=r=48000"}, .options = {"-ac", "2"}}));
    const QByteArray mono =
        contentOf(makeClip("mono44k.ogg", {.seconds = 0.5, .picture = "", .sounds = {"sine=r=44100"}}));
    const Conversion chained = convert(*makeJob(makeFile("rates.ogg", stereo + mono), "WMA2 [.wma]"));
    ASSERT_TRUE(chained.succeeded) << chained.log;
    const ProgramOutput silences =
        runAndWait(testFFmpeg(), {"-i", chained.output, "-af", "silencedetect=n=-50dB:d=0.02", "-f", "null", "-"});
    EXPECT_FALSE(silences.messages.contains("silence_start")) << silences.messages;
}

TEST(AudioOptions, AChosenValueThatTheOutputCannotHoldIsRefusedBeforeTheRun)
{
    // The first line is the reason for which the menu greys the row out.
    const struct {
        const char* preset;
        AudioObject audio;
        const char* text;
    } cases[] = {
        {"MXF Container [.mxf]", {.codec = "PCM_S16LE", .sampelrate = "44100Hz"}, "MXF holds 48 kHz only."},
        {"MP3 [.mp3]", {.codec = "MP3", .channels = "5.1"}, "MP3 takes mono or stereo only."},
        {"OGG [.ogg]",
         {.codec = "OGG", .bitrate = "192kbit/s", .channels = "Stereo", .sampelrate = "22050Hz"},
         "OGG takes 64, 96, 128 or 160 kbit/s at 22.05 kHz in stereo only."},
        // At half the rates MP2 has bitrates of its own, up to 160 kbit/s.
        {"MPEG Container [.mpg]",
         {.codec = "MP2", .bitrate = "192kbit/s", .sampelrate = "22050Hz"},
         "MP2 takes 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144 or 160 kbit/s at 22.05 kHz only."},
        {"FLV Container [.flv]", {.codec = "MP3"}, "FLV files hold one audio stream."},
        {"AC3 [.ac3]",
         {.codec = "AC3", .bitrate = "64kbit/s", .channels = "5.1"},
         "AC3 takes at least 96 kbit/s in 5.1."},
        // ffmpeg's AVI reader timed such a sound at twice its length.
        {"AVI Container [.avi]",
         {.codec = "MP3", .bitrate = "160kbit/s", .sampelrate = "16000Hz"},
         "MP3 in AVI takes at most 128 kbit/s at 16 kHz."},
    };
    for (const auto& [preset, audio, text] : cases) {
        const JobPtr job = makeJob(makeClip("a.mkv", {.seconds = 0.3}), preset);
        job->EncodeAudioStreamsObjects = {audio};
        // The second record of the same stream, which FLV has no room for.
        if (QString(preset).startsWith("FLV"))
            job->EncodeAudioStreamsObjects.push_back(audio);
        const RunPlan plan = planOf(*job);
        ASSERT_TRUE(plan.refusal) << preset;
        EXPECT_EQ(plan.refusal->text, text) << preset;
    }
}

TEST(AudioOptions, SoundKeepsItsChannelsRateAndLengthWhereTheOutputHoldsThem)
{
    const struct {
        const char* preset;
        const char* codec;
        Clip source;
        const char* written;
    } cases[] = {
        // ALAC keeps 7.1 as nothing of its own: its eight channels are 7.1(wide).
        {"ALAC [.m4a]", "ALAC", {.sounds = {"anullsrc=cl=7.1:r=48000"}}, "alac 48000 6"},
        // A rate that ffmpeg lists for DTS though it was not among those measured.
        {"Matroska Container [.mkv]", "DTS", {.sounds = {"sine=r=12000"}}, "dts 12000 1"},
        {"MPEG TS Container [.ts]", "DTS", {.sounds = {"sine=r=16000"}}, "dts 16000 1"},
        // A DV file's sound is written anew and fills the picture, though the source's ends early.
        {"DV PAL [.dv]",
         "PassThru",
         {.seconds = 2,
          .sounds = {"sine=r=48000"},
          .options = {"-c:a", "pcm_s16le", "-ac", "2"},
          .soundEndsEarly = 0.5},
         "pcm_s16le 48000 2"},
    };
    for (const auto& [preset, codec, source, written] : cases) {
        const JobPtr job = makeJob(makeClip(QString("%1.mov").arg(written).replace(' ', '_'), source), preset);
        job->EncodeAudioStreamsObjects = {
            {.codec = codec, .channels = Stored::Original, .sampelrate = Stored::Original}};
        const ProbedFile output = ffprobe(converted(*job));
        ASSERT_FALSE(output.audio.empty()) << preset;
        EXPECT_EQ(formatOf(output.audio[0]), written) << preset;
        if (const QString seconds = output.audio[0]["duration"]; !seconds.isEmpty()) { // Matroska tells none
            EXPECT_NEAR(seconds.toDouble(), output.seconds, 0.05) << preset;
        }
    }
}

TEST(AudioOptions, EncodersGetTheLayoutsAndRatesThatTheyTake)
{
    // The DTS encoder refuses the lower rows of the bitrate menu.
    const JobPtr dts = makeJob(makeClip("a.mov", {.seconds = 0.3}), "MOV Container [.mov]");
    dts->EncodeAudioStreamsObjects = {{.codec = "DTS", .bitrate = "128kbit/s"}};
    EXPECT_EQ(ffprobe(converted(*dts)).codecs(), "h264 dts");

    const JobPtr vorbis =
        makeJob(makeClip("mono.mov", {.seconds = 0.3, .options = {"-ac", "1"}}), "Matroska Container [.mkv]");
    vorbis->EncodeAudioStreamsObjects = {{.codec = "VORBIS"}};
    vorbis->EncodeAdvancedObject.EncodeOption_AudioVorbisEncoder = 1; // ffmpeg's own, which writes stereo alone
    EXPECT_EQ(formatOf(ffprobe(converted(*vorbis)).audio.at(0)), "vorbis 48000 2");

    // GXF holds 16-bit mono tracks at 48 kHz alone, in packets of 0.68 s that the clip fills.
    const JobPtr gxf = makeJob(
        makeClip("stereo.mov", {.seconds = 0.64, .sounds = {"sine=sample_rate=44100"}, .options = {"-ac", "2"}}),
        "GXF Container [.gxf]");
    EXPECT_EQ(formatOf(ffprobe(converted(*gxf)).audio.at(0)), "pcm_s16le 48000 1");
}

TEST(AudioOptions, TheStatusNamesTheSoundThatIsWritten)
{
    const struct {
        const char* preset;
        const char* source;  ///< A Matroska source tells no bitrate of its sound
        const char* bitrate; ///< Empty for the preset's
        const char* target;
        const char* status;
        const char* written; ///< Codec and bitrate, read back
    } cases[] = {
        {"MPEG Container [.mpg]", "a.mov", "", "PAL-DVD", "Audio : AC3  448kbs  48000 HZ", "ac3 448000"},
        {"MPEG Container [.mpg]", "a.mov", "", "PAL-VCD", "Audio : MP2  224kbs  44100 HZ  Stereo", "mp2 224000"},
        {"GXF Container [.gxf]", "a.mov", "", "", "Audio : PCM_S16LE  48000 HZ  MONO", "pcm_s16le 768000"},
        {"H264 Main Profile [.mp4]", "a.mkv", "Original", "", "Audio : AAC  48000 HZ  MONO", "aac"},
    };
    for (const auto& [preset, source, bitrate, target, status, written] : cases) {
        // GXF writes its sound in packets of 0.68 s, which a shorter clip would not fill.
        const double seconds = QString(preset).startsWith("GXF") ? 0.64 : 0.3;
        const JobPtr job = makeJob(makeClip(source, {.seconds = seconds}), preset);
        if (*bitrate)
            job->EncodeAudioStreamsObjects[0].bitrate = bitrate;
        job->EncodeGeneralObject.EncodeOption_TargetType = target;
        EXPECT_EQ(planOf(*job).StatusAudioText, status) << preset << ' ' << target;

        const ProbedFile output = ffprobe(converted(*job));
        ASSERT_FALSE(output.audio.empty()) << preset << ' ' << target;
        const ProbedFields& audio = output.audio[0];
        const QString bitrate = QString(written).contains(' ') ? ' ' + audio["bit_rate"] : QString();
        EXPECT_EQ(audio["codec_name"] + bitrate, written) << preset << ' ' << target;
    }
}

TEST(AudioOptions, AVobKeepsItsCodecsAndBitratesAgainstItsTarget)
{
    const JobPtr job = makeJob(makeClip("a.mov", {.seconds = 0.3}), "VOB Container [.vob]");
    job->EncodeVideoStreamsObjects->codec = "MPEG1VIDEO";
    job->EncodeAudioStreamsObjects = {{.codec = "AC3", .bitrate = "128kbit/s"}};

    const ProbedFile output = ffprobe(converted(*job));
    ASSERT_EQ(output.codecs(), "mpeg1video ac3");
    EXPECT_EQ(output.audio[0]["bit_rate"], "128000");
}

TEST(AudioOptions, NoAacProfileSpoilsTheStream)
{
    const JobPtr job = makeJob(makeClip("a.wav", {.picture = ""}), "AAC [.m4a]");
    job->EncodeAdvancedObject.EncodeOption_AudioAACImprovedEH = true;
    for (int& row = job->EncodeAdvancedObject.EncodeOption_AudioAACProfile; row <= 7; ++row) {
        job->EncodeAdvancedObject.EncodeOption_AudioAACEncoder = row % 4;
        EXPECT_TRUE(decodesCleanly(converted(*job))) << row;
    }
}

TEST(AudioFilters, NormalisationWorksTogetherWithSyncAndAFade)
{
    Clip clip = twoSounds;
    clip.seconds = 2;
    const JobPtr job = makeJob(makeClip("a.mkv", clip), "WAV [.wav]");
    job->EncodeAudioStreamsObjects.front().streamID = 1;
    job->EncodeAudioNormalisation = true;
    job->EncodeAudioSyncType = 3;
    job->EncodeFilterObjects = {newFilter(FilterKind::AudioFade)};
    job->EncodeFilterObjects.front().AudioFadeIn = 0.25;

    const QString output = converted(*job);
    EXPECT_NEAR(peakVolume(output, "atrim=0.3:0.5"), 0, 1.5);
    EXPECT_LT(peakVolume(output, "atrim=0:0.02"), -15);
}

TEST(AudioOptions, ACopyOfASoundSilentBetweenItsPacketsIsRefusedWhereTheContainerWouldCloseThatUp)
{
    // A phone's clip looped by a copy, whose sound ends before its picture at each join.
    const QString once = makeClip("once.mp4", {.seconds = 0.6, .soundEndsEarly = 0.2});
    const QString looped = scratchPath("looped.mp4");
    runFFmpeg({"-y", "-stream_loop", "2", "-i", once, "-c", "copy", looped});
    const struct {
        QString source;
        const char* preset;
        const char* sound;
        bool refused;
    } cases[] = {
        {looped, "AVI Container [.avi]", Stored::PassThru, true},
        // These keep the packets' times; a sound made anew keeps its silence.
        {looped, "Matroska Container [.mkv]", Stored::PassThru, false},
        {looped, "MP4 Container [.mp4]", Stored::PassThru, false},
        {looped, "AVI Container [.avi]", "MP3", false},
        {once, "AVI Container [.avi]", Stored::PassThru, false},
    };
    for (const auto& [source, preset, sound, refused] : cases) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        job->EncodeAudioStreamsObjects.at(0).codec = sound;
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal.has_value(), refused) << preset << " " << sound << " " << source;
        if (refused && plan.refusal) {
            EXPECT_TRUE(plan.refusal->text.startsWith("AVI files play their sound's packets one after another, and the "
                                                      "source's sound is silent for 0."))
                << plan.refusal->text;
        }
    }
}

TEST(AudioOptions, ACopyOfMp3IntoAnMp3FilePlaysAllOfItsSource)
{
    // Matroska tells of the padding at the end of ffmpeg's MP3, not of its encoder's delay, and of that ffmpeg's MP3
    // muxer makes a header which has a player skip 85 ms at the start.
    const auto lame = [](const QString& name, const QString& picture = {}) {
        return makeClip(name, {.seconds = 1, .picture = picture, .options = {"-c:a", "libmp3lame"}});
    };
    const QString matroska = lame("lame.mka");
    const auto copying = [](const QString& source, const char* preset) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
        return job;
    };
    // Where the first channel is first heard, and how long it plays, in samples: a copy plays the source's own.
    struct Heard {
        double from = 0;
        double samples = 0;
    };
    const auto heard = [](const QString& path) {
        const DecodedSound sound = decodedSound(path);
        const std::vector<float> samples = sound.channels.empty() ? std::vector<float>() : sound.channels.front();
        const auto first = std::ranges::find_if(samples, [](float sample) { return std::abs(sample) > 0.01F; });
        return Heard{static_cast<double>(first - samples.begin()), static_cast<double>(samples.size())};
    };
    constexpr double frame = 1152;
    constexpr double onset = 48;
    for (const QString& source : {matroska, lame("lame.mp4"), lame("lame.mp3")}) {
        const Heard copy = heard(converted(*copying(source, "MP3 [.mp3]")));
        EXPECT_NEAR(copy.from, heard(source).from, onset) << source;
        EXPECT_NEAR(copy.samples, heard(source).samples, frame) << source;
    }
    // A copy saved in a file of its own, beside the picture's file.
    const QString film = lame("lame.mkv", "testsrc2");
    const JobPtr beside = copying(film, "Matroska Container [.mkv]");
    beside->EncodeAudioStreamsObjects.at(0).EncodeAudioSaveSeperate = true;
    const Conversion separate = convert(*beside);
    ASSERT_TRUE(separate.succeeded) << separate.log;
    ASSERT_EQ(separate.plan.extraOutputs.size(), 1);
    EXPECT_TRUE(separate.plan.extraOutputs.front().endsWith(".mp3")) << separate.plan.extraOutputs.front();
    EXPECT_NEAR(heard(separate.plan.extraOutputs.front()).from, heard(film).from, onset);
    EXPECT_NEAR(heard(separate.plan.extraOutputs.front()).samples, heard(film).samples, frame);
    // A join of two such files by copying.
    std::vector<JobPtr> batch{copying(matroska, "MP3 [.mp3]"), copying(matroska, "MP3 [.mp3]")};
    batch.front()->outputFile = scratchPath("out/joined.mp3");
    const Conversion joined = runPlan(planOf(batch, ConcatMergeRequest{}));
    ASSERT_TRUE(joined.succeeded) << joined.log;
    EXPECT_NEAR(heard(joined.output).from, heard(matroska).from, onset);
    EXPECT_NEAR(heard(joined.output).samples, 2 * heard(matroska).samples, frame);
}

TEST(AudioOptions, ACopyOfFlacBesideACopiedPictureDecodedAheadIsRefusedInAvi)
{
    // AVI times FLAC by its samples, and begins it at the file's start: beside B-frames, whose lead moves the rest of
    // the sound on, the first frame played early with a gap after it, 2.08 s of 2.
    const auto clip = [](const char* name, QStringList picture) {
        return makeClip(name, {.seconds = 2,
                               .size = "320x240",
                               .options = picture << "-c:a"
                                                  << "flac"});
    };
    const QString ahead = clip("ahead.mkv", {"-c:v", "libx264"});
    const QString inOrder = clip("in-order.mkv", {"-c:v", "libx264", "-bf", "0"});
    const bool writesFlacInAvi = testFFmpegMajorVersion() >= 7;
    const struct {
        QString source;
        const char* picture;
        const char* preset;
        bool refused;
    } cases[] = {
        {ahead, Stored::PassThru, "AVI Container [.avi]", true},
        {inOrder, Stored::PassThru, "AVI Container [.avi]", !writesFlacInAvi},
        // The picture made anew is written without B-frames in AVI; Matroska keeps every packet's time.
        {ahead, "H264", "AVI Container [.avi]", !writesFlacInAvi},
        {ahead, Stored::PassThru, "Matroska Container [.mkv]", false},
    };
    for (const auto& [source, picture, preset, refused] : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(source, picture, preset).toStdString());
        const JobPtr job = makeJob(source, preset);
        EXPECT_EQ(job->PictureDecodesAhead, source == ahead);
        job->EncodeVideoStreamsObjects->codec = picture;
        job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
        const RunPlan plan = planOf(*job);
        ASSERT_EQ(plan.refusal.has_value(), refused) << (plan.refusal ? plan.refusal->text : QString());
        if (refused && writesFlacInAvi) {
            EXPECT_THAT(plan.refusal->text, Holds("first frame of a copy of the source's FLAC audio"));
        }
        if (refused)
            continue;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_NEAR(readBack(result.output).ofKind("audio").at(0)->seconds, 2, 0.03);
    }
}

TEST(AudioFilters, AFadeOutEndsWithTheSlowedSound)
{
    const JobPtr job = makeJob(makeClip("a.wav", {.seconds = 1, .picture = ""}), "WAV [.wav]");
    job->EncodeFilterObjects = {newFilter(FilterKind::AudioTempo), newFilter(FilterKind::AudioFade)};
    job->EncodeFilterObjects[0].Atempo = 25;
    job->EncodeFilterObjects[1].AudioFadeIn = 0;
    job->EncodeFilterObjects[1].AudioFadeOut = 1;
    job->EncodeTrimmingStop = job->EncodeTrimmingLength = "00:00:01"; // Left from trimming that was removed

    const Conversion result = convert(*job);
    EXPECT_EQ(result.plan.StatusFilterText, "Atempo,Audio Fade Out");
    EXPECT_NEAR(result.probed().seconds, 4, 0.2);
    EXPECT_GT(peakVolume(result.output, "atrim=2.5:3"), -20);
    EXPECT_LT(peakVolume(result.output, "atrim=3.8"), -30);
}

TEST(AudioFilters, PassOverACopiedStream)
{
    const JobPtr job = makeJob(makeClip("a.mov", twoSounds));
    job->EncodeAudioStreamsObjects = {{.codec = "PassThru"}, {.streamID = 1, .codec = "AC3"}};
    job->EncodeFilterObjects = {newFilter(FilterKind::Earwax), newFilter(FilterKind::Binaural)};
    job->EncodeAudioSyncType = 1;

    EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264 aac ac3");
}

TEST(ChannelOutputs, EachFileHoldsTheChannelThatItsNameSays)
{
    // Told apart by their levels, 6 dB from one to the next.
    const QString channels = "aevalsrc=c=5.1(side):exprs="
                             "sin(400*t)/2|sin(400*t)/4|sin(400*t)/8|sin(400*t)/16|sin(400*t)/32|sin(400*t)/64";
    const JobPtr job = makeJob(makeClip("a.ac3", {.picture = "", .sounds = {channels}}));
    job->EncodeAudioSplitChannels = true;

    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    double level = 0;
    for (const QString name : {"L", "R", "C", "LFE", "Ls", "Rs"})
        EXPECT_NEAR(peakVolume(scratchPath("out/_" + name + ".wav")), level -= 6, 2) << name;
    EXPECT_EQ(planOf(*job).outputFile, scratchPath("out/_L_0.wav"));
}

TEST(ChannelOutputs, SurroundInALayoutOfItsOwnOrderIsSplitToo)
{
    const JobPtr job = makeJob(makeClip("surround.mov", ownOrderSurround(0.3)));
    job->EncodeAudioSplitChannels = true;
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    for (const QString name : {"L", "R", "C", "LFE", "Ls", "Rs", "SBLs", "RBLs"})
        EXPECT_EQ(ffprobe(scratchPath("out/_" + name + ".wav")).codecs(), "pcm_s16le") << name;
}

TEST(ChannelOutputs, AreTrimmedLikeTheMovieAndNeedAKnownLayout)
{
    const JobPtr job = makeJob(makeClip("a.mov", {.seconds = 2}));
    job->EncodeAudioSplitChannels = true;
    job->EncodeTrimming = true;
    job->EncodeTrimmingStop = "00:00:01";

    EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264");
    EXPECT_NEAR(ffprobe(scratchPath("out/_mono.wav")).seconds, 1, 0.05);

    job->AudioStreams.replace("mono", "quad");
    EXPECT_TRUE(planOf(*job).refusal);
    job->EncodeAudioStreamsObjects.clear();
    EXPECT_TRUE(planOf(*job).refusal);
}

} // namespace
} // namespace tovicut
