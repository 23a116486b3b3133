#include "presets/preset_text.h"

#include "base/key_lines.h"
#include "base/numbers.h"
#include "base/text.h"
#include "catalog/entries.h"
#include "model/stored_text.h"
#include "model/timecode.h"
#include "presets/preset_keys.h"
#include "presets/video_record.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tovicut {
namespace {

// The first two hold the last index of their list, the third the number of records.
constexpr char lastVideoKey[] = "VideoStreamsCount";
constexpr char lastAudioKey[] = "AudioStreamsCount";
constexpr char filterCountKey[] = "FilterStreamsCount";

/// The keys of a list's records end in the record's index.
QString indexText(std::size_t index)
{
    return QString::number(index);
}

/// A text that a preset held and that its field did not take is written back while the field is as the preset left it,
/// so that a job saved as a preset loses nothing of it.
using Untaken = std::vector<UntakenValue>;

QString linesOfKeys(const PresetKeys& keys, const Untaken& untaken, const QString& index = {})
{
    QString text;
    for (const PresetKey& key : keys) {
        const auto held = std::ranges::find_if(untaken, [&](const UntakenValue& value) {
            return value.key == key.name + index && value.standing == key.text();
        });
        text += key.line(index, held == untaken.end() ? std::nullopt : std::optional(held->text));
    }
    return text;
}

template <typename Record>
QString linesOfRecords(std::vector<Record>& records, const Untaken& untaken)
{
    QString text;
    for (std::size_t index = 0; index < records.size(); ++index)
        text += linesOfKeys(keysOf(records[index]), untaken, indexText(index));
    return text;
}

QString countLine(const char* name, int count, LineForm form = LineForm::TwoLines)
{
    return PresetKey{name, &count, form}.line({});
}

void readKeys(const KeyLines& lines, const PresetKeys& keys, Untaken& untaken, const QString& index = {})
{
    for (const PresetKey& key : keys) {
        if (const std::optional<QString> refused = key.read(lines, index))
            untaken.push_back({key.name + index, *refused, key.text()});
    }
}

template <typename Record>
void readRecords(const KeyLines& lines, std::vector<Record>& records, Untaken& untaken)
{
    for (std::size_t index = 0; index < records.size(); ++index)
        readKeys(lines, keysOf(records[index]), untaken, indexText(index));
}

/// The number that a count key holds, or 0 for one that the file lacks or leaves empty. Nothing where its reader does
/// not take the text, which is then held as untaken: the job keeps the records that it had.
std::optional<int> countIn(const KeyLines& lines, const char* name, const JobSettings& job, Untaken& untaken)
{
    const std::optional<QString> text = lines.value(name);
    if (!text || text->trimmed().isEmpty())
        return 0;
    const RecordCount& count = *std::ranges::find(recordCounts(), QString(name), &RecordCount::key);
    if (const std::optional<double> number = typedNumberOf(count.rule, *text))
        return int(*number);
    untaken.push_back({name, *text, QString::number(count.of(job))});
    return std::nullopt;
}

void readAdvanced(const KeyLines& lines, AdvancedObject& options, Untaken& untaken)
{
    const auto isBlank = [&lines](const char* name) { return lines.value(name) == QString(); };

    options.EncodeOption_264Partitions = Stored::Default;
    readKeys(lines, keysOf(options), untaken);
    if (isBlank("GOPSize"))
        options.EncodeOption_GOPSize = Stored::Auto;
    if (isBlank("TimeCodeStart"))
        options.EncodeOption_TimeCodeStart = defaultTimecodeStart(options.EncodeOption_TimecodeType);
}

void readVideo(const KeyLines& lines, batchObject& job)
{
    const std::optional<int> last = countIn(lines, lastVideoKey, job, job.EncodeUntakenValues);
    if (last)
        settleVideoRecord(job, last == -1);
    if (job.EncodeVideoStreamsObjects && last != -1)
        readKeys(lines, keysOf(*job.EncodeVideoStreamsObjects), job.EncodeUntakenValues, indexText(0));
}

/// A preset stores no stream numbers, so every record reads the source's first track: a preset of AAC and AC3 of one
/// film's track gives both of another film's main track, whatever tracks follow it.
void readAudio(const KeyLines& lines, batchObject& job)
{
    std::vector<AudioObject>& streams = job.EncodeAudioStreamsObjects;
    // The length of an external sound is what its probe told, which no preset holds: a record that names the same file
    // keeps it, or an offset that passes the whole sound could not be refused.
    QHash<QString, double> probedSeconds;
    for (const AudioObject& stream : streams) {
        if (!stream.ExternalFile.isEmpty() && stream.ExternalSeconds > 0)
            probedSeconds.insert(stream.ExternalFile, stream.ExternalSeconds);
    }
    if (const std::optional<int> last = countIn(lines, lastAudioKey, job, job.EncodeUntakenValues))
        streams.assign(*last + 1, {});
    readRecords(lines, streams, job.EncodeUntakenValues);
    for (AudioObject& stream : streams)
        stream.ExternalSeconds = probedSeconds.value(stream.ExternalFile);
    // A file cut short, or written by hand, may lack the codec, and ffmpeg takes no empty one: the format's own
    // stands in, as it does for a preset that is missing altogether.
    for (AudioObject& stream : streams) {
        if (stream.codec.isEmpty())
            stream.codec = catalog::soundOf(job).codecs.initial;
    }
}

void readFilters(const KeyLines& lines, batchObject& job)
{
    Untaken& untaken = job.EncodeUntakenValues;
    std::vector<FilterObject>& filters = job.EncodeFilterObjects;
    if (const std::optional<int> count = countIn(lines, filterCountKey, job, untaken))
        filters.assign(*count, {});
    readRecords(lines, filters, untaken);
    for (FilterObject& filter : filters)
        filter.CurvesASVFileDisplay = QFileInfo(filter.CurvesASVFile).fileName();
}

} // namespace

const std::vector<RecordCount>& recordCounts()
{
    // A preset may come from anywhere, and its counts must not exhaust the memory.
    constexpr int mostRecords = 1000;
    static const std::vector<RecordCount> counts{
        {lastVideoKey,
         {.kind = TypedKind::Whole, .least = -1, .most = 0},
         [](const JobSettings& job) { return job.EncodeVideoStreamsObjects ? 0 : -1; }},
        {lastAudioKey,
         {.kind = TypedKind::Whole, .least = -1, .most = mostRecords - 1},
         [](const JobSettings& job) { return int(job.EncodeAudioStreamsObjects.size()) - 1; }},
        {filterCountKey,
         {.kind = TypedKind::Count, .least = 0, .most = mostRecords},
         [](const JobSettings& job) { return int(job.EncodeFilterObjects.size()); }},
    };
    return counts;
}

QString presetText(JobSettings job)
{
    if (QString& partitions = job.EncodeAdvancedObject.EncodeOption_264Partitions; partitions.isEmpty())
        partitions = Stored::Default;

    const Untaken& untaken = job.EncodeUntakenValues;
    QString text = keyLinesOpening + QString("\r\r") + linesOfKeys(keysOf(job), untaken);
    if (job.EncodeMetadataObjects)
        text += linesOfKeys(keysOf(*job.EncodeMetadataObjects), untaken);
    text += linesOfKeys(keysOf(job.EncodeAdvancedObject), untaken);

    text += countLine(lastVideoKey, job.EncodeVideoStreamsObjects ? 0 : -1, LineForm::OneLine);
    if (job.EncodeVideoStreamsObjects)
        text += linesOfKeys(keysOf(*job.EncodeVideoStreamsObjects), untaken, indexText(0));
    text += countLine(lastAudioKey, static_cast<int>(job.EncodeAudioStreamsObjects.size()) - 1);
    text += linesOfRecords(job.EncodeAudioStreamsObjects, untaken);
    text += linesOfRecords(job.EncodeSubtitleObjects, untaken);
    text += countLine(filterCountKey, static_cast<int>(job.EncodeFilterObjects.size()));
    text += linesOfRecords(job.EncodeFilterObjects, untaken);
    return text + keyLinesClosing;
}

bool isPresetText(const QString& text)
{
    // The job's own keys come first in a file, so even one that was cut short has some of them.
    const KeyLines lines(text);
    JobSettings job;
    return std::ranges::any_of(keysOf(job), [&](const PresetKey& key) { return lines.value(key.name).has_value(); });
}

void applyPresetText(const QString& text, batchObject& job)
{
    const KeyLines lines(text);
    Untaken& untaken = job.EncodeUntakenValues;
    untaken.clear();
    readKeys(lines, keysOf(job), untaken);
    if (job.EncodeMetadataObjects)
        readKeys(lines, keysOf(*job.EncodeMetadataObjects), untaken);
    readAdvanced(lines, job.EncodeAdvancedObject, untaken);
    readVideo(lines, job);
    if (!job.AudioStreams.isEmpty())
        readAudio(lines, job);
    readRecords(lines, job.EncodeSubtitleObjects, untaken);
    readFilters(lines, job);
}

} // namespace tovicut
