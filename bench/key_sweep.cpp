// Every key of a preset that takes a number, from the program's own list of keys, against every class of what people
// type: plain numbers, units in small and capital letters, spaces, a comma, a fraction, a ratio, a sign, zero, a huge
// number, nothing and a word. Each key is tried in the first of a few jobs where two plain values give two lines; each
// text is put into a preset of that job, loaded and built, and the line is run with the real ffmpeg. A row is read as
// meant (its line is that of the number that the text means, and that number reaches ffmpeg), refused before the run
// with its reason, failed half-way, changed without a word, or of no effect (a key that no job of the sweep writes).
// Not part of the tests, since it takes minutes; scripts/key-sweep runs it in shards:
// [TOVICUT_TEST_FFMPEG=PATH] build/bench/key_sweep SHARD SHARDS > ROWS.tsv

#include "base/key_lines.h"
#include "base/numbers.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "presets/preset_keys.h"
#include "presets/preset_text.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

using namespace tovicut;

namespace {

QString makeSource()
{
    const QString path = scratchPath("source.mp4");
    runAndWait(testFFmpeg(), {"-hide_banner", "-y",
                              "-f",           "lavfi",
                              "-i",           "testsrc2=s=320x240:r=25:d=1",
                              "-f",           "lavfi",
                              "-i",           "sine=f=440:r=48000:d=1",
                              "-ac",          "2",
                              "-c:v",         "libx264",
                              "-pix_fmt",     "yuv420p",
                              "-c:a",         "aac",
                              "-shortest",    path});
    return path;
}

/// A job of the sweep, with the settings that open the ways that its keys take into the line.
struct Context {
    QString name;
    std::function<void(batchObject&)> open;
};

std::vector<Context> contexts(const QString& source)
{
    std::vector<Context> all;
    const auto presetJob = [source](const QString& preset, const std::function<void(batchObject&)>& more) {
        return [=](batchObject& job) {
            job = *makeJob(source, preset);
            if (more)
                more(job);
        };
    };
    const auto opened = [](batchObject& job) {
        AdvancedObject& advanced = job.EncodeAdvancedObject;
        advanced.EncodeOption_GOPAutoSet = false;
        advanced.EncodeOption_WriteTimeCode = true;
        if (job.EncodeVideoStreamsObjects) {
            job.EncodeVideoStreamsObjects->resolution = Stored::Custom;
            job.EncodeVideoStreamsObjects->resolutionX = "320";
            job.EncodeVideoStreamsObjects->resolutionY = "240";
        }
        for (AudioObject& audio : job.EncodeAudioStreamsObjects)
            audio.ExternalFile = job.sourcePath;
    };
    const auto manual = [opened](batchObject& job) {
        opened(job);
        if (job.EncodeVideoStreamsObjects) {
            job.EncodeVideoStreamsObjects->CRF = -1;
            job.EncodeVideoStreamsObjects->bitratePreset = 0;
            job.EncodeVideoStreamsObjects->bitrateManual = "800";
        }
    };
    for (const char* preset : {"H264 Main Profile [.mp4]", "H265 Main Profile [.mp4]", "MPEG TS Container [.ts]",
                               "WEBM Container [.webm]", "AVI Container [.avi]", "MPEG Container [.mpg]",
                               "PRORES Standard Profile [.mov]", "AVID DNxHD [.mov]", "FLV Container [.flv]"}) {
        all.push_back({preset, presetJob(preset, {})});
        all.push_back({QString(preset) + " opened", presetJob(preset, opened)});
        all.push_back({QString(preset) + " manual", presetJob(preset, manual)});
    }
    for (const FilterType& type : filterTypes()) {
        all.push_back({QString("H264 Main Profile [.mp4] with ") + type.text,
                       presetJob("H264 Main Profile [.mp4]", [kind = type.kind](batchObject& job) {
                           FilterObject filter = newFilter(kind);
                           filter.CropCustom = true;
                           filter.PadCustom = true;
                           job.EncodeFilterObjects = {filter};
                       })});
    }
    return all;
}

struct Built {
    QString refusal; ///< With its explanation; empty where the job was built
    QString line;
    RunPlan plan;
};

/// The preset of `job` with `key` set to `text`: the first line of a name wins.
Built built(const batchObject& job, const QString& key, const std::optional<QString>& text)
{
    QString preset = presetText(job);
    if (text)
        preset.insert(qsizetype(std::strlen(keyLinesOpening)), keyLine(key, *text) + "\r");
    else // Left out of the file, as a preset that lacks the key
        preset.remove(QRegularExpression("<key>" + QRegularExpression::escape(key) + "( [^<]*)?</key>",
                                         QRegularExpression::CaseInsensitiveOption));
    batchObject loaded = job;
    applyPresetText(preset, loaded);
    // The name of the output goes on to another where a run has left a file at it, and every line is held to others.
    QDir(scratchPath("out")).removeRecursively();
    QDir().mkpath(scratchPath("out"));
    Built result{.plan = planOf(loaded)};
    if (result.plan.refusal)
        result.refusal = result.plan.refusal->text + " " + result.plan.refusal->explanation;
    else
        result.line = result.plan.encode_FFmpegCommandLinePass1 + "\n" + result.plan.encode_FFmpegCommandLine;
    return result;
}

bool ranWell(const Built& line)
{
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(line.line); found != known.constEnd())
        return *found;
    return known[line.line] = runPlan(line.plan).succeeded;
}

double typicalOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Count: return 30;
    case TypedKind::Whole: return 2;
    case TypedKind::Decimal: return 0.4;
    case TypedKind::Kilobits: return 1500;
    case TypedKind::Megabytes: return 3;
    case TypedKind::Seconds: return 0.5;
    case TypedKind::Side: return 160;
    case TypedKind::Timecode: return 0;
    case TypedKind::Level: return 3.1;
    case TypedKind::FrameRate: return 15;
    case TypedKind::Hertz: return 32000;
    case TypedKind::Tag: return 0;
    }
    return 1;
}

double stepOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Decimal: return 0.2;
    case TypedKind::Level: return 0.9;
    case TypedKind::Kilobits: return 500;
    case TypedKind::Side: return 32;
    case TypedKind::Seconds: return 0.25;
    case TypedKind::Hertz: return 12000;
    default: return 1;
    }
}

const char* nameOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Count: return "count";
    case TypedKind::Whole: return "whole";
    case TypedKind::Decimal: return "decimal";
    case TypedKind::Kilobits: return "kbit/s";
    case TypedKind::Megabytes: return "MB";
    case TypedKind::Seconds: return "seconds";
    case TypedKind::Side: return "side";
    case TypedKind::Timecode: return "timecode";
    case TypedKind::Level: return "level";
    case TypedKind::FrameRate: return "fps";
    case TypedKind::Hertz: return "Hz";
    case TypedKind::Tag: return "tag";
    }
    return "";
}

bool isIntegral(TypedKind kind)
{
    return kind == TypedKind::Count || kind == TypedKind::Whole || kind == TypedKind::Side || kind == TypedKind::Hertz;
}

/// A class of input: its text for a key whose plain value is `plain`, and the number that it means, if any. Empty
/// means the key as the job has it.
struct Input {
    QString name;
    QString text;
    std::optional<double> meaning;
    bool asAbsent = false;
};

std::vector<Input> inputsFor(TypedKind kind, double plain)
{
    const QString a = numberText(plain);
    const bool seconds = kind == TypedKind::Seconds;
    const bool hasUnits = kind == TypedKind::Kilobits || kind == TypedKind::Megabytes || seconds
                          || kind == TypedKind::Hertz || kind == TypedKind::FrameRate;
    const QString small = kind == TypedKind::Kilobits    ? a + "k"
                          : kind == TypedKind::Megabytes ? a + "mb"
                          : seconds                      ? numberText(plain * 1000) + "ms"
                          : kind == TypedKind::Hertz     ? a + "hz"
                          : kind == TypedKind::FrameRate ? a + "fps"
                                                         : a + "k";
    const QString capital = kind == TypedKind::Kilobits    ? numberText(plain / 1000) + "M"
                            : kind == TypedKind::Megabytes ? a + "MB"
                            : seconds                      ? numberText(plain * 1000) + "MS"
                            : kind == TypedKind::Hertz     ? a + "Hz"
                            : kind == TypedKind::FrameRate ? a + "FPS"
                                                           : a + "M";
    const std::optional<double> unitMeaning = hasUnits ? std::optional(plain) : std::nullopt;
    const double fraction = kind == TypedKind::Level ? 0 : plain + 0.5;
    return {
        {"plain", a, plain},
        {"unit", small, unitMeaning},
        {"UNIT", capital, unitMeaning},
        {"spaces", "  " + a + " ", plain},
        {"comma", "1,5", std::nullopt},
        {"fraction", numberText(fraction),
         isIntegral(kind) || kind == TypedKind::Level ? std::nullopt : std::optional(fraction)},
        {"ratio", "3/2", kind == TypedKind::FrameRate ? std::optional(1.5) : std::nullopt},
        {"negative", "-" + a, -plain},
        {"zero", "0", 0},
        {"huge", "99999999999", 99999999999.0},
        {"empty", "", std::nullopt, true},
        {"text", "abc", std::nullopt},
        {"clock", "00:00:01.5", seconds ? std::optional(1.5) : std::nullopt},
    };
}

void print(const QStringList& fields)
{
    QStringList cleaned;
    for (const QString& field : fields)
        cleaned << QString(field).replace('\t', ' ').replace('\n', " | ");
    std::printf("%s\n", cleaned.join('\t').toUtf8().constData());
    std::fflush(stdout);
}

struct Candidate {
    QString name;
    TypedRule rule;
    bool holdsText = false; ///< An empty text is then the field's own empty text, as the window holds it too
};

/// The keys that take a number in a job, by their names with the index of their records.
std::vector<Candidate> numberKeysOf(batchObject& job)
{
    std::vector<Candidate> keys;
    for (const IndexedKey& key : everyKeyOf(job)) {
        if (const std::optional<TypedRule> rule = key.key.rule();
            rule && rule->kind != TypedKind::Timecode && rule->kind != TypedKind::Tag)
            keys.push_back({key.name(), *rule,
                            std::holds_alternative<QString*>(key.key.field)
                                || std::holds_alternative<Field::OriginalAsZero>(key.key.field)});
    }
    return keys;
}

void sweep(int shard, int shards)
{
    const QString source = makeSource();
    const std::vector<Context> all = contexts(source);
    std::vector<batchObject> jobs(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i].open(jobs[i]);

    // Every key of every job, each once, by its name.
    std::vector<Candidate> keys;
    QHash<QString, bool> seen;
    for (batchObject& job : jobs) {
        for (const Candidate& key : numberKeysOf(job)) {
            if (!std::exchange(seen[key.name], true))
                keys.push_back(key);
        }
    }

    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (int(k) % shards != shard)
            continue;
        const Candidate& key = keys[k];
        const double a =
            std::clamp(typicalOf(key.rule.kind), std::max(key.rule.least, -1e12), std::min(key.rule.most, 1e12));
        const double b =
            a + stepOf(key.rule.kind) <= key.rule.most ? a + stepOf(key.rule.kind) : a - stepOf(key.rule.kind);
        // The first job that has the key and writes two values of it apart.
        std::optional<std::size_t> where;
        for (std::size_t i = 0; i < jobs.size() && !where; ++i) {
            const auto names = numberKeysOf(jobs[i]);
            if (std::ranges::find(names, key.name, &Candidate::name) == names.end())
                continue;
            const Built first = built(jobs[i], key.name, numberText(a));
            const Built second = built(jobs[i], key.name, numberText(b));
            if (first.refusal.isEmpty() && second.refusal.isEmpty() && first.line != second.line)
                where = i;
        }
        const std::size_t at = where.value_or([&] {
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                const auto names = numberKeysOf(jobs[i]);
                if (std::ranges::find(names, key.name, &Candidate::name) != names.end())
                    return i;
            }
            return std::size_t{0};
        }());
        const batchObject& job = jobs[at];
        const Built absent = built(job, key.name, std::nullopt);
        for (const Input& input : inputsFor(key.rule.kind, a)) {
            const Built line = built(job, key.name, input.text);
            QString outcome;
            QString detail;
            if (!line.refusal.isEmpty()) {
                outcome = "refused";
                detail = line.refusal;
            } else if (!ranWell(line)) {
                outcome = "failed";
                detail = line.line.section('\n', 1);
            } else if (input.asAbsent) {
                outcome = line.line == absent.line || key.holdsText ? "meant" : "changed";
            } else if (!input.meaning) {
                // A text field holds what was typed, and only a job that it reaches is refused for it.
                outcome = !where && key.holdsText ? "no effect" : "changed";
            } else if (!where) {
                outcome = "no effect";
            } else {
                // The number reaches the line where its neighbours give other lines: one that was cut or dropped
                // gives the line of its neighbour.
                const double meant = *input.meaning;
                const double step = input.name == "huge" ? 1 : stepOf(key.rule.kind);
                const Built canonical = built(job, key.name, numberText(meant));
                bool apart = true;
                for (const double neighbour : {meant + step, meant - step}) {
                    if (meant == 0 && neighbour < 0)
                        continue;
                    const Built next = built(job, key.name, numberText(neighbour));
                    apart = apart && (!next.refusal.isEmpty() || next.line != canonical.line);
                }
                outcome = canonical.refusal.isEmpty() && line.line == canonical.line && apart ? "meant" : "changed";
                if (outcome == "changed")
                    detail = line.line.section('\n', 1);
            }
            print({key.name, nameOf(key.rule.kind), all[at].name, input.name, '"' + input.text + '"', outcome,
                   detail.left(300)});
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const int shard = argc > 2 ? atoi(argv[1]) : 0;
    const int shards = argc > 2 ? std::max(atoi(argv[2]), 1) : 1;
    sweep(shard, shards);
    return 0;
}
