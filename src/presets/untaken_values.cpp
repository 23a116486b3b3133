#include "presets/untaken_values.h"

#include "base/typed_values.h"
#include "presets/preset_keys.h"

#include <algorithm>

namespace tovicut {
namespace {

/// The text of the key in the job, as a preset writes it.
std::optional<QString> keyText(const JobSettings& job, const QString& key)
{
    JobSettings copy = job;
    for (const IndexedKey& each : everyKeyOf(copy)) {
        if (each.name() == key)
            return each.key.text();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> keyChangedBy(const batchObject& job, const std::function<void(batchObject&)>& mark)
{
    batchObject marked = job;
    mark(marked);
    JobSettings before = job;
    const std::vector<IndexedKey> keys = everyKeyOf(before);
    const std::vector<IndexedKey> changed = everyKeyOf(marked);
    for (std::size_t at = 0; at < keys.size() && at < changed.size(); ++at) {
        if (keys[at].name() == changed[at].name() && keys[at].key.text() != changed[at].key.text())
            return keys[at].name();
    }
    return std::nullopt;
}

void holdUntakenText(JobSettings& job, const QString& key, const QString& text)
{
    dropUntakenText(job, key);
    if (const std::optional<QString> standing = keyText(job, key))
        job.EncodeUntakenValues.push_back({key, text, *standing});
}

void dropUntakenText(JobSettings& job, const QString& key)
{
    std::erase_if(job.EncodeUntakenValues, [&](const UntakenValue& value) { return value.key == key; });
}

std::optional<QString> untakenTextOf(const JobSettings& job, const QString& key)
{
    const auto held = std::ranges::find(job.EncodeUntakenValues, key, &UntakenValue::key);
    if (held == job.EncodeUntakenValues.end() || keyText(job, key) != held->standing)
        return std::nullopt;
    return held->text;
}

std::optional<UserMessage> untakenRefusalOf(const JobSettings& job)
{
    if (job.EncodeUntakenValues.empty())
        return std::nullopt;
    JobSettings settings = job;
    const std::vector<IndexedKey> keys = everyKeyOf(settings);
    for (const UntakenValue& value : job.EncodeUntakenValues) {
        const auto key = std::ranges::find(keys, value.key, &IndexedKey::name);
        if (key == keys.end() || key->key.text() != value.standing || !key->key.rule())
            continue;
        return UserMessage{
            QString("The preset holds \"%1\" for %2, which it does not take.").arg(value.text, value.key),
            howToType(*key->key.rule()) + " Set it in the window, or mend the preset."};
    }
    return std::nullopt;
}

} // namespace tovicut
