#include "model/filter_kind.h"
#include "support/testing.h"
#include "tools/dvd/disc_recorder.h"
#include "tools/dvd/dvd_job.h"
#include "tools/merge/batch_summary.h"
#include "tools/merge/merge_container.h"

namespace tovicut {
namespace {

using testing::ElementsAre;

JobPtr probedJob(QString SourceInfo::*field = nullptr, const QString& value = {})
{
    auto job = std::make_shared<batchObject>();
    job->VideoStreams = "Stream #0:0: Video: h264 (High), yuv420p(tv, bt709), 1280x720, 25 fps";
    job->VideoCodec = "H264 (HIGH)";
    job->VideoPixelFormat = " YUV420P(TV, BT709)";
    job->VideoCodecParameters = "47 0x424c0fd4";
    job->VideoResolution = "1280X720";
    job->VideoSARDAR = "DAR 16:9";
    job->VideoFPS = "25 FPS";
    job->AudioCodec = "AAC (LC)";
    job->AudioSampleRate = "48000 HZ";
    job->AudioChannels = "STEREO";
    job->AudioStreams = "Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp\n";
    if (field)
        (*job).*field = value;
    return job;
}

TEST(BatchSummary, ShowsWhatIsSharedAndNamesWhatDiffers)
{
    using S = SourceInfo;
    using B = BatchSummary;
    const struct {
        QString S::*field;
        const char* second;
        QString B::*row;
        const char* text;
        bool differs;
        const char* copyUnfit = "";
    } cases[] = {
        {&S::VideoCodec, "h264 (high) (avc1 / 0x31637661)", &B::videoCodec, "H264", false},
        // A copy joins them, but seeking into a later part fails: what the decoder needs to go on differs.
        {&S::VideoCodec, "h264 (Constrained Baseline)", &B::videoCodec, "H264", true, "Different Profiles Found."},
        {&S::VideoPixelFormat, " YUV422P(TV, BT709)", &B::videoCodec, "H264", true, "Different Pixel Formats Found."},
        {&S::VideoPixelFormat, " YUV420P(PC)", &B::videoCodec, "H264", false},
        {&S::VideoCodecParameters, "41 0x05470c1e", &B::videoCodec, "H264", true, "Different Codec Parameters Found."},
        {&S::VideoCodec, "HEVC", &B::videoCodec, "Different Video Codecs Found.", true,
         "Different Video Codecs Found."},
        {&S::VideoResolution, "1280x720", &B::resolution, "1280X720 (DAR 16:9)", false},
        {&S::VideoResolution, "640X480", &B::resolution, "Different Resolutions Found.", true,
         "Different Resolutions Found."},
        {&S::VideoSARDAR, "DAR 4:3", &B::resolution, "1280X720 (Different Aspect Ratios)", true,
         "Different Aspect Ratios Found."},
        // Clips of a phone that keep their timing join by copying, whatever their average rates.
        {&S::VideoFPS, "30 FPS", &B::frameRate, "Different Framerates Found.", true},
        {&S::AudioCodec, "", &B::audioCodec, "Different Audio Codecs Found.", true, "Different Audio Codecs Found."},
        {&S::AudioSampleRate, "44100 HZ", &B::audioCodec, "AAC", true, "Different Sample Rates Found."},
        {&S::AudioChannels, "5.1", &B::audioCodec, "AAC", true, "Different Channel Layouts Found."},
        {&S::AudioStreams, "", &B::audioCodec, "AAC", true, "Some Files Have No Audio."},
        // The concat demuxer plays a later file whose timestamps count in other units at the first one's speed.
        {&S::VideoStreams, "Stream #0:0: Video: h264 (High), yuv420p(tv, bt709), 1280x720, 25 fps, 25 tbr, 90k tbn",
         &B::videoCodec, "H264", true, "Different Time Bases Found."},
    };
    for (const auto& [field, second, row, text, differs, copyUnfit] : cases) {
        const B summary = CheckMergeCompatibility(std::vector{probedJob(), probedJob(field, second), probedJob()});
        EXPECT_EQ(summary.*row, text);
        EXPECT_EQ(summary.sourcesDiffer, differs) << text;
        EXPECT_EQ(summary.copyUnfitBecause, copyUnfit) << text;
    }

    // A copy into MP4 gives each key frame of a later file its own parameter sets; one into a transport stream keeps
    // the first file's, and a seek into the later file decodes to errors.
    for (const auto& [extension, copyUnfit] : {std::pair{".mp4", ""}, {".ts", "Different Profiles Found."}}) {
        JobPtr high = probedJob();
        high->EncodeFileExtension = extension;
        const JobPtr baseline = probedJob(&S::VideoCodec, "H264 (CONSTRAINED BASELINE)");
        baseline->VideoCodecParameters = "41 0x05470c1e";
        EXPECT_EQ(CheckMergeCompatibility(std::vector{high, baseline}).copyUnfitBecause, copyUnfit) << extension;
    }

    // Two phone clips held the other way up are as large, but a copy would show one of them upside down.
    const JobPtr turned = probedJob();
    turned->VideoRotation = 270;
    const B turns = CheckMergeCompatibility(std::vector{probedJob(), turned});
    EXPECT_EQ(turns.resolution, "1280X720 (DAR 16:9)");
    EXPECT_EQ(turns.copyUnfitBecause, "Different Rotations Found.");

    const JobPtr silent = probedJob(&S::AudioCodec, "");
    silent->AudioStreams.clear();
    const B silentFirst = CheckMergeCompatibility(std::vector{silent, probedJob()});
    EXPECT_EQ(silentFirst.audioCodec, "AAC");
    EXPECT_EQ(silentFirst.copyUnfitBecause, "Some Files Have No Audio.");
    EXPECT_EQ(silentFirst.note, "The first file has no audio, so the merged file has none.");
    EXPECT_EQ(silentFirst.refusal, "");
    // Films without any sound, as raw streams are, have no sound to differ in.
    const B allSilent = CheckMergeCompatibility(std::vector{silent, silent});
    EXPECT_EQ(allSilent.audioCodec, "");
    EXPECT_EQ(allSilent.copyUnfitBecause, "");
    EXPECT_FALSE(allSilent.sourcesDiffer);

    // A copy can only begin at a key frame, which may be the second file's.
    JobPtr trimmed = probedJob();
    trimmed->EncodeTrimming = true;
    trimmed->EncodeTrimmingStart = "00:00:01";
    trimmed->EncodeTrimmingLength = "00:00:10";
    const B trimmedFirst = CheckMergeCompatibility(std::vector{trimmed, probedJob()});
    EXPECT_EQ(trimmedFirst.copyUnfitBecause, "The First File Is Trimmed.");
    EXPECT_TRUE(trimmedFirst.sourcesDiffer);
    EXPECT_EQ(CheckMergeCompatibility(std::vector{probedJob(), trimmed}).copyUnfitBecause, "");

    // Sound alone joins no movie, by either way: that is said before Start.
    JobPtr movie = probedJob();
    movie->EncodeVideoStreamsObjects.emplace();
    JobPtr sound = probedJob(&S::VideoStreams, "");
    sound->sourcePath = "/music/b.wav";
    const B soundAfterMovie = CheckMergeCompatibility(std::vector{movie, sound});
    EXPECT_EQ(soundAfterMovie.refusal, "\"b.wav\" has no video stream, but the first file has one.");
    EXPECT_EQ(soundAfterMovie.note, "");
    const B soundFirst = CheckMergeCompatibility(std::vector{sound, movie});
    EXPECT_EQ(soundFirst.refusal, "");
    EXPECT_EQ(soundFirst.note, "The first file has no video, so the merged file has none.");

    // The demuxer takes each container's packets as they are stored, and a copy keeps the codec that the container of
    // the first job has to hold.
    JobPtr phone = probedJob();
    phone->sourcePath = "/films/a.mp4";
    JobPtr film = probedJob();
    film->sourcePath = "/films/b.mkv";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{phone, film}).copyUnfitBecause, "Different Containers Found.");
    film->sourcePath = "/films/b.MOV";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{phone, film}).copyUnfitBecause, "");
    JobPtr pcm = probedJob(&S::AudioStreams, "Stream #0:1: Audio: pcm_s16le, 48000 Hz, stereo, s16\n");
    pcm->EncodeContainer = "MP4";
    pcm->EncodeFileExtension = ".mp4";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{pcm, pcm}, 5).copyUnfitBecause,
              "MP4 files cannot hold PCM_S16LE audio with this FFmpeg.");
    EXPECT_EQ(CheckMergeCompatibility(std::vector{pcm, pcm}, 7).copyUnfitBecause, "");
    // ffmpeg 5 leaves a hole as long as a file's late start before the file after it; the last one is followed by none.
    JobPtr plain = probedJob();
    plain->sourcePath = "/films/a.mp4";
    JobPtr late = probedJob();
    late->sourcePath = "/films/late.mp4";
    late->StartTime = "1.5";
    const QString hole = "The clock of \"late.mp4\" begins at 1.5 s, which this FFmpeg joins with a gap.";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{late, plain}, 5).copyUnfitBecause, hole);
    EXPECT_EQ(CheckMergeCompatibility(std::vector{plain, late}, 5).copyUnfitBecause, "");
    EXPECT_EQ(CheckMergeCompatibility(std::vector{late, plain}, 7).copyUnfitBecause, "");

    // MP4 holds H.264, but not a copy of a stream that carries no times of its own.
    JobPtr raw = probedJob(&S::AudioStreams, "");
    raw->AudioCodec.clear();
    raw->InputFormat = "h264";
    raw->EncodeContainer = "MP4";
    raw->EncodeFileExtension = ".mp4";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{raw, raw}, 7).copyUnfitBecause,
              "MP4 files cannot hold a copy of a raw H264 stream.");

    // A copy keeps the timestamps of a sound that steps back, and ffmpeg pushes them on: an Ogg alone copies well.
    JobPtr camera = probedJob();
    camera->sourcePath = "/films/camera.ogv";
    camera->SoundNeedsStamping = true;
    EXPECT_EQ(CheckMergeCompatibility(std::vector{camera, camera}).copyUnfitBecause, "");
    camera->SoundStepsBack = true;
    EXPECT_EQ(CheckMergeCompatibility(std::vector{camera, camera}).copyUnfitBecause,
              "The sound of \"camera.ogv\" steps back in time.");
}

TEST(BatchSummary, OffersACopyOnlyWhereTheContainerTakesEveryStreamOfEverySource)
{
    const auto source = [](const QString& name, const QString& container, const QString& format, const QString& video,
                           const QString& audio) {
        JobPtr job = probedJob();
        job->sourcePath = "/clips/" + name;
        job->EncodeContainer = container;
        job->EncodeFileExtension = '.' + container.toLower();
        job->InputFormat = format;
        job->VideoStreams = video.isEmpty() ? QString() : "Stream #0:0: Video: " + video + ", 320x180, 25 fps";
        job->VideoCodec = video.section(',', 0, 0).toUpper();
        job->AudioStreams = audio.isEmpty() ? QString() : "Stream #0:1: Audio: " + audio + '\n';
        job->AudioCodec = audio.section(',', 0, 0).toUpper();
        return job;
    };
    const struct {
        JobPtr first;
        JobPtr second;
        int version;
        const char* reason;
    } cases[] = {
        // Measured of each codec, whatever encoder the menus offer for it.
        {source("a.flac", "MP4", "flac", "", "flac, 96000 Hz, 5.1, s32"),
         source("b.flac", "MP4", "flac", "", "flac, 96000 Hz, 5.1, s32"), 5,
         "FLAC audio cannot be joined by copying: each file numbers its frames from its own start. MP4 files cannot "
         "hold FLAC audio with this FFmpeg."},
        {source("a.flac", "FLAC", "flac", "", "flac, 96000 Hz, 5.1, s32"),
         source("b.flac", "FLAC", "flac", "", "flac, 96000 Hz, 5.1, s32"), 5,
         "FLAC audio cannot be joined by copying: each file numbers its frames from its own start."},
        {source("a.ogv", "MP4", "ogg", "theora, yuv420p", "vorbis, 44100 Hz, stereo, fltp"),
         source("b.ogv", "MP4", "ogg", "theora, yuv420p", "vorbis, 44100 Hz, stereo, fltp"), 7,
         "MP4 files cannot hold THEORA video."},
        {source("a.ogv", "OGG", "ogg", "theora, yuv420p", "vorbis, 44100 Hz, stereo, fltp"),
         source("b.ogv", "OGG", "ogg", "theora, yuv420p", "vorbis, 44100 Hz, stereo, fltp"), 7, ""},
        // ffmpeg reads an AVI's AAC without the timestamps that a copy into AVI needs, and its H.264 without those
        // that Matroska needs, where an MP4's is taken.
        {source("a.avi", "AVI", "avi", "h264 (High)", "aac (LC), 48000 Hz, stereo, fltp"),
         source("b.avi", "AVI", "avi", "h264 (High)", "aac (LC), 48000 Hz, stereo, fltp"), 7,
         "FFmpeg's AVI copy mis-stamps AAC audio."},
        {source("a.avi", "MKV", "avi", "h264 (High)", "aac (LC), 48000 Hz, stereo, fltp"),
         source("b.avi", "MKV", "avi", "h264 (High)", "aac (LC), 48000 Hz, stereo, fltp"), 7,
         "MKV files cannot hold H264 video."},
        {source("a.mp4", "MKV", "mov,mp4,m4a,3gp,3g2,mj2", "h264 (High)", "aac (LC), 48000 Hz, stereo, fltp"),
         source("b.mp4", "MKV", "mov,mp4,m4a,3gp,3g2,mj2", "h264 (High)", "aac (LC), 48000 Hz, stereo, fltp"), 7, ""},
    };
    for (const auto& [first, second, version, reason] : cases) {
        EXPECT_EQ(CheckMergeCompatibility(std::vector{first, second}, version).copyUnfitBecause, reason)
            << first->sourcePath;
    }

    // Every track is copied, each joined with the track of its number in the next file.
    JobPtr twoTracks = probedJob();
    twoTracks->AudioStreams += "Stream #0:2: Audio: aac (LC), 44100 Hz, mono, fltp\n";
    JobPtr otherSecond = probedJob();
    otherSecond->AudioStreams += "Stream #0:2: Audio: aac (LC), 48000 Hz, mono, fltp\n";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{twoTracks, twoTracks}).copyUnfitBecause, "");
    EXPECT_EQ(CheckMergeCompatibility(std::vector{twoTracks, probedJob()}).copyUnfitBecause,
              "Different Numbers of Audio Tracks Found.");
    EXPECT_EQ(CheckMergeCompatibility(std::vector{twoTracks, otherSecond}).copyUnfitBecause,
              "Different Audio Tracks Found.");

    // A photograph would last one frame, first or later.
    JobPtr photograph = source("p.jpg", "MP4", "jpeg_pipe", "mjpeg (Baseline), yuvj420p", "");
    const QString still = "\"p.jpg\" is a still picture, which would last a single frame. Make a movie of it with "
                          "Images to Movie first.";
    EXPECT_EQ(CheckMergeCompatibility(std::vector{probedJob(), photograph}).refusal, still);
    EXPECT_EQ(CheckMergeCompatibility(std::vector{photograph, probedJob()}).refusal, still);
}

TEST(MergeContainer, FollowsTheExtensionOfTheSource)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mp4", "MP4 .mp4"},     {"m4v", "MP4 .mp4"},    {"MKV", "MKV .mkv"},   {"avi", "AVI .avi"},
        {"mpg", "MPEG .mpg"},    {"ts", "MPEG TS .ts"},  {"ps", "MPEG PS .ps"}, {"m2ts", "AVCHD .m2ts"},
        {"vob", "VOB .vob"},     {"mxf", "MXF .mxf"},    {"gxf", "GXF .gxf"},   {"webm", "WEBM .webm"},
        {"flv", "FLV .flv"},     {"asf", "ASF .asf"},    {"WMV", "ASF .wmv"},   {"dvr-ms", "ASF .dvr-ms"},
        {"mpeg", "MOV .as-was"}, {"mov", "MOV .as-was"}, {"dv", "MOV .dv"},     {"wav", "WAV .wav"},
        {"flac", "FLAC .flac"},  {"ogv", "OGG .ogg"},
    };
    for (const auto& [extension, expected] : cases) {
        batchObject job;
        job.sourcePath = QString("/clips/a.b.") + extension;
        job.EncodeContainer = "MOV";
        job.EncodeFileExtension = ".as-was";
        NewJobDefaults defaults;
        SelectMergeContainer(job, defaults);
        EXPECT_EQ(QString(job.EncodeContainer + ' ' + job.EncodeFileExtension), expected);
    }
}

TEST(BorderFilter, AChangedChoiceLeavesOnlyTheUsersOwnFiltersBehind)
{
    FilterObject ownCrop = newFilter(FilterKind::Cropping);
    ownCrop.CropAutoDetect = true;
    const std::vector own{ownCrop, newFilter(FilterKind::Yadif)};
    const JobPtr job = probedJob();
    std::vector<FilterObject>& filters = job->EncodeFilterObjects = own;
    loadDvdPreset(*job);
    BorderFilter borders;

    borders.apply(job, DvdBorders::Padding, DvdShape::Wide);
    borders.apply(job, DvdBorders::Padding, DvdShape::Standard);
    ASSERT_EQ(filters.size(), 3U);
    EXPECT_TRUE(filters[2].PadAutoto43 && !filters[2].PadAutoto196);

    borders.apply(job, DvdBorders::Cropping, DvdShape::Wide);
    ASSERT_EQ(filters.size(), 2U);
    EXPECT_TRUE(filters[0].CropAutoto196 && filters[0].CropAutoDetect);

    borders.apply(job, DvdBorders::None, DvdShape::Wide);
    EXPECT_TRUE(filters == own);
}

TEST(DiscRecorder, SpeaksTheLanguageOfXorriso)
{
    EXPECT_THAT(drivesIn("Beginning to scan for devices ...\n"
                         "0  -dev '/dev/sr0' rwrw-- :  'MAKER   ' 'DVD-RW 123' \n"
                         "1  -dev '/dev/sr1' rwrw-- :  'OTHER' 'BD' \n"),
                ElementsAre(Drive{"/dev/sr0", "MAKER DVD-RW 123"}, Drive{"/dev/sr1", "OTHER BD"}));
    EXPECT_EQ(burntPercent("xorriso : UPDATE :  100 of  400 MB written (fifo 11%) [buf  50%]"), 25);
    EXPECT_EQ(burntPercent("xorriso : UPDATE :    0 of    0 MB written"), std::nullopt);
    EXPECT_EQ(burnCommand({"/a.iso", "/dev/sr0", true, true}).arguments.join(' '),
              "-as cdrecord -v dev=/dev/sr0 -dummy -multi -eject /a.iso");
}

} // namespace
} // namespace tovicut
