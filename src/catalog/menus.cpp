/*
 * Assembles a job's menus from the catalog's rows. Both forms of menusFor go through menusOf,
 * which takes the container's rows for the video codec, or its sound alone for a job without
 * video, and then lets the job's own format, extension and audio format narrow or replace them. A
 * small table of extensions that are tied to one codec decides which extensions are offered and
 * whether sound fits beside the picture. Nothing is kept between calls, and the job is only read.
 */
#include "catalog/menus.h"

#include "base/numbers.h"
#include "base/text.h"
#include "catalog/entries.h"
#include "catalog/fixed_formats.h"
#include "catalog/format_limits.h"

#include <algorithm>
#include <iterator>

namespace tovicut {
namespace {

using namespace catalog;

// Where the sound does not exist, the four audio menus stay as they came in: empty for a caller
// that passes {}, the container's own for menusOf.
Menus withSound(Menus menus, const Sound& sound)
{
    if (sound.exists()) {
        menus.audioCodecs = sound.codecs.rows;
        menus.sampleRates = sound.sampleRates.rows;
        menus.audioBitrates = sound.bitrates.rows;
        menus.channels = sound.channels.rows;
    }
    return menus;
}

Menus menusWithVideo(const JobSettings& job, const VideoObject& video, const QString& sourcePixelFormat)
{
    // The container's rows come first, so that they remain wherever the video matches no DV or
    // DNxHD format with rows of its own.
    Menus menus = SelectContainer(containerOrMov(job).name, video.codec);
    if (const DvFormat* format = dvFormatOf(video))
        menus.frameRates = format->frameRates.rows;
    if (const auto format = dnxhdFormatOf(video, sourcePixelFormat))
        menus.videoBitrates = format->bitrates.rows;
    return menus;
}

/// An extension that chooses the muxer of one codec's stream. Only DV's holds sound beside the picture.
struct StreamExtension {
    const char* extension;
    const char* codec;
    bool holdsSound;
    bool offeredForCopies; ///< A copied picture may be of the codec, which only its source tells, and a run checks
};

constexpr StreamExtension streamExtensions[] = {
    {".dv", "DVVIDEO", true, true},
    {".h264", "H264", false, false},
    {".m2v", "MPEG2VIDEO", false, false},
};

// Null means an ordinary extension, which callers take as no restriction. The pointer leads into a
// constant table and stays valid.
const StreamExtension* streamExtensionOf(const QString& extension)
{
    const auto* found = std::ranges::find_if(
        streamExtensions, [&](const StreamExtension& row) { return sameText(extension, row.extension); });
    return found == std::end(streamExtensions) ? nullptr : found;
}

// An empty codec matches no row of the table, so a job without video loses ".dv", ".h264" and
// ".m2v" here.
QStringList extensionsOf(const Container& container, const QString& videoCodec)
{
    QStringList extensions = container.extensions;
    extensions.removeIf([&](const QString& extension) { return !extensionHoldsCodec(extension, videoCodec); });
    return extensions;
}

QStringList extensionsFor(const JobSettings& job)
{
    const Container* container = findContainer(job.EncodeContainer);
    if (!container || audioFormatOf(job))
        return {job.EncodeFileExtension};

    // Sound alone in a video container, as in a ".wma" file, is an audio format too.
    const bool hasOwnExtension = indexOfText(container->extensions, job.EncodeFileExtension) < 0;
    // Without video, an extension that the container does not list stays as the only row. One that
    // it does list falls through to the container's filtered list.
    if (!job.EncodeVideoStreamsObjects && hasOwnExtension)
        return {job.EncodeFileExtension};
    return extensionsOf(*container, job.EncodeVideoStreamsObjects ? job.EncodeVideoStreamsObjects->codec : QString());
}

Menus menusOf(const JobSettings& job, const QString& sourcePixelFormat)
{
    const auto& video = job.EncodeVideoStreamsObjects;
    Menus menus =
        video ? menusWithVideo(job, *video, sourcePixelFormat) : SelectAudioContainer(containerOrMov(job).name);
    // Replaces the extensions from SelectContainer, which are filtered by the default codec where
    // the job's codec has no entry. Here the job's own codec decides, so a copied picture keeps
    // ".dv" but not ".h264".
    menus.extensions = extensionsFor(job);
    // The muxer that ".dv" chooses carries 16-bit PCM alone inside the frames of its picture, whatever the container
    // offers beside DV video in a file of its own.
    if (const StreamExtension* stream = streamExtensionOf(job.EncodeFileExtension); stream && stream->holdsSound) {
        menus.audioCodecs.removeIf(
            [](const QString& codec) { return codec != Stored::PassThru && codec != streamExtensionSound; });
    }

    // Comes last, so that an audio format's rows take the place of those from the container.
    const AudioFormat* format = audioFormatOf(job);
    return format ? withSound(menus, format->sound) : menus;
}

} // namespace

Menus menusFor(const JobSettings& job)
{
    return menusOf(job, {});
}

Menus menusFor(const batchObject& job)
{
    return menusOf(job, job.VideoPixelFormat);
}

Menus SelectContainer(const QString& container, const QString& videoCodec)
{
    const Container* found = findContainer(container);
    if (!found)
        return {};

    // The entry may be the default one, so the extensions below are filtered by its codec and not
    // by the one asked for. That keeps all the rows speaking of the same codec.
    const Entry& entry = found->entryOrDefault(videoCodec);
    Menus menus{.extensions = extensionsOf(*found, entry.codec),
                .videoCodecs = {Stored::PassThru},
                .sizes = entry.picture.sizes.rows,
                .frameRates = entry.picture.frameRates.rows,
                .videoBitrates = entry.picture.bitrates.rows};
    for (const Entry& offered : found->entries)
        menus.videoCodecs << offered.codec;
    return withSound(menus, entry.sound);
}

Menus SelectAudioContainer(const QString& container)
{
    // Audio formats are tried first, so a name that is both, such as "OGG", gives the audio
    // format's rows.
    if (const AudioFormat* format = findAudioFormat(container))
        return withSound({}, format->sound);
    if (const Container* found = findContainer(container))
        return withSound({}, found->entryOrDefault({}).sound);
    return {};
}

bool extensionHoldsCodec(const QString& extension, const QString& videoCodec)
{
    // "PassThru" passes for ".dv" alone among the tied extensions, while an extension outside the
    // table takes any codec, even an empty one.
    const StreamExtension* row = streamExtensionOf(extension);
    return !row || sameText(videoCodec, row->codec)
           || (row->offeredForCopies && sameText(videoCodec, Stored::PassThru));
}

std::optional<QString> codecOfExtension(const QString& extension)
{
    const StreamExtension* row = streamExtensionOf(extension);
    return row ? std::optional<QString>(row->codec) : std::nullopt;
}

bool extensionHoldsSound(const QString& extension)
{
    const StreamExtension* row = streamExtensionOf(extension);
    return !row || row->holdsSound;
}

bool rateFollowsSize(const JobSettings& job)
{
    return sameText(job.EncodeContainer, "GXF");
}

QString frameRateOfLines(int lines)
{
    // The rate is compared with the number at the head of the menu's own row, within rounding. A
    // line count without a measured rate falls to PAL's row.
    const std::optional<double> measured = measuredRateOfLines("gxf", lines);
    return measured && qFuzzyCompare(*measured, leadingNumber(ntscRate)) ? ntscRate : palRate;
}

QStringList videoContainerNames()
{
    QStringList names;
    for (const Container& container : containers())
        names << container.name;
    return names;
}

QStringList fourccTags()
{
    return {"XVID", "DIVX", "DX50", "DV25", "DV50", "FMP4", "MP2T", "MP2V",
            "MP4T", "MP4V", "MPEG", "MPG4", "MX5N", "MX5P", "XDV9"};
}

} // namespace tovicut
