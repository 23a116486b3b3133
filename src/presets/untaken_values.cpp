/*
 * Keeps the texts that a field refused, and tells the user about those that still matter. Each is
 * held with the text that its field had at that moment, and it counts only while the field still
 * gives that same text, so a later change to the field retires it without any call. Keys are found
 * by name through everyKeyOf, which needs a job that may be changed, so the functions that look
 * keys up work on copies.
 */
#include "presets/untaken_values.h"

#include "base/typed_values.h"
#include "presets/preset_keys.h"
#include "presets/preset_text.h"

#include <QStringList>

#include <algorithm>

namespace tovicut {
namespace {

/// The text of the key in the job, as a preset writes it.
std::optional<QString> keyText(const JobSettings& job, const QString& key)
{
    // The keys point into this copy, so the text has to be taken before it goes out of scope.
    JobSettings copy = job;
    for (const IndexedKey& each : everyKeyOf(copy)) {
        if (each.name() == key)
            return each.key.text();
    }
    return std::nullopt;
}

} // namespace

// Finds the key behind an edit by trying the edit on a copy and comparing texts. The first
// difference in file order wins, and an edit that changes no key's text gives nothing.
std::optional<QString> keyChangedBy(const batchObject& job, const std::function<void(batchObject&)>& mark)
{
    batchObject marked = job;
    mark(marked);
    JobSettings before = job;
    const std::vector<IndexedKey> keys = everyKeyOf(before);
    const std::vector<IndexedKey> changed = everyKeyOf(marked);
    // The edit may add or remove records, so the walk stops at the shorter list, and pairs whose
    // names differ are skipped.
    for (std::size_t at = 0; at < keys.size() && at < changed.size(); ++at) {
        if (keys[at].name() == changed[at].name() && keys[at].key.text() != changed[at].key.text())
            return keys[at].name();
    }
    return std::nullopt;
}

// A key holds one text at most. For a key that the job lacks, such as AudioCodec3 with two sounds,
// the old text is dropped and nothing new is held.
void holdUntakenText(JobSettings& job, const QString& key, const QString& text, const QString& field)
{
    dropUntakenText(job, key);
    if (const std::optional<QString> standing = keyText(job, key))
        job.EncodeUntakenValues.push_back({key, text, *standing, field});
}

void dropUntakenText(JobSettings& job, const QString& key)
{
    std::erase_if(job.EncodeUntakenValues, [&](const UntakenValue& value) { return value.key == key; });
}

std::optional<QString> untakenTextOf(const JobSettings& job, const QString& key)
{
    const auto held = std::ranges::find(job.EncodeUntakenValues, key, &UntakenValue::key);
    // If "abc" was refused for FPS0 while it stood at 25, the text is given back until the field
    // changes to, say, 30. A key whose record is gone gives nothing either.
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
    // Every text that the job still holds, each with what its field takes: a preset may hold several, and the user
    // mends them all at once.
    struct Held {
        const UntakenValue& value;
        TypedRule rule;
    };
    std::vector<Held> held;
    for (const UntakenValue& value : job.EncodeUntakenValues) {
        // Count keys such as AudioStreamsCount are not among the job's keys, so they are looked up
        // in recordCounts next.
        if (const auto key = std::ranges::find(keys, value.key, &IndexedKey::name);
            key != keys.end() && key->key.text() == value.standing && key->key.rule())
            held.push_back({value, *key->key.rule()});
        else if (const auto count = std::ranges::find(recordCounts(), value.key, &RecordCount::key);
                 count != recordCounts().end() && QString::number(count->of(job)) == value.standing)
            held.push_back({value, count->rule});
    }
    if (held.empty())
        return std::nullopt;
    QStringList texts;
    QStringList howTo;
    for (const auto& [value, rule] : held) {
        const QString field = value.field.isEmpty() ? value.key : value.field;
        texts << (value.field.isEmpty() ? QString("\"%1\" for %2").arg(value.text, value.key)
                                        : QString("%1 does not take \"%2\".").arg(value.field, value.text));
        // The field's name is put before the advice only when several texts are held and it would
        // be unclear which one is meant.
        howTo << (held.size() > 1 ? field + ": " : QString()) + howToType(rule);
    }
    // Values held while reading a preset carry no field name. A single one of them turns the whole
    // message to the preset's wording.
    const bool typed = std::ranges::all_of(held, [](const Held& each) { return !each.value.field.isEmpty(); });
    const QString text =
        typed ? texts.join(' ') : QString("The preset holds %1, which it does not take.").arg(texts.join(", "));
    return UserMessage{text, howTo.join(' ')
                                 + (typed ? " Set it in the window." : " Set it in the window, or mend the preset.")};
}

} // namespace tovicut
