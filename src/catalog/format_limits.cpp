#include "catalog/format_limits.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace tovicut::catalog {
namespace {

struct Measured {
    QString kind;
    QString key; ///< The muxer, or what a row of bitrates holds for
    QString encoder;
    QStringList values;
    int version = 0; ///< The major version that the row holds for, or 0 for all
};

std::vector<Measured> readTable()
{
    QFile file(":/catalog/measured_formats.tsv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<Measured> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            continue;
        const QStringList columns = line.split('\t');
        rows.push_back({columns.value(0), columns.value(1), columns.value(2),
                        columns.value(3).split(' ', Qt::SkipEmptyParts), columns.value(4).toInt()});
    }
    return rows;
}

const std::vector<Measured>& table()
{
    static const std::vector<Measured> rows = readTable();
    return rows;
}

/// The table was measured on 5.1 and 7.1: what holds for 5 holds before 7, and an unknown version is a new one.
constexpr int newest = 7;

bool holdsFor(const Measured& row, int version)
{
    if (row.version == 0)
        return true;
    const bool isNew = version == 0 || version >= newest;
    return row.version >= newest ? isNew : !isNew;
}

QString indexKey(const QString& kind, const QString& key, const QString& encoder)
{
    return kind + '\t' + key + '\t' + encoder;
}

/// The rows of each kind, key and encoder, in the table's order: a settings window asks for them many times over with
/// every change, and a search of the whole table each time was a sixth of what a change cost it.
const QHash<QString, std::vector<const Measured*>>& index()
{
    static const QHash<QString, std::vector<const Measured*>> rows = [] {
        QHash<QString, std::vector<const Measured*>> made;
        for (const Measured& row : table())
            made[indexKey(row.kind, row.key, row.encoder)].push_back(&row);
        return made;
    }();
    return rows;
}

/// The first row of the table for these, for this version.
const Measured* rowOf(const QString& kind, const QString& key, const QString& encoder, int version)
{
    const auto found = index().constFind(indexKey(kind, key, encoder));
    if (found == index().cend())
        return nullptr;
    const auto row = std::ranges::find_if(*found, [&](const Measured* row) { return holdsFor(*row, version); });
    return row == found->end() ? nullptr : *row;
}

std::optional<QStringList> valuesOf(const QString& kind, const QString& key, const QString& encoder, int version)
{
    if (const Measured* row = rowOf(kind, key, encoder, version))
        return row->values;
    return std::nullopt;
}

std::optional<QList<int>> numbersOf(const std::optional<QStringList>& values)
{
    if (!values)
        return std::nullopt;
    QList<int> numbers;
    for (const QString& value : *values)
        numbers << value.toInt();
    return numbers;
}

} // namespace

QStringList encodersOfFormats()
{
    // clang-format off
    return {
        "libx264", "libx265", "mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "dvvideo", "prores", "prores_ks",
        "prores_aw", "dnxhd", "avrp", "r10k", "v210", "v308", "v408", "v410", "y41p", "ayuv", "yuv4", "huffyuv",
        "mjpeg", "jpeg2000", "qtrle", "svq1", "ffv1", "utvideo", "rawvideo", "amv", "libvpx", "libvpx-vp9",
        "libtheora", "dirac", "flv", "flashsv", "flashsv2", "wmv1", "wmv2", "rv10", "rv20", "libxavs", "gif",
        "aac", "libfdk_aac", "libmp3lame", "mp2", "ac3", "eac3", "dca", "alac", "flac", "vorbis", "libvorbis", "speex",
        "adpcm_swf", "wmav1", "wmav2", "ra_144", "pcm_s16le", "pcm_s24le", "pcm_dvd", "pcm_bluray", "s302m",
    };
    // clang-format on
}

std::optional<QList<int>> measuredSampleRates(const QString& muxer, const QString& encoder, int version)
{
    return numbersOf(valuesOf("rates", muxer, encoder, version));
}

std::optional<QList<int>> measuredChannelCounts(const QString& muxer, const QString& encoder, int version)
{
    return numbersOf(valuesOf("channels", muxer, encoder, version));
}

std::optional<QStringList> measuredLayouts(const QString& muxer, const QString& encoder, int version)
{
    return valuesOf("layouts", muxer, encoder, version);
}

std::optional<QStringList> measuredPictures(const QString& muxer, const QString& encoder, int version)
{
    return valuesOf("pictures", muxer, encoder, version);
}

std::optional<double> measuredRateOfLines(const QString& muxer, int lines)
{
    for (const Measured& row : table()) {
        if (row.kind != "pictures" || row.key != muxer)
            continue;
        for (const QString& picture : row.values) {
            if (picture.section('@', 0, 0).section('x', 1).toInt() == lines)
                return picture.section('@', 1).toDouble();
        }
    }
    return std::nullopt;
}

std::optional<QStringList> measuredPixelFormats(const QString& muxer, const QString& encoder, int version)
{
    return valuesOf("pixels", muxer, encoder, version);
}

std::optional<QSize> measuredSizeSteps(const QString& encoder, int version)
{
    const auto steps = numbersOf(valuesOf("steps", anyMuxer, encoder, version));
    return steps && steps->size() == 2 ? std::optional(QSize(steps->at(0), steps->at(1))) : std::nullopt;
}

std::optional<QSize> measuredLongestSides(const QString& muxer, const QString& encoder, int version)
{
    const auto sides = numbersOf(valuesOf("longest", muxer, encoder, version));
    return sides && sides->size() == 2 ? std::optional(QSize(sides->at(0), sides->at(1))) : std::nullopt;
}

QList<int> dnxhdBitrates(const QString& size, const QString& frameRate, const QString& pixelFormat, bool interlaced,
                         int version)
{
    const QString key = QString("%1@%2%3/%4").arg(size, frameRate, interlaced ? "i" : "", pixelFormat);
    return numbersOf(valuesOf("bitrates", key, "dnxhd", version)).value_or(QList<int>());
}

std::optional<QList<int>> vorbisBitratesTaken(int sampleRate, int channels, int version)
{
    // libvorbis takes fewer bitrates the higher the rate, and none at all at the highest that were tried; above them,
    // such as at 192 kHz, it fails half-way as it does there.
    const QList<int> rates = measuredSampleRateCandidates();
    if (!rates.isEmpty() && sampleRate > *std::ranges::max_element(rates))
        sampleRate = *std::ranges::max_element(rates);
    // Beyond eight, ten, twelve and sixteen channels were tried: a count between takes what the next one above takes,
    // which needs more of each bitrate. Beyond sixteen it takes its own bitrate alone.
    constexpr std::array manyTried{10, 12, 16};
    if (channels > manyTried.back())
        return QList<int>();
    if (constexpr int mostOfEight = 8; channels > mostOfEight)
        channels = *std::ranges::lower_bound(manyTried, channels);
    return numbersOf(valuesOf("bitrates", QString("%1/%2").arg(sampleRate).arg(channels), "libvorbis", version));
}

QList<int> measuredSampleRateCandidates()
{
    return numbersOf(valuesOf("candidates", "rates", anyMuxer, 0)).value_or(QList<int>());
}

QList<int> measuredChannelCountCandidates()
{
    return numbersOf(valuesOf("candidates", "channels", anyMuxer, 0)).value_or(QList<int>());
}

QStringList measuredLayoutCandidates()
{
    return valuesOf("candidates", "layouts", anyMuxer, 0).value_or(QStringList());
}

QStringList measuredPixelFormatCandidates()
{
    return valuesOf("candidates", "pixels", anyMuxer, 0).value_or(QStringList());
}

QStringList encodersTriedIn(const QString& muxer)
{
    return valuesOf("encoders", muxer, anyMuxer, 0).value_or(QStringList());
}

namespace {

std::optional<MuxerRefusal> refusalIn(const QString& kind, const QString& muxer, const QString& encoder, int version)
{
    const Measured* refused = rowOf(kind, muxer, encoder, version);
    if (muxer == anyMuxer || !refused)
        return std::nullopt;
    // A refusal of the older version alone is lifted by the newest.
    const bool lifted = refused->version != 0 && refused->version < newest;
    return MuxerRefusal{lifted ? newest : 0};
}

} // namespace

std::optional<MuxerRefusal> muxerRefusal(const QString& muxer, const QString& encoder, int version)
{
    return refusalIn("refused", muxer, encoder, version);
}

bool copyMeasured(const QString& codec)
{
    return valuesOf("candidates", "copies", anyMuxer, 0).value_or(QStringList()).contains(codec);
}

std::optional<MuxerRefusal> copyRefusal(const QString& muxer, const QString& codec, const QString& sourceFormat,
                                        CopiedPicture picture, int version)
{
    // A codec is tried in the kinds of file that hold it in ways of their own, as "h264/matroska" or "aac/mpegts", and
    // of some of those again as a picture without B-frames, of large pictures or of times of their own is, the most
    // particular kind first.
    const QString ofItsFile = codec + '/' + sourceFormat;
    QStringList traits;
    for (const auto& [holds, trait] :
         {std::pair{picture.shownAsDecoded, "/in-order"}, std::pair{picture.largerThanPacks, "/large"},
          std::pair{picture.timesOwn, "/timed"}}) {
        if (holds)
            traits << trait;
    }
    // Each subset of the traits, in their order, of all of them first and of none last.
    const qsizetype subsets = qsizetype{1} << traits.size();
    QStringList kinds;
    for (qsizetype left = traits.size(); left >= 0; --left) {
        for (qsizetype subset = subsets - 1; subset >= 0; --subset) {
            if (std::popcount(static_cast<quint64>(subset)) != left)
                continue;
            QString kind = ofItsFile;
            for (qsizetype trait = 0; trait < traits.size(); ++trait) {
                if (subset & (qsizetype{1} << (traits.size() - 1 - trait)))
                    kind += traits[trait];
            }
            kinds << kind;
        }
    }
    for (const QString& kind : kinds) {
        if (copyMeasured(kind))
            return refusalIn("uncopied", muxer, kind, version);
    }
    return refusalIn("uncopied", muxer, codec, version);
}

} // namespace tovicut::catalog
