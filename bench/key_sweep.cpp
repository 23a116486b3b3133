// Every key of a preset that takes a number, from the program's own list of keys, against every class of what people
// type: plain numbers, units in small and capital letters, spaces, a comma, a fraction, a ratio, a sign, zero, a huge
// number, nothing and a word. Each key is tried in the first of a few jobs where two plain values give two lines; each
// text is put into a preset of that job, loaded and built, and the line is run with the real ffmpeg. A row is read as
// meant (its line is that of the number that the text means, and that number reaches ffmpeg), refused before the run
// with its reason, changed with a note of the job that says so, failed half-way, changed without a word, or of no
// effect (a key that no job of the sweep writes). Not part of the tests, since it takes minutes; scripts/key-sweep runs
// it in shards: [TOVICUT_TEST_FFMPEG=PATH] build/bench/key_sweep SHARD SHARDS > ROWS.tsv

#include "key_sweep_menus.h"
#include "typed_inputs.h"

#include "base/key_lines.h"
#include "base/numbers.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "presets/preset_keys.h"
#include "presets/preset_text.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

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

    /// What the job's notes say of the picture and the sound.
    [[nodiscard]] QStringList notes() const { return plan.StatusVideoNotes + plan.StatusAudioNotes; }
    /// The notes that `other` lacks: where the builder fitted a value, and said so.
    [[nodiscard]] QStringList notesBeyond(const Built& other) const
    {
        QStringList beyond;
        for (const QString& note : notes()) {
            if (!other.notes().contains(note))
                beyond << note;
        }
        return beyond;
    }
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

/// The number that the job holds in the key's field once a preset with `text` has been loaded.
std::optional<double> heldNumber(const batchObject& job, const QString& key, const QString& text)
{
    QString preset = presetText(job);
    preset.insert(qsizetype(std::strlen(keyLinesOpening)), keyLine(key, text) + "\r");
    batchObject loaded = job;
    applyPresetText(preset, loaded);
    for (const IndexedKey& held : everyKeyOf(loaded)) {
        if (held.name() == key)
            return held.key.text().toDouble();
    }
    return std::nullopt;
}

bool ranWell(const Built& line)
{
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(line.line); found != known.constEnd())
        return *found;
    return known[line.line] = runPlan(line.plan).succeeded;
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

/// The keys that hold the row of a menu of the settings pages. A text of one is read as meant where the job holds the
/// row that it names: which option each row writes is the menu's own table, and two rows may name one search.
QSet<QString> menuKeysOf(const batchObject& job)
{
    constexpr int mark = 987654;
    QSet<QString> keys;
    for (batchObject& marked : withEachMenuMarked(job, mark)) {
        for (const IndexedKey& key : everyKeyOf(marked)) {
            if (key.key.text() == QString::number(mark))
                keys.insert(key.name());
        }
    }
    return keys;
}

/// The plain values that a key is tried with, the typical one first: a job writes the key where two of them apart
/// give two lines.
std::vector<double> plainValuesOf(const TypedRule& rule)
{
    const double least = std::max(rule.least, -1e12);
    const double most = std::min(rule.most, 1e12);
    std::vector<double> values{std::clamp(typicalOf(rule.kind), least, most)};
    if (rule.kind == TypedKind::Whole && most - least < 1e6) {
        for (double next = least; next <= std::min(least + 6, most); ++next)
            values.push_back(next);
        for (const double share : {0.25, 0.5, 0.75})
            values.push_back(std::round(least + (most - least) * share));
        values.push_back(most);
    }
    return values;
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

    // A job of every record, for the fields of the pages' menus.
    const auto filtered = std::ranges::find_if(jobs, [](const batchObject& job) {
        return !job.EncodeFilterObjects.empty() && job.EncodeVideoStreamsObjects
               && !job.EncodeAudioStreamsObjects.empty();
    });
    const QSet<QString> menuKeys = filtered == jobs.end() ? QSet<QString>() : menuKeysOf(*filtered);

    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (int(k) % shards != shard)
            continue;
        const Candidate& key = keys[k];
        // The first job that has the key and writes two values of it apart, the typical first.
        std::optional<std::size_t> where;
        double a = plainValuesOf(key.rule).front();
        for (const double plain : plainValuesOf(key.rule)) {
            const double b = plain + stepOf(key.rule.kind) <= key.rule.most ? plain + stepOf(key.rule.kind)
                                                                            : plain - stepOf(key.rule.kind);
            for (std::size_t i = 0; i < jobs.size() && !where; ++i) {
                const auto names = numberKeysOf(jobs[i]);
                if (std::ranges::find(names, key.name, &Candidate::name) == names.end())
                    continue;
                const Built first = built(jobs[i], key.name, numberText(plain));
                const Built second = built(jobs[i], key.name, numberText(b));
                if (first.refusal.isEmpty() && second.refusal.isEmpty() && first.line != second.line) {
                    where = i;
                    a = plain;
                }
            }
            if (where)
                break;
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
        const Built typical = built(job, key.name, numberText(a));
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
            } else if (menuKeys.contains(key.name)) {
                const double meant = *input.meaning;
                const Built canonical = built(job, key.name, numberText(meant));
                outcome = canonical.refusal.isEmpty() && line.line == canonical.line
                                  && heldNumber(job, key.name, input.text) == meant
                              ? "meant"
                              : "changed";
                if (outcome == "changed")
                    detail = line.line.section('\n', 1);
            } else {
                // The number reaches the line where its neighbours give other lines: one that was cut or dropped
                // gives the line of its neighbour. A code for a choice, such as -1 for a side that follows the other,
                // is no neighbour of an amount.
                const double meant = *input.meaning;
                const double step = input.name == "huge" ? 1 : stepOf(key.rule.kind);
                const Built canonical = built(job, key.name, numberText(meant));
                bool apart = true;
                for (const double neighbour : {meant + step, meant - step}) {
                    if ((meant == 0 && neighbour < 0) || neighbour < key.rule.leastAmount)
                        continue;
                    // A neighbour that the builder fits to this number, and says so, leaves this one as it is.
                    const Built next = built(job, key.name, numberText(neighbour));
                    apart = apart
                            && (!next.refusal.isEmpty() || next.line != canonical.line
                                || !next.notesBeyond(canonical).isEmpty());
                }
                outcome = canonical.refusal.isEmpty() && line.line == canonical.line && apart ? "meant" : "changed";
                if (outcome == "changed" && !line.notesBeyond(typical).isEmpty()) {
                    outcome = "noted";
                    detail = line.notesBeyond(typical).join(' ');
                } else if (outcome == "changed") {
                    detail = line.line.section('\n', 1);
                }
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
    // The pages' rows name their fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const int shard = argc > 2 ? atoi(argv[1]) : 0;
    const int shards = argc > 2 ? std::max(atoi(argv[2]), 1) : 1;
    sweep(shard, shards);
    return 0;
}
