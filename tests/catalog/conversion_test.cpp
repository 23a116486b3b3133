/*
 * Converts short clips with the codecs that the catalog's menus offer and compares the outputs
 * with what ffprobe reports. jobIn() starts from a preset, choose...() calls vary the job, and
 * expectItsCodecs() runs convert() and expects either a refusal or an output with the right
 * codecs. isRefused() and probedName() hold the expectations, so a new menu row with an unusual
 * name or no support needs an entry there. Long lists are spread over parameterised tests, which
 * step through them with a fixed stride. Later tests cover changes of codec, targets, imperfect
 * recordings and the default preset.
 */
#include "catalog/choices.h"
#include "catalog/menus.h"

#include "presets/built_in_presets.h"
#include "presets/preset_file.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tovicut {
namespace {

QString makeStereoClip()
{
    return makeClip("clip.mkv", {.seconds = 0.2, .options = {"-ac", "2"}});
}

/// A job with the first built-in preset of a video container.
batchObject jobIn(const QString& container, const QString& source)
{
    // The projection compares each preset's container, and the first match wins. The container
    // must have a built-in preset, because the iterator is dereferenced without a test for the
    // end. The caller gets its own copy of the job to change.
    const auto preset = std::ranges::find(builtInPresets(), container,
                                          [](const BuiltInPreset& each) { return each.settings.EncodeContainer; });
    return *makeJob(source, preset->name);
}

/// What ffprobe calls the codec of a menu's row.
QString probedName(const QString& container, const QString& codec)
{
    // Lists rows whose ffprobe name is not simply their lower-case form. PRORES, for instance,
    // needs no entry.
    static const QHash<QString, QString> names = {
        {"H265", "hevc"},
        {"XVID", "mpeg4"},
        {"DX50", "mpeg4"},
        {"MSMPEG4", "msmpeg4v3"},
        {"QUICKTIME RLE", "qtrle"},
        {"SORENSON", "flv1"},
        {"SCREEN VIDEO", "flashsv"},
        {"SCREEN VIDEO 2", "flashsv2"},
        {"AVS", "cavs"},
        {"OGG", "vorbis"},
        {"SMPTE 302M", "s302m"},
    };
    // The MPEG containers have forms of PCM of their own.
    static const QHash<QString, QString> pcmNames = {
        {"MPEG", "pcm_dvd"}, {"MPEG PS", "pcm_dvd"}, {"VOB", "pcm_dvd"}, {"MPEG TS", "s302m"}, {"AVCHD", "pcm_bluray"},
    };
    // This comes before the general table: PCM_S16LE becomes pcm_dvd in VOB, but falls through to
    // its lower-case name pcm_s16le in MOV.
    if (codec.startsWith("PCM") && pcmNames.contains(container))
        return pcmNames[container];
    if (container == "MP4" && codec == "MP2")
        return "mp3"; // MP4 has one tag for all layers of MPEG audio
    return names.value(codec, codec.toLower());
}

QString expectedCodecs(const JobSettings& job)
{
    // The video codec comes first and then the first audio stream's, in the form of
    // ProbedFile::codecs(), for example "hevc aac". Further audio streams are not counted.
    QStringList names;
    if (job.EncodeVideoStreamsObjects)
        names << probedName(job.EncodeContainer, job.EncodeVideoStreamsObjects->codec);
    if (!job.EncodeAudioStreamsObjects.empty())
        names << probedName(job.EncodeContainer, job.EncodeAudioStreamsObjects[0].codec);
    return names.join(' ');
}

/// The rows that neither version of ffmpeg writes whole, which are refused before the run. Debian's builds have no
/// libxavs, 7.1 has no AYUV encoder, and 5.1 writes no PCM in MP4.
bool isRefused(const JobSettings& job)
{
    static const QStringList pairs = {
        "OGG DIRAC", "AVS AVS", "MPEG PS AAC",      "MPEG PS EAC3",  "MPEG PS SMPTE 302M",
        "MXF AC3",   "FLV AC3", "FLV EAC3",         "FLV PCM_S24LE", "FLV DTS",
        "AVI EAC3",  "AVI DTS", "RealMedia RA_144",
    };
    // Generic, so that it takes a video or an audio stream, as both have a codec. The key is the
    // container, a space and the menu's row, as in "MPEG PS AAC".
    const auto isListed = [&](const auto& stream) { return pairs.contains(job.EncodeContainer + " " + stream.codec); };
    const bool lacksAyuv = testFFmpegMajorVersion() >= 7 && expectedCodecs(job).startsWith("ayuv");
    const bool lacksMp4Pcm = testFFmpegMajorVersion() < 7 && job.EncodeContainer == "MP4"
                             && std::ranges::any_of(job.EncodeAudioStreamsObjects, [](const AudioObject& audio) {
                                    return audio.codec == "PCM_S16LE";
                                });
    return lacksAyuv || lacksMp4Pcm || (job.EncodeVideoStreamsObjects && isListed(*job.EncodeVideoStreamsObjects))
           || std::ranges::any_of(job.EncodeAudioStreamsObjects, isListed);
}

/// `seconds` is the length that the output must have, when it is not 0.
void expectItsCodecs(const batchObject& job, double seconds = 0)
{
    SCOPED_TRACE(job.EncodePresetName + " as " + expectedCodecs(job));
    const Conversion result = convert(job);
    if (isRefused(job)) {
        EXPECT_TRUE(result.plan.refusal.has_value()) << result.log;
        return;
    }
    // ASSERT_TRUE leaves only this function, so a caller's loop goes on to its next job after a
    // failure.
    ASSERT_TRUE(result.succeeded) << result.log;

    const ProbedFile output = result.probed();
    EXPECT_EQ(output.codecs(), expectedCodecs(job)) << result.log;
    if (seconds > 0) {
        EXPECT_NEAR(output.seconds, seconds, 0.1) << result.log;
    }
    // ffmpeg's GXF reader can report the end of an intact file as an error.
    const bool isGxf = job.EncodeContainer == "GXF";
    EXPECT_TRUE(isGxf ? !frameAt(result.output, 0).isNull() : decodesCleanly(result.output)) << result.log;
    QFile::remove(result.output);
}

/// A job for each video codec of a container, and one for each further audio codec that they offer.
std::vector<batchObject> jobsForEveryCodec(const batchObject& start)
{
    std::vector<batchObject> jobs;
    QStringList audioCodecs;
    // The first row of the menu is skipped. Each remaining video codec starts from a fresh copy of
    // the start job, so nothing carries over from one codec to the next.
    for (const QString& videoCodec : menusFor(start).videoCodecs.mid(1)) {
        batchObject job = start;
        chooseVideoCodec(job, videoCodec);
        jobs.push_back(job);
        // A refused video codec would hide how its audio codecs fare, so these are left for a
        // later video codec that converts.
        if (job.EncodeAudioStreamsObjects.empty() || isRefused(job))
            continue;

        // A reference into the job: assigning to it below changes the job that push_back() then
        // copies. The codec already there counts as covered by the job just stored.
        QString& audioCodec = job.EncodeAudioStreamsObjects[0].codec;
        audioCodecs << audioCodec;
        for (const QString& offered : menusFor(job).audioCodecs.mid(1)) {
            if (!audioCodecs.contains(offered)) {
                audioCodecs << offered;
                audioCodec = offered;
                jobs.push_back(job);
            }
        }
    }
    return jobs;
}

/// The jobs of a container with many codecs are spread over several tests.
struct Share {
    QString container;
    int index = 0;
    int count = 1;
};

std::vector<Share> containerShares()
{
    std::vector<Share> shares;
    for (const QString& container : videoContainerNames()) {
        // This is integer division: 7 codecs make 1 test, 8 make 2, and 20 make 20 / 8 + 1 = 3.
        const int count = static_cast<int>(SelectContainer(container).videoCodecs.size() / 8) + 1;
        for (int index = 0; index < count; ++index)
            shares.push_back({container, index, count});
    }
    return shares;
}

std::string nameOf(const testing::TestParamInfo<Share>& test)
{
    // GoogleTest accepts only letters, digits and underscores here, so "MPEG TS" with index 1
    // becomes "MPEGTS_1". remove() alters its string, hence the copy.
    return QString(test.param.container).remove(' ').toStdString() + "_" + std::to_string(test.param.index);
}

using ContainerConversion = testing::TestWithParam<Share>;

TEST_P(ContainerConversion, WritesEveryVideoCodecAndEveryAudioCodec)
{
    const Share& share = GetParam();
    // GXF writes its sound in packets of 0.68 s, which a shorter clip would not fill.
    const QString source = QString(share.container) == "GXF"
                               ? makeClip("packet.mkv", {.seconds = 0.64, .options = {"-ac", "2"}})
                               : makeStereoClip();
    const std::vector<batchObject> jobs = jobsForEveryCodec(jobIn(share.container, source));
    // Every share rebuilds the same list and takes its own part: with 3 shares, index 1 takes jobs
    // 1, 4, 7 and so on. This spreads the audio jobs too, although the number of shares comes from
    // the video codecs alone.
    for (qsizetype i = share.index; i < std::ssize(jobs); i += share.count)
        expectItsCodecs(jobs[i]);
}

INSTANTIATE_TEST_SUITE_P(All, ContainerConversion, testing::ValuesIn(containerShares()), nameOf);

TEST(CatalogConversion, EveryAudioFormatWritesEachOfItsCodecs)
{
    const QString source = makeClip("sound.wav", {.picture = ""});
    for (const BuiltInPreset& preset : builtInPresets()) {
        if (preset.group != PresetGroup::AudioFormats)
            continue;
        const JobPtr job = makeJob(source, preset.name);
        for (const QString& codec : menusFor(*job).audioCodecs.mid(1)) {
            job->EncodeAudioStreamsObjects.at(0).codec = codec;
            expectItsCodecs(*job);
        }
    }
}

// ffmpeg's DNxHD encoder rejects a bitrate that is not defined for the size, frame rate and pixel
// format. No bitrate is chosen here, so each conversion depends on the other choices having
// adjusted it.
TEST(CatalogConversion, DnxhdGetsABitrateThatItsFormatAllows)
{
    batchObject job = jobIn("MXF", makeStereoClip());
    chooseVideoCodec(job, "DNxHD");
    chooseFrameRate(job, "29.97fps NTSC");
    expectItsCodecs(job);

    chooseSize(job, "1280x720 (HD720)");
    chooseFrameRate(job, "50fps");
    expectItsCodecs(job);
}

// One job runs through all three steps, so a ten-bit format left by ProRes or a PAL rate left at
// the NTSC size would show in the probe. The rate 30000/1001 is 29.97 fps.
TEST(CatalogConversion, ProresAndThenDvGetTheirOwnPixelFormats)
{
    batchObject job = jobIn("MOV", makeClip("clip.mkv"));
    chooseVideoCodec(job, "PRORES");
    EXPECT_EQ(ffprobe(converted(job)).video.at(0)["pix_fmt"], "yuv422p10le");

    chooseVideoCodec(job, "DVVIDEO");
    EXPECT_EQ(ffprobe(converted(job)).video.at(0)["pix_fmt"], "yuv420p");

    chooseSize(job, "720x480 (NTSC)");
    const ProbedFile ntsc = ffprobe(converted(job));
    EXPECT_EQ(ntsc.size(), "720x480");
    EXPECT_EQ(ntsc.video.at(0)["pix_fmt"], "yuv411p");
    EXPECT_EQ(ntsc.video.at(0)["r_frame_rate"], "30000/1001");
    EXPECT_EQ(ntsc.audio.at(0)["sample_rate"], "48000");
    EXPECT_EQ(ntsc.audio.at(0)["channels"], "2");
}

TEST(CatalogConversion, WhatOneCodecLeavesBehindDoesNotSpoilTheNext)
{
    const struct {
        QString container, before, after;
    } changes[] = {
        {"AVI", "DX50", "H265"},
        {"MPEG TS", "H264", "MPEG2VIDEO"},
        {"MPEG TS", "MPEG2VIDEO", "H265"},
    };
    const QString source = makeStereoClip();
    for (const auto& [container, before, after] : changes) {
        batchObject job = jobIn(container, source);
        chooseVideoCodec(job, before);
        chooseVideoCodec(job, after);
        expectItsCodecs(job);
    }
}

TEST(CatalogConversion, EveryTargetWritesTheContainerThatItsNameSays)
{
    const JobPtr job = makeJob(makeClip("clip.mov", {.seconds = 0.2}));
    for (const QString target : {"PAL-DVD", "NTSC-DVD", "PAL-VCD", "NTSC-VCD", "PAL-SVCD", "NTSC-SVCD", "PAL-DV",
                                 "NTSC-DV", "PAL-DV50", "NTSC-DV50"}) {
        job->EncodeGeneralObject.EncodeOption_TargetType = target;
        const QString output = converted(*job);
        const ProbedFile probed = ffprobe(output);
        // "-DV" also occurs in "PAL-DVD", so the ending is tested too. Likewise "PAL-SVCD"
        // contains "VCD" and has to be excluded below to get mpeg2video.
        const bool isDv = target.contains("-DV") && !target.endsWith("DVD");
        EXPECT_EQ(QFileInfo(output).suffix() + ' ' + probed.format["format_name"], isDv ? "dv dv" : "mpg mpeg")
            << target;
        EXPECT_EQ(probed.video.at(0)["codec_name"], isDv                                                 ? "dvvideo"
                                                    : target.contains("VCD") && !target.contains("SVCD") ? "mpeg1video"
                                                                                                         : "mpeg2video")
            << target;
        QFile::remove(output);
    }
}

TEST(CatalogConversion, DvKeepsTheWholeOfARecordingWhoseSoundStartsLateOrEndsEarly)
{
    const Clip recordings[] = {
        {.seconds = 0.5, .soundStart = 0.04},
        {.seconds = 0.5, .soundEndsEarly = 0.03},
        {.seconds = 0.5, .soundStart = 0.04, .droppedFrames = true},
    };
    for (const Clip& recording : recordings) {
        const QString source = makeClip("recording.mov", recording);
        std::vector<JobPtr> jobs{makeJob(source, "DV PAL [.dv]"), makeJob(source, "DV NTSC [.dv]")};
        for (const QString target : {"PAL-DV", "NTSC-DV50"}) {
            jobs.push_back(makeJob(source));
            jobs.back()->EncodeGeneralObject.EncodeOption_TargetType = target;
        }
        for (const JobPtr& job : jobs) {
            const ProbedFile output = ffprobe(converted(*job));
            // For PAL, 0.5 s is 12.5 frames, so 12 or 13 frames (0.48 or 0.52 s) pass and 11
            // frames (0.44 s) fail.
            EXPECT_NEAR(output.seconds, 0.5, 0.05) << job->EncodePresetName << ' ' << recording.soundStart;
        }
    }
}

// Serves as both the stride in the test and the number of its instances; the two must agree or
// presets would be left out or repeated. With 6, instance 2 takes presets 2, 8, 14 and so on.
constexpr int presetShares = 6;
using BuiltInPresetConversion = testing::TestWithParam<int>;

TEST_P(BuiltInPresetConversion, WritesTheCodecsOfThePresetAndTheWholeOfARecording)
{
    // Like many a phone's: the sound begins after the picture, and frames are missing.
    const QString source =
        makeClip("recording.mov", {.seconds = 0.6, .options = {"-ac", "2"}, .soundStart = 0.04, .droppedFrames = true});
    for (qsizetype i = GetParam(); i < std::ssize(builtInPresets()); i += presetShares)
        expectItsCodecs(*makeJob(source, builtInPresets()[i].name), 0.6);
}

INSTANTIATE_TEST_SUITE_P(Share, BuiltInPresetConversion, testing::Range(0, presetShares));

TEST(CatalogConversion, TheDefaultPresetWritesH264MainWhateverPresetCameBefore)
{
    const QString source = makeStereoClip();
    const JobPtr job = makeJob(source, "DV PAL [.dv]");
    NewJobDefaults defaults;
    loadDefaultPreset(*job, defaults);
    // Equal arguments show that no DV setting which reaches ffmpeg is left in the job, even one
    // that the probed fields below would not reveal.
    EXPECT_EQ(argumentsOf(*job), argumentsOf(*makeJob(source)));

    const ProbedFile output = ffprobe(converted(*job));
    EXPECT_EQ(output.codecs(), "h264 aac");
    EXPECT_EQ(output.video.at(0)["profile"], "Main");
    EXPECT_EQ(output.video.at(0)["pix_fmt"], "yuv420p");
}

} // namespace
} // namespace tovicut
