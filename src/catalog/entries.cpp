/*
 * Finds rows of the two catalog tables by name and picks the sound menus that apply to a job. The
 * searches go through findNamed, and what they return points into static tables, so it stays valid
 * until the program ends. soundOf ties the rest together: it tries the audio formats first, then
 * the entry of the job's container.
 */
#include "catalog/entries.h"

#include "base/text.h"

#include <algorithm>

namespace tovicut::catalog {
namespace {

template <typename T>
const T* findNamed(std::span<const T> table, QString T::*field, const QString& name)
{
    const auto found = std::ranges::find_if(table, [&](const T& row) { return sameText(row.*field, name); });
    return found == table.end() ? nullptr : &*found;
}

} // namespace

const Entry* Container::find(const QString& codec) const
{
    const auto* entry = findNamed<Entry>(entries, &Entry::codec, codec);
    // MOV's "AYUV" has a name but no sizes, so it counts as not found here, and entryOrDefault
    // answers with MOV's "H264" entry.
    return entry && !entry->picture.sizes.rows.isEmpty() ? entry : nullptr;
}

const Entry& Container::entryOrDefault(const QString& codec) const
{
    const Entry* entry = find(codec);
    // Every container's default codec has an entry, as the catalog's own test checks.
    return entry ? *entry : *find(defaultCodec); // NOLINT(clang-analyzer-core.uninitialized.UndefReturn)
}

const Container* findContainer(const QString& name)
{
    return findNamed(containers(), &Container::name, name);
}

const AudioFormat* findAudioFormat(const QString& name)
{
    return findNamed(audioFormats(), &AudioFormat::name, name);
}

const Container& containerOrMov(const JobSettings& job)
{
    const Container* container = findContainer(job.EncodeContainer);
    return container ? *container : *findContainer("MOV"); // NOLINT(clang-analyzer-core.uninitialized.UndefReturn)
}

const AudioFormat* audioFormatOf(const JobSettings& job)
{
    // "OGG" stands in both tables. With video it must mean the container, so the audio format is
    // ruled out before its name is looked up.
    if (job.EncodeVideoStreamsObjects && findContainer(job.EncodeContainer))
        return nullptr;
    return findAudioFormat(job.EncodeContainer);
}

const Sound& soundOf(const JobSettings& job)
{
    if (const AudioFormat* format = audioFormatOf(job))
        return format->sound;
    const auto& video = job.EncodeVideoStreamsObjects;
    // A job without video gets the sound of the container's default codec.
    return containerOrMov(job).entryOrDefault(video ? video->codec : QString()).sound;
}

} // namespace tovicut::catalog
