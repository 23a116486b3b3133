/*
 * Turns a job's metadata settings into ffmpeg arguments: first what becomes of the source's tags,
 * then one "-metadata" pair for each filled field in the table. The builder and the query below
 * read the same Remove and Copy switches, so a change to one must be matched in the other.
 */
#include "commandline/output/metadata_options.h"

#include <utility>

namespace tovicut {
namespace {

using M = MetadataObject;

constexpr std::pair<const char*, QString M::*> tags[] = {
    {"title", &M::Title},
    // The MP4 muxer drops an "author", while each muxer writes an "artist" into its own field for whoever made it.
    {"artist", &M::Author},
    {"genre", &M::Genre},
    {"composer", &M::Composer},
    {"comment", &M::Comment},
    {"date", &M::Date},
    {"copyright", &M::Copyright},
    {"album", &M::Album},
    {"language", &M::Language},
    {"description", &M::Description},
    {"track", &M::Tracknumber},
    {"show", &M::Show},
    {"episode_id", &M::EpisodeID},
    {"service_name", &M::ServiceName},
    {"service_provider", &M::ServiceProvider},
};

} // namespace

QStringList BuildMetadataOptions(const JobSettings& job)
{
    if (!job.EncodeMetadataObjects)
        return {};

    const MetadataObject& metadata = *job.EncodeMetadataObjects;
    QStringList options;
    if (metadata.Remove)
        options << QStringList{"-map_metadata", "-1"};
    // With both switches set, "-1" is followed by "0", and `discardsSourceMetadata` accordingly
    // lets Copy outweigh Remove.
    if (metadata.Copy)
        options << QStringList{"-map_metadata", "0"};
    for (const auto& [key, field] : tags) {
        // An empty field is skipped, since "title=" would make ffmpeg delete that tag. The
        // parentheses build a QString first, as `key + '='` would be pointer arithmetic.
        if (const QString& value = metadata.*field; !value.isEmpty())
            options << "-metadata" << key + ('=' + value);
    }
    return options;
}

bool discardsSourceMetadata(const JobSettings& job)
{
    return job.EncodeMetadataObjects && job.EncodeMetadataObjects->Remove && !job.EncodeMetadataObjects->Copy;
}

} // namespace tovicut
