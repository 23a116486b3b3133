/*
 * Works out which ffmpeg muxer will write a job's output, and answers from that name how the muxer
 * treats timestamps, seeking and copied sound. A target type decides first, then a container or
 * codec that forces a "-f", and last the file's extension. The questions further down take the
 * muxer as plain text, so they depend on the exact lower-case names that the two tables give.
 */
#include "commandline/state/output_muxer.h"

#include "base/text.h"
#include "commandline/state/target_type.h"
#include "model/stored_text.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tovicut {
namespace {

constexpr std::pair<const char*, const char*> muxers[] = {
    {"ASF", "asf"},     {"AVCHD", "mpegts"}, {"AVI", "avi"}, {"MPEG TS", "mpegts"},
    {"MPEG PS", "vob"}, {"MXF", "mxf"},      {"OGG", "ogg"},
};

/// The muxer that ffmpeg picks for an extension when no "-f" names one; both versions pick the same.
constexpr std::pair<const char*, const char*> guessedMuxers[] = {
    {"3g2", "3g2"},        {"3gp", "3gp"},  {"aac", "adts"},       {"ac3", "ac3"},      {"amv", "amv"},
    {"asf", "asf"},        {"avi", "avi"},  {"cavs", "cavsvideo"}, {"dv", "dv"},        {"flac", "flac"},
    {"flv", "flv"},        {"gif", "gif"},  {"gxf", "gxf"},        {"h264", "h264"},    {"m2ts", "mpegts"},
    {"m2v", "mpeg2video"}, {"m4a", "ipod"}, {"m4v", "ipod"},       {"mka", "matroska"}, {"mkv", "matroska"},
    {"mov", "mov"},        {"mp2", "mp2"},  {"mp3", "mp3"},        {"mp4", "mp4"},      {"mpeg", "mpeg"},
    {"mpg", "mpeg"},       {"mxf", "mxf"},  {"ogg", "ogg"},        {"ogv", "ogv"},      {"rm", "rm"},
    {"ts", "mpegts"},      {"vob", "svcd"}, {"wav", "wav"},        {"webm", "webm"},    {"wma", "asf"},
    {"wmv", "asf"},
};

// Shared by both public overloads, which differ only in the file whose extension is read when
// neither a target nor a "-f" names the muxer.
QString outputMuxerOf(const JobSettings& job, const QString& file)
{
    if (const auto target = targetOf(job))
        return target->muxer;
    const QString forced = forcedMuxerOf(job);
    return forced.isEmpty() ? muxerForFile(file) : forced;
}

} // namespace

QString forcedMuxerOf(const JobSettings& job)
{
    for (const auto& [container, muxer] : muxers) {
        if (sameText(job.EncodeContainer, container))
            return muxer;
    }
    // ".m4v" selects the iPod muxer, which refuses these codecs.
    const QString codec = job.EncodeVideoStreamsObjects ? job.EncodeVideoStreamsObjects->codec : QString();
    // Reached only when the container matches no row of `muxers`. A job without a video stream has
    // an empty codec here and leaves the choice to the extension.
    if (sameText(job.EncodeFileExtension, ".m4v") && isAnyOf(codec, {"H265", "MPEG2VIDEO", "MJPEG"}))
        return "mp4";
    return {};
}

QString muxerForFile(const QString& file)
{
    // Only the part after the last dot counts, in lower case because the table is compared
    // exactly: "Film.MKV" finds "mkv".
    const QString extension = QFileInfo(file).suffix().toLower();
    const auto* row = std::ranges::find_if(guessedMuxers, [&](const auto& each) { return extension == each.first; });
    return row == std::end(guessedMuxers) ? QString() : QString(row->second);
}

QString outputMuxerOf(const BuildState& build)
{
    return outputMuxerOf(build.job, build.plan.outputFile);
}

QString outputMuxerOf(const JobSettings& job)
{
    // The extension is passed with its dot, as ".mkv", which QFileInfo reads as a file name with
    // the suffix "mkv".
    return outputMuxerOf(job, job.EncodeFileExtension);
}

QString soundCopyMuxerOf(const JobSettings& job, const QString& muxer)
{
    const bool bluRayMode =
        job.EncodeAdvancedObject.EncodeOption_MpegTSm2tsMode || sameText(job.EncodeFileExtension, ".m2ts");
    // "m2ts" tells kinds of copied sound apart and is no name for a "-f". The mode changes nothing
    // for a muxer other than "mpegts".
    return muxer == "mpegts" && bluRayMode ? QString("m2ts") : muxer;
}

bool keepsNoShowingTimes(const QString& muxer)
{
    return muxer == "avi";
}

bool timesFramesByDecoding(const QString& muxer)
{
    return keepsNoShowingTimes(muxer) || muxer == "asf";
}

bool isSoughtByPacketTimes(const QString& muxer)
{
    // Both ways of choosing have to be covered: a .vob guessed by its extension is "svcd", while
    // the MPEG PS container forces "vob".
    return isAnyOf(muxer, {"mpegts", "vob", "mpeg", "svcd", "dvd", "vcd"});
}

bool placesKeyFramesForSeeking(const QString& muxer, const QString& encoder, const AdvancedObject& advanced)
{
    const QString length = advanced.EncodeOption_GOPSize.trimmed();
    // Blank, "-" and the stored automatic value all mean that no length was chosen; a length such
    // as "250" leaves the key frames to the job, and so does `EncodeOption_GOPAutoSet`.
    const bool leftToEncoder = length.isEmpty() || length == "-" || sameText(length, Stored::Auto);
    return leftToEncoder && !advanced.EncodeOption_GOPAutoSet && isAnyOf(encoder, {"libx264", "libx265"})
           && isSoughtByPacketTimes(muxer);
}

int soundBlockSamplesOf(const QString& muxer)
{
    constexpr int gxfBlock = 32768;
    return muxer == "gxf" ? gxfBlock : 0;
}

bool copyLosesMp3Start(const QString& muxer, const QString& codec, const QString& inputFormat)
{
    // The codec is cut at its first space, so "mp3 (mp3float)" counts as "mp3", and the reader's
    // name is split because ffmpeg lists its aliases together, as in "matroska,webm".
    return muxer == "mp3" && sameText(codec.section(' ', 0, 0), "mp3") && inputFormat.split(',').contains("matroska");
}

} // namespace tovicut
