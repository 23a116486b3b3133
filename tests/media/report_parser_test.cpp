/*
 * Feeds ffmpeg's console text, written out as literals, to the functions that read it, and
 * compares what they return with the values expected. No program is run, so a change in ffmpeg's
 * wording shows up here only once a literal is added for it. Most tests go through parseReport and
 * look at fields of the SourceInfo it fills; the others hand single warning lines to
 * streamPushedForward or a built framecrc listing to the two pictureTimes functions. The tables
 * pair each input with its result, and the failure message names the input or the case.
 */
#include "media/report_parser.h"

#include "base/text.h"
#include "media/stream_line.h"
#include "support/testing.h"

namespace tovicut {
namespace {

// Puts the fields in one fixed order, which the expected lists must follow: codec, pixel format,
// resolution, SAR and DAR, bitrate, frame rate, rotation. The rotation becomes text so that one
// comparison covers them all.
QStringList videoValues(const SourceInfo& source)
{
    return {source.VideoCodec,
            source.VideoPixelFormat,
            source.VideoResolution,
            source.VideoSARDAR,
            source.VideoBitrate,
            source.VideoFPS,
            QString::number(source.VideoRotation)};
}

TEST(ReportParser, KeepsTheFormsThatTheCommandLinesRead)
{
    // Two raw literals stand side by side here, and the compiler joins them, so that stream 0:0
    // reaches the parser as one line.
    const SourceInfo source = parseReport(R"(
Guessed Channel Layout for Input Stream #0.0 : mono
Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/a.mp4':
  Duration: 123:01:30.00, start: 11.378667, bitrate: 2130 kb/s
  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709), 1280x720 [SAR 1:1 DAR 16:9], )"
                                          R"(2000 kb/s, 29.97 fps, 30 tbr, 90k tbn (default)
  Stream #0:1: Audio: opus, 48000 Hz, 5.1(side), fltp
  Stream #0:2(eng): Audio: aac (LC), 44100 Hz, stereo, fltp, 128 kb/s (default)
  Stream #0:3(ger): Subtitle: mov_text, 0 kb/s
  Stream #0:4: Subtitle: subrip (forced)
  Stream #0:5: Video: png, rgb24(pc), 16x16, 90k tbr, 90k tbn (attached pic)
    Side data:
      displaymatrix: rotation of 90.00 degrees
At least one output file must be specified)");

    // The hours may have more than two digits and are kept as they stand.
    EXPECT_EQ(source.PlayTime, "123:01:30.00");
    EXPECT_EQ(source.StartTime, "11.378667");
    EXPECT_EQ(source.TotalBitRate, "2130 kb/s");
    // The values are in upper case, and the pixel format keeps the blank that follows its comma.
    // The rotation is 0 although a matrix of 90 degrees follows, since that one belongs to the
    // cover picture, stream 0:5.
    EXPECT_EQ(videoValues(source), (QStringList{"H264 (HIGH) (AVC1 / 0X31637661)", " YUV420P(TV, BT709)", "1280X720",
                                                "SAR 1:1 DAR 16:9", "2000 KB/S", "29.97 FPS", "0"}));
    // The cover is a video stream too, but the id read is that of the first.
    EXPECT_EQ(ParseStreamId(source.VideoStreams), "0:0");
    EXPECT_EQ((QStringList{source.AudioCodec, source.AudioSampleRate, source.AudioChannels, source.AudioBitrate}),
              (QStringList{"OPUS", "48000 HZ", "5.1(SIDE)", ""})); // The first track's, which tells no bitrate
    // Two tracks give two line breaks, so the last line is ended as well.
    EXPECT_EQ(source.AudioStreams.count('\n'), 2);
    // Stream 0:4 names no language and is listed as "und".
    EXPECT_EQ(source.SubtitlesStreamsLanguages, "(ger) (und)");
}

TEST(ReportParser, AStreamIsPushedForwardOnlyWhereItsTimestampStepsBack)
{
    // Without a stream number, the line must not count as a push at all.
    struct Case {
        const char* line;
        std::optional<int> stream;
        // Compared only where a push is both found and expected. The older wording names no kind
        // of stream, so its case leaves this false.
        bool isSound = false;
    };
    // A step back is judged by previous and current alone: -1024 to -2048 is one, -5 to 4 is not.
    // The look-alikes each miss one thing: the tag is neither aost nor vost, the output file is 1
    // instead of 0, no semicolon follows the current time, the stream number is absent, or another
    // bracket stands between the tag and the message. A bracket before the tag does no harm.
    const Case cases[]{
        {"[mp4 @ 0x1] Non-monotonous DTS in output stream 0:1; previous: 3648, current: 262; changing to 3648. This "
         "may "
         "result in incorrect timestamps in the output file.",
         1},
        {"[aost#0:1/copy @ 0x55d5] Non-monotonic DTS; previous: 3648, current: 262; changing to 3649.", 1, true},
        {"[vost#0:0/libx264 @ 0x55d5] Non-monotonic DTS; previous: -1024, current: -2048; changing to -1023.", 0},
        {"[out#0/mp4 @ 0x2] [vost#0:12/copy @ 0x55d5] Non-monotonic DTS; previous: 10, current: 9; x", 12},
        // A timestamp that repeats the one before, or goes on, steps nowhere.
        {"Non-monotonous DTS in output stream 0:1; previous: 3648, current: 3648; changing to 3649.", std::nullopt},
        {"[aost#0:1/copy @ 0x55d5] Non-monotonic DTS; previous: -5, current: 4; changing to 5.", std::nullopt},
        // Lines that only look alike.
        {"[sost#0:1/copy @ 0x55d5] Non-monotonic DTS; previous: 3648, current: 262; changing to 3649.", std::nullopt},
        {"[aost#1:1/copy @ 0x55d5] Non-monotonic DTS; previous: 3648, current: 262; changing to 3649.", std::nullopt},
        {"Non-monotonous DTS in output stream 0:1; previous: 3648, current: 262", std::nullopt},
        {"Non-monotonous DTS in output stream 0:; previous: 3648, current: 262;", std::nullopt},
        {"[aost#0:1/copy @ 0x55d5] [warning] Non-monotonic DTS; previous: 3648, current: 262;", std::nullopt},
        {"Non-monoton", std::nullopt},
    };
    for (const Case& each : cases) {
        const auto pushed = streamPushedForward(each.line);
        // Comparing optionals catches both a push that was missed and one that was made up.
        EXPECT_EQ(pushed ? std::optional(pushed->index) : std::nullopt, each.stream) << each.line;
        if (pushed && each.stream) {
            EXPECT_EQ(pushed->isSound, each.isSound) << each.line;
        }
    }
}

TEST(ReportParser, ALayoutThatFFmpegGuessedOfMoreThanTwoChannelsIsTheirCountAlone)
{
    // ffmpeg 5 and ffmpeg 7 tell a guess each in their own words, and the guess of one stream is not another's.
    for (const char* guess : {"Guessed Channel Layout for Input Stream #0.1 : 5.1",
                              "[aist#0:1/pcm_s16le @ 0x55558cc95900] Guessed Channel Layout: 5.1"}) {
        // The first guess, stereo for stream 0:0, is there to show that two channels keep their
        // name. Stream 0:2 states 5.1 without any guess and must keep it, though the guess for 0:1
        // has the same layout.
        const SourceInfo source = parseReport(QString(R"(
Guessed Channel Layout for Input Stream #0.0 : stereo
%1
Input #0, matroska,webm, from '/a.mkv':
  Stream #0:0: Audio: pcm_s16le, 48000 Hz, stereo, s16, 1536 kb/s
  Stream #0:1: Audio: pcm_s16le, 48000 Hz, 5.1, s16, 4608 kb/s
  Stream #0:2: Audio: ac3, 48000 Hz, 5.1, fltp, 448 kb/s)")
                                                  .arg(guess));
        // The guessed 5.1 turns into "6 channels", five and one, while the rest of the line stays
        // as it was.
        EXPECT_EQ(linesOf(source.AudioStreams),
                  (QStringList{"Stream #0:0: Audio: pcm_s16le, 48000 Hz, stereo, s16, 1536 kb/s",
                               "Stream #0:1: Audio: pcm_s16le, 48000 Hz, 6 channels, s16, 4608 kb/s",
                               "Stream #0:2: Audio: ac3, 48000 Hz, 5.1, fltp, 448 kb/s"}))
            << guess;
    }
}

TEST(ReportParser, ReadsTheOddFormsOfAVideoLine)
{
    // Where SAR and DAR come twice, the later pair counts. Without fps the tbr serves as frame
    // rate, so "90k tbr" gives "90K FPS", and "max." before a bitrate is dropped. A rotation is
    // brought into the range from 0 up to 360: -90 becomes 270 and swaps the sides, 64x48 to 48X64
    // and SAR 4:3 to 3:4, while -180 becomes 180 and swaps nothing.
    const std::vector<std::pair<QString, QStringList>> cases{
        {"h264, yuv420p, 64x48 [SAR 1:1 DAR 4:3], SAR 4:3 DAR 16:9, 25 fps, 25 tbr",
         {"H264", " YUV420P", "64X48", "SAR 4:3 DAR 16:9", "", "25 FPS", "0"}},
        {"mjpeg, yuvj420p(pc, bt470bg/unknown/unknown), 16x16, 90k tbr, 90k tbn (attached pic)",
         {"MJPEG", " YUVJ420P(PC, BT470BG/UNKNOWN/UNKNOWN)", "16X16", "", "", "90K FPS", "0"}},
        {"jpeg2000, xyz12le, 2048x858, max. 9800 kb/s, 24 tbr",
         {"JPEG2000", " XYZ12LE", "2048X858", "", "9800 KB/S", "24 FPS", "0"}},
        {"h264, 64x48", {"H264", "NO PIXELFORMAT", "64X48", "", "", "", "0"}},
        {"none", {"NONE", "", "", "", "", "", "0"}},
        {"h264, yuv420p, 64x48 [SAR 4:3 DAR 16:9]\n    Side data:\n      displaymatrix: rotation of -90.00 degrees",
         {"H264", " YUV420P", "48X64", "SAR 3:4 DAR 9:16", "", "", "270"}},
        {"h264, yuv420p, 64x48\n    Side data:\n      displaymatrix: rotation of -180.00 degrees",
         {"H264", " YUV420P", "64X48", "", "", "", "180"}},
    };
    // The stream line stands alone, without an "Input #0" line before it.
    for (const auto& [fields, values] : cases)
        EXPECT_EQ(videoValues(parseReport("  Stream #0:0: Video: " + fields)), values) << fields;
}

TEST(ReportParser, TagsCannotPoseAsStreamsOrAsTheDuration)
{
    // The false stream and duration lines are indented deeper than the real ones, which have two
    // blanks. One comes before the real duration and the others after it, so neither taking the
    // first match nor taking the last would do.
    const SourceInfo source = parseReport(R"(
  Metadata:
    Stream #0:7: Video: h264, yuv420p, 64x48
  Duration: N/A, bitrate: N/A
  Stream #0:0: Subtitle: subrip
    Metadata:
      title           : Stream #0:8: Audio: aac, 48000 Hz, stereo
      Duration: 5 min : yes)");

    // With the tags ignored, a lone subtitle stream is left, and that does not make a media file.
    EXPECT_FALSE(isMedia(source));
    EXPECT_EQ(source.PlayTime, "N/A");
    EXPECT_EQ(source.TotalBitRate, "");
}

TEST(ReportParser, APictureWithoutATimeHasItsOwnWhereItsDecodingTimeIsOneThatNoOtherIsShownAt)
{
    // framecrc's lines: stream, decoding time, showing time, duration, size, checksum; a packet without a time has the
    // smallest number.
    const QString head = "#tb 0: 1/90000\n#media_type 0: video\n#codec_id 0: hevc\n";
    // This is -2^63, the value FFmpeg uses for a timestamp that is not set.
    const QString none = "-9223372036854775808";
    const struct {
        const char* name;
        QStringList packets;
        bool own;
        // Not the opposite of own: two pictures at one time, no time at all and no picture leave
        // both false.
        bool lost; ///< Of a picture without a time of its own, known to belong elsewhere than at its decoding time
    } cases[] = {
        {"every time its own", {"0, -3600, 0", "0, 0, 7200", "0, 3600, 3600"}, true, false},
        {"a time left out where the picture is shown as it is decoded",
         {"0, -3600, 0", "0, 0, 7200", "0, 3600, " + none, "0, 7200, 10800"},
         true,
         false},
        {"a time left out of a picture decoded ahead, whose decoding time another picture is shown at",
         {"0, -3600, 0", "0, 0, " + none, "0, 3600, 0"},
         false,
         true},
        // Shown before the first picture, it would be cut off with what precedes the start.
        {"a time left out of a picture decoded before the first is shown",
         {"0, -7200, 0", "0, -3600, " + none, "0, 0, 7200"},
         false,
         true},
        // The source's own clock shows them so, and a copy keeps it.
        {"two pictures at one time", {"0, 0, 0", "0, 3600, 0"}, false, false},
        {"no time at all", {"0, " + none + ", " + none}, false, false},
        {"no picture", {}, false, false},
    };
    for (const auto& [name, packets, own, lost] : cases) {
        SCOPED_TRACE(name);
        QString checksums = head;
        for (const QString& packet : packets)
            checksums += packet + ", 3600, 9000, 0x12345678\n";
        EXPECT_EQ(pictureTimesOwnIn(checksums), own);
        EXPECT_EQ(pictureTimesLostIn(checksums), lost);
    }
}

} // namespace
} // namespace tovicut
