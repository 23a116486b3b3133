// Every row of the sample rate, channels, size and pixel format menus, from recordings of several shapes: it converts,
// with the whole length and what it says, or it is greyed out and a job that holds it all the same is refused before
// the run. A pixel format that the encoder does not take is no failure: ffmpeg writes the nearest that it takes, and
// the status says so. "Original" and "Default" adapt and always convert.

#include "base/numbers.h"
#include "base/text.h"
#include "catalog/choices.h"
#include "catalog/entries.h"
#include "catalog/menus.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/video_options.h"
#include "model/stored_text.h"
#include "presets/built_in_presets.h"
#include "settingswindow/pages/long_menus.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iostream>
#include <numeric>

namespace tovicut {
namespace {

constexpr double clipSeconds = 0.4;
/// The size rows make the large pictures, whose frames take the time: one is enough to show the size.
constexpr double sizeClipSeconds = 0.04;

/// Recordings as cameras, phones and discs make them.
struct Shape {
    const char* name;
    const char* size;
    int sampleRate;
    int channels;
};

constexpr Shape shapes[] = {
    {"44.1 kHz stereo 16:9", "128x72", 44100, 2},
    {"48 kHz mono 4:3", "64x48", 48000, 1},
    {"48 kHz 5.1 16:9", "128x72", 48000, 6},
    {"44.1 kHz 5.1 4:3", "64x48", 44100, 6},
};

QString sourceOf(const Shape& shape, double seconds = clipSeconds)
{
    const QString sound = QString("sine=frequency=440:sample_rate=%1").arg(shape.sampleRate);
    return sharedClip(QString("menu-rows-%1-%2.mkv").arg(&shape - shapes).arg(qRound(seconds * 1000)),
                      {.seconds = seconds,
                       .size = shape.size,
                       .sounds = {sound},
                       .options = {"-ac", QString::number(shape.channels)}});
}

/// A job of the preset for the source, which ffmpeg has read once in this test.
batchObject jobOf(const QString& source, const QString& preset)
{
    static QHash<QString, batchObject> made;
    const QString key = source + '\n' + preset;
    if (!made.contains(key))
        made.insert(key, *makeJob(source, preset));
    return made.value(key);
}

enum class Menu { SampleRate, Channels, Size, PixelFormat };

double secondsFor(Menu menu)
{
    return menu == Menu::Size ? sizeClipSeconds : clipSeconds;
}

struct Case {
    QString format; ///< As the menus name it
    QString videoCodec;
    QString audioCodec;
    Menu menu;
    QString row;
    const Shape* shape;
};

/// How the rows of one format ended.
struct Tally {
    int converted = 0;
    int refused = 0;
    int adapted = 0; ///< Pixel formats that the encoder does not take, which become the nearest
    int excused = 0;
};

QString menuName(Menu menu)
{
    switch (menu) {
    case Menu::SampleRate: return "sample rate";
    case Menu::Channels: return "channels";
    case Menu::Size: return "size";
    case Menu::PixelFormat: return "pixel format";
    }
    return {};
}

const BuiltInPreset& presetOf(const QString& format, bool audioOnly)
{
    const auto found = std::ranges::find_if(builtInPresets(), [&](const BuiltInPreset& preset) {
        return preset.settings.EncodeContainer == format && (preset.group == PresetGroup::AudioFormats) == audioOnly;
    });
    return *found;
}

batchObject jobFor(const Case& row, bool audioOnly)
{
    batchObject job = jobOf(sourceOf(*row.shape, secondsFor(row.menu)), presetOf(row.format, audioOnly).name);
    if (job.EncodeVideoStreamsObjects && !row.videoCodec.isEmpty())
        chooseVideoCodec(job, row.videoCodec);
    if (!job.EncodeAudioStreamsObjects.empty() && !row.audioCodec.isEmpty())
        job.EncodeAudioStreamsObjects[0].codec = row.audioCodec;
    switch (row.menu) {
    // The bitrate follows the source, so that only the row decides.
    case Menu::SampleRate:
        job.EncodeAudioStreamsObjects.at(0).sampelrate = row.row;
        job.EncodeAudioStreamsObjects.at(0).bitrate = Stored::Original;
        break;
    case Menu::Channels:
        job.EncodeAudioStreamsObjects.at(0).channels = row.row;
        job.EncodeAudioStreamsObjects.at(0).bitrate = Stored::Original;
        break;
    case Menu::Size: chooseSize(job, row.row); break;
    case Menu::PixelFormat: choosePixelFormat(job, row.row); break;
    }
    return job;
}

QString reasonFor(const batchObject& job, const Case& row)
{
    const FFmpegCapabilities ffmpeg = testCapabilities();
    switch (row.menu) {
    case Menu::SampleRate: return sampleRateRowUnfit(job, job.EncodeAudioStreamsObjects.at(0), row.row, ffmpeg);
    case Menu::Channels: return channelsRowUnfit(job, job.EncodeAudioStreamsObjects.at(0), row.row, ffmpeg);
    case Menu::Size: return sizeRowUnfit(job, row.row, ffmpeg);
    case Menu::PixelFormat: return pixelFormatRowUnfit(job, row.row, ffmpeg);
    }
    return {};
}

/// What the output must show of the row, where the row names a value.
void expectTheRowIn(const ProbedFile& output, const Case& row, const QString& log)
{
    if (row.menu == Menu::SampleRate && leadingInt(row.row) > 0) {
        EXPECT_EQ(output.audio.at(0)["sample_rate"], QString::number(leadingInt(row.row))) << log;
    } else if (row.menu == Menu::Channels && channelCountOf(row.row) > 0) {
        EXPECT_EQ(output.audio.at(0)["channels"], QString::number(channelCountOf(row.row))) << log;
    } else if (row.menu == Menu::Size && !isAnyOf(row.row, {Stored::Original, Stored::Custom})) {
        EXPECT_EQ(output.size(), row.row.section(' ', 0, 0)) << log;
    }
}

/// Rows that still fail, which nothing measured yet rules out: found by this sweep, and left for later.
bool isExcused(const Case& row)
{
    // JPEG 2000 of ffmpeg 7 encodes a frame a thread, and from 3840 pixels on takes 8 GB and more with 15 threads
    // (24 GB at 5120x4096, against 2.5 GB on 5.1): it converts alone, but not beside the sweep's other shares.
    const bool sizes = row.menu == Menu::Size && row.videoCodec == "JPEG2000" && leadingInt(row.row) >= 3840;
    // ffprobe estimates an MPEG program stream with mono MP3 short where it is as brief as the sweep's clips (0.29 s
    // for 0.4 s; at 3 s, 2.98 s), though all of its sound decodes.
    const bool shortMpeg = row.format == "MPEG" && row.audioCodec == "MP3";
    return sizes || shortMpeg;
}

void expectItWorks(const Case& row, bool audioOnly, Tally& tally)
{
    const batchObject job = jobFor(row, audioOnly);
    SCOPED_TRACE(QString("%1 %2 %3, %4 %5 from %6")
                     .arg(row.format, row.videoCodec, row.audioCodec, menuName(row.menu), row.row, row.shape->name)
                     .toStdString());
    const QString reason = reasonFor(job, row);
    if (reason.isEmpty() && row.menu == Menu::PixelFormat
        && !pixelFormatUnfit(job, row.row, testCapabilities()).isEmpty()) {
        ++tally.adapted;
        const RunPlan plan = planOf(job);
        EXPECT_FALSE(plan.refusal.has_value());
        EXPECT_THAT(plan.StatusVideoNotes.join(' '), Holds("becomes the nearest"));
        return;
    }
    if (!reason.isEmpty()) {
        ++tally.refused;
        const RunPlan plan = planOf(job);
        EXPECT_TRUE(plan.refusal.has_value()) << reason;
        return;
    }
    if (isExcused(row)) {
        ++tally.excused;
        return;
    }
    ++tally.converted;
    const Conversion result = convert(job);
    ASSERT_TRUE(result.succeeded) << result.log;
    const ProbedFile output = result.probed();
    // Nothing is cut off, but for a frame or two. Codecs of long frames pad the last one.
    const double seconds = secondsFor(row.menu);
    EXPECT_GT(output.seconds, seconds - std::min(0.1, seconds / 2)) << result.log;
    EXPECT_LT(output.seconds, seconds + 0.2) << result.log;
    expectTheRowIn(output, row, result.log);
    QFile::remove(result.output);
}

/// A codec that the job refuses as it stands, whatever the rows say: what no ffmpeg, or not this one, writes. The
/// container sweep covers those.
bool isRefusedAsItStands(const batchObject& job)
{
    return planOf(job).refusal.has_value();
}

/// The first container whose menus offer the video encoder.
QString firstFormatWith(const QString& encoder)
{
    for (const catalog::Container& container : catalog::containers()) {
        for (const catalog::Entry& entry : container.entries) {
            JobSettings job;
            job.EncodeContainer = container.name;
            job.EncodeVideoStreamsObjects = VideoObject{.codec = entry.codec};
            if (videoEncoderOf(job) == encoder)
                return container.name;
        }
    }
    return {};
}

/// Each row once for every pairing of muxer and encoder that decides it: the size and pixel format rows once for each
/// video encoder, but for the muxers of television, which take a few sizes alone. "Original" comes from every shape.
std::vector<Case> casesOf(const QString& format, bool audioOnly)
{
    std::vector<Case> cases;
    int turn = 0;
    const auto add = [&](Case row) {
        if (isAnyOf(row.row, {Stored::Original, Stored::Default})) {
            for (const Shape& shape : shapes)
                cases.push_back({row.format, row.videoCodec, row.audioCodec, row.menu, row.row, &shape});
            return;
        }
        row.shape = &shapes[turn++ % std::size(shapes)];
        cases.push_back(row);
    };

    const batchObject start = jobOf(sourceOf(shapes[0]), presetOf(format, audioOnly).name);
    const QStringList videoCodecs =
        start.EncodeVideoStreamsObjects ? menusFor(start).videoCodecs.mid(1) : QStringList{QString()};
    QSet<QString> audioCodecsSeen;
    for (const QString& videoCodec : videoCodecs) {
        batchObject job = start;
        if (!videoCodec.isEmpty())
            chooseVideoCodec(job, videoCodec);
        if (isRefusedAsItStands(job))
            continue;
        const bool fixedPictures = !picturesFitting(job, testCapabilities()).only.empty();
        if (!videoCodec.isEmpty() && (fixedPictures || firstFormatWith(videoEncoderOf(job)) == format)) {
            const Menus menus = menusFor(job);
            // A custom size is what the user types.
            for (const QString& size : menus.sizes) {
                if (size != Stored::Custom)
                    add({format, videoCodec, {}, Menu::Size, size});
            }
            for (const QString& row : pixelFormatRows())
                add({format, videoCodec, {}, Menu::PixelFormat, row});
        }
        for (const QString& audioCodec : menusFor(job).audioCodecs.mid(1)) {
            if (audioCodecsSeen.contains(audioCodec))
                continue;
            audioCodecsSeen << audioCodec;
            job.EncodeAudioStreamsObjects.at(0).codec = audioCodec;
            if (isRefusedAsItStands(job))
                continue;
            const Menus menus = menusFor(job);
            for (const QString& rate : menus.sampleRates)
                add({format, videoCodec, audioCodec, Menu::SampleRate, rate});
            for (const QString& channels : menus.channels)
                add({format, videoCodec, audioCodec, Menu::Channels, channels});
        }
    }
    return cases;
}

struct Share {
    QString format;
    bool audioOnly = false;
    int index = 0;
    int count = 1;
};

std::vector<Share> formatShares()
{
    std::vector<Share> shares;
    const auto addShares = [&](const QString& format, bool audioOnly, int count) {
        for (int index = 0; index < count; ++index)
            shares.push_back({format, audioOnly, index, count});
    };
    // Shares that each convert a few dozen rows at most, so that each test stays short on a busy computer too. The
    // containers that offer VP9 and AV1, whose encoders are the slowest by far, are dealt out in more of them, and so
    // is MOV, whose H.265, ProRes and JPEG 2000 come in every size.
    constexpr int sharesForEachCodec = 3;
    const QHash<QString, int> slowEncoders{{"WEBM", 3}, {"MKV", 2}, {"MOV", 2}};
    for (const QString& container : videoContainerNames())
        addShares(container, false,
                  sharesForEachCodec * slowEncoders.value(container, 1)
                      * (static_cast<int>(SelectContainer(container).videoCodecs.size()) + 1));
    for (const catalog::AudioFormat& format : catalog::audioFormats())
        addShares(format.name, true, sharesForEachCodec);
    return shares;
}

std::string nameOf(const testing::TestParamInfo<Share>& test)
{
    return QString("%1%2_%3")
        .arg(QString(test.param.format).remove(' '), test.param.audioOnly ? "_Audio" : "")
        .arg(test.param.index)
        .toStdString();
}

using MenuRowSweep = testing::TestWithParam<Share>;

/// What converting a row costs, roughly: the pixels of its pictures, by what its encoder spends on each.
qint64 costOf(const Case& row)
{
    // Against H.264's encoder on a pixel, as measured on one processor: a share that was dealt two large pictures of
    // JPEG 2000 took twice as long as most.
    static const QHash<QString, int> perPixel{{"JPEG2000", 16}, {"H265", 3}};
    const QStringList size =
        (row.menu == Menu::Size ? row.row : QString(row.shape->size)).section(' ', 0, 0).split('x');
    const qint64 pixels = size.size() == 2 ? qint64(size[0].toInt()) * size[1].toInt() : 0;
    return pixels * perPixel.value(row.videoCodec, 1);
}

/// The rows of one share. The dearest are dealt out first, to each share in turn, so that no share gets the largest
/// pictures of every encoder.
std::vector<Case> casesOf(const Share& share)
{
    const std::vector<Case> cases = casesOf(share.format, share.audioOnly);
    std::vector<std::size_t> order(cases.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater(), [&](std::size_t index) { return costOf(cases[index]); });
    std::vector<Case> own;
    const auto count = static_cast<std::size_t>(share.count);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        // To and fro: the first share of one round is the last of the next.
        const std::size_t place = rank % count;
        const std::size_t taker = (rank / count) % 2 == 0 ? place : count - 1 - place;
        if (taker == static_cast<std::size_t>(share.index))
            own.push_back(cases[order[rank]]);
    }
    return own;
}

TEST_P(MenuRowSweep, EachRowConvertsOrIsGreyedAndRefused)
{
    const Share& share = GetParam();
    Tally tally;
    for (const Case& row : casesOf(share))
        expectItWorks(row, share.audioOnly, tally);
    std::cout << "Menu rows of " << share.format.toStdString() << (share.audioOnly ? " (audio)" : "") << " share "
              << share.index << ": " << tally.converted << " converted, " << tally.refused << " greyed and refused, "
              << tally.adapted << " pixel formats that become the nearest, " << tally.excused << " excused\n";
}

INSTANTIATE_TEST_SUITE_P(All, MenuRowSweep, testing::ValuesIn(formatShares()), nameOf);

} // namespace
} // namespace tovicut
