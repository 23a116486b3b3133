/*
 * Merges one job's settings into another by copying everything and then restoring the target's
 * records where the source has none to replace them.
 */
#include "model/job_settings.h"

#include <utility>

namespace tovicut {
namespace {

template <typename Record>
void keepFromTarget(std::optional<Record>& copied, const std::optional<Record>& target)
{
    // If either side has no record, the target's state wins, so a missing one stays missing.
    if (!copied || !target)
        copied = target;
}

template <typename Record>
void keepFromTarget(std::vector<Record>& copied, const std::vector<Record>& target)
{
    // With one source record and three in the target, the result is the source's first, then the
    // target's second and third.
    if (target.size() > copied.size())
        copied.insert(copied.end(), target.begin() + std::ssize(copied), target.end());
}

} // namespace

void CopyBatchSettings(const JobSettings& source, JobSettings& target)
{
    // Works on a copy, so the target's records stay readable until the final move.
    JobSettings copied = source;
    keepFromTarget(copied.EncodeVideoStreamsObjects, target.EncodeVideoStreamsObjects);
    keepFromTarget(copied.EncodeMetadataObjects, target.EncodeMetadataObjects);
    keepFromTarget(copied.EncodeAudioStreamsObjects, target.EncodeAudioStreamsObjects);
    keepFromTarget(copied.EncodeFilterObjects, target.EncodeFilterObjects);
    keepFromTarget(copied.EncodeSubtitleObjects, target.EncodeSubtitleObjects);
    target = std::move(copied);
}

QString soundTrackTitle(const JobSettings& job, std::size_t index)
{
    return QString("Audio %1 (%2)").arg(index + 1).arg(job.EncodeAudioStreamsObjects.at(index).codec);
}

} // namespace tovicut
