// Every key of a preset that holds a number, from the program's own list of keys, against every class of what people
// type: plain numbers, units in small and capital letters and with spaces, a comma, a fraction, a ratio, a sign, zero,
// the ends of each range and one past them, numbers beyond what 32 and 64 bits hold, forms that only a programmer
// writes, digits of another script, nothing and a word. Each key is tried in the first of a few jobs where two plain
// values give two lines; each text is put into a preset of that job, loaded and built, the line is run with the real
// ffmpeg and its output is read back. A row is meant (the file is whole and is what the number that the text means
// makes, as far as the file and the encoder's own report of what it used tell, and the line writes that number as the
// sweep's own table of units writes it), refused before the run with its
// reason, noted (changed, and the job says so), failed half-way (ffmpeg failed, or wrote a file that does not read
// back whole), changed without a word (the line is not that of the number meant), changed by the encoder without a
// word (it reported that it changed or ignored the value, or its file is that of the neighbouring value), or of no
// effect (a key that no job of the sweep writes). Not part of the tests, since it takes minutes; scripts/key-sweep runs
// it in shards: [TOVICUT_TEST_FFMPEG=PATH] build/bench/key_sweep SHARD SHARDS > ROWS.tsv

#include "key_sweep_menus.h"
#include "typed_inputs.h"

#include "base/command_words.h"
#include "base/key_lines.h"
#include "base/numbers.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "presets/preset_keys.h"
#include "presets/preset_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/scratch.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

using namespace tovicut;

namespace {

/// A second of a camera's pictures, grain included: a value that acts only on fine detail shows in the file.
QString makeSource()
{
    const QString path = scratchPath("source.mp4");
    runAndWait(testFFmpeg(), {"-hide_banner", "-y",
                              "-f",           "lavfi",
                              "-i",           "testsrc2=s=320x240:r=25:d=1,noise=alls=12:allf=t",
                              "-f",           "lavfi",
                              "-i",           "sine=f=440:r=48000:d=1",
                              "-ac",          "2",
                              "-c:v",         "libx264",
                              "-crf",         "12",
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
        // x264 takes its motion and frame settings only where no H264 profile decides them, and ProRes its quantizers
        // only from prores_ks.
        advanced.EncodeOption_264Profile = 0;
        advanced.EncodeOption_ProresEncoder = 1;
        if (job.EncodeVideoStreamsObjects) {
            job.EncodeVideoStreamsObjects->resolution = Stored::Custom;
            job.EncodeVideoStreamsObjects->resolutionX = "320";
            job.EncodeVideoStreamsObjects->resolutionY = "240";
        }
        // As the page sets it, with the length that the probe of the chosen file tells.
        for (AudioObject& audio : job.EncodeAudioStreamsObjects) {
            audio.ExternalFile = job.sourcePath;
            audio.ExternalSeconds = 1;
        }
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
    const QString mark = makePicture("mark.png", "blue");
    for (const FilterType& type : filterTypes()) {
        all.push_back({QString("H264 Main Profile [.mp4] with ") + type.text,
                       presetJob("H264 Main Profile [.mp4]", [kind = type.kind, mark](batchObject& job) {
                           FilterObject filter = newFilter(kind);
                           filter.CropCustom = true;
                           filter.PadCustom = true;
                           // What opens a filter's other keys to the line: bs2b's own levels, a box behind drawn
                           // text, a picture to mark with, a blur of the colours and of the alpha, and a fade.
                           filter.bs2bProfile = 3;
                           filter.DrawTextBox = true;
                           filter.WatermarkFile = mark;
                           filter.BoxBlurChromaRadius = 2;
                           filter.BoxBlurAlphaRadius = 2;
                           filter.FadeIn = 0.2; // An alpha to fade
                           filter.bs2bFcut = 700;
                           filter.bs2bFeed = 45;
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

/// What a line made: whether ffmpeg ended well, what it said, the file read back, the hash of its packets, and the
/// encoder's own report of the options that it used, where it writes one into the file.
struct Ran {
    bool ended = false;
    QString log;
    ReadBack back;
    QString hash;
    QString report;
};

QString reportIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(4 << 20);
    for (const char* mark : {"x264 - core", "x265 (build"}) {
        const qsizetype at = bytes.indexOf(mark);
        if (at < 0)
            continue;
        const qsizetype options = bytes.indexOf("options: ", at);
        if (options < 0)
            continue;
        const qsizetype end = bytes.indexOf('\0', options);
        return QString::fromLatin1(bytes.mid(options + 9, end < 0 ? 2000 : end - options - 9));
    }
    return {};
}

const Ran& ranOf(const Built& line)
{
    // Its nodes stay where they are as it grows, so that one row may hold several of them at once.
    static std::map<QString, Ran> known;
    if (const auto found = known.find(line.line); found != known.end())
        return found->second;
    Ran ran;
    const Conversion conversion = runPlan(line.plan);
    ran.ended = conversion.succeeded;
    ran.log = conversion.log;
    if (ran.ended && QFile::exists(conversion.output)) {
        ran.back = readBack(conversion.output);
        ran.report = reportIn(conversion.output);
        const ProgramOutput hashed = runAndWait(testFFmpeg(), {"-v", "error", "-i", conversion.output, "-map", "0",
                                                               "-c", "copy", "-f", "streamhash", "-hash", "md5", "-"});
        // A muxer's own header holds the time and the name of the file: the packets alone say what was encoded.
        ran.hash = QString::fromLatin1(hashed.data);
    }
    return known[line.line] = ran;
}

/// Where a file does not read back whole, as its reference (the job without the key) does: why.
QString faultOf(const Ran& ran, const Ran& reference)
{
    if (!ran.ended)
        return "ffmpeg failed";
    if (!ran.back.readable)
        return "unreadable: " + ran.back.error.left(120);
    for (const QString kind : {"video", "audio"}) {
        const auto streams = ran.back.ofKind(kind);
        const auto meant = reference.back.ofKind(kind);
        if (streams.size() < meant.size())
            return QString("%1 of %2 %3 streams").arg(streams.size()).arg(meant.size()).arg(kind);
        for (std::size_t i = 0; i < streams.size(); ++i) {
            const ReadStream& stream = *streams[i];
            if (stream.errors > 0 && (i >= meant.size() || meant[i]->errors == 0))
                return QString("%1 errors decoding the %2").arg(stream.errors).arg(kind);
            if ((kind == "video" && stream.frames == 0) || stream.seconds <= 0)
                return "no " + kind + " decoded";
            if (i < meant.size() && stream.seconds < 0.3 * meant[i]->seconds)
                return QString("%1 s of %2 decoded, of %3 s").arg(stream.seconds).arg(kind).arg(meant[i]->seconds);
        }
    }
    return {};
}

/// What the encoders said that they changed or left out, beyond what they say of the job without the key.
QStringList encoderWarnings(const Ran& ran, const Ran& reference)
{
    static const QRegularExpression told(
        R"(clamp|ignor|out of range|too many bits|capping|exceed|not supported|adjust|reduc|too (?:high|low|large|small))",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression address(R"(0x[0-9a-f]+|\d+(?:\.\d+)?)");
    const auto warnings = [](const QString& log) {
        QStringList found;
        for (const QString& line : log.split('\n')) {
            if (line.startsWith('[') || line.startsWith("x264 [") || line.startsWith("x265 ["))
                if (told.match(line).hasMatch())
                    found << QString(line).replace(address, "#");
        }
        return found;
    };
    const QStringList before = warnings(reference.log);
    QStringList beyond;
    for (const QString& line : warnings(ran.log)) {
        if (!before.contains(line))
            beyond << line;
    }
    return beyond;
}

/// What `ffmpeg -h filter=NAME` says of the filter's options, asked once for each filter.
QString helpOfFilter(const QString& name)
{
    static QHash<QString, QString> known;
    if (!known.contains(name))
        known[name] = QString::fromUtf8(runAndWait(testFFmpeg(), {"-hide_banner", "-h", "filter=" + name}).data);
    return known[name];
}

/// Whether ffmpeg tells that it took each number of the line that the neighbour's line lacks as it is written: the
/// encoder's own report of the options that it used holds it, or the filter that it belongs to declares a range that
/// holds it and refuses any other. A file alike to the neighbour's then shows only that the picture does not tell the
/// two numbers apart, as a threshold above every difference that it holds, or a search wider than its motion.
bool takenAsWritten(const Built& line, const Built& neighbour, const Ran& ran)
{
    static const QRegularExpression pair(R"((?:(?<![\w-])-|\b)([A-Za-z_][\w-]*)[= ](-?\d+(?:\.\d+)?)(?![\w.]))");
    QSet<QString> theirs;
    for (const auto& match : pair.globalMatch(neighbour.line))
        theirs.insert(match.captured(0));
    bool any = false;
    for (const auto& match : pair.globalMatch(line.line)) {
        if (theirs.contains(match.captured(0)))
            continue;
        any = true;
        const QString name = match.captured(1);
        const double value = match.captured(2).toDouble();
        const QRegularExpression reported("(?:^|\\s)" + QRegularExpression::escape(name) + "=(-?[\\d.]+)(?:\\s|$)");
        if (const auto told = reported.match(ran.report); told.hasMatch()) {
            if (std::abs(told.captured(1).toDouble() - value) > 1e-9)
                return false;
            continue;
        }
        // The filter is the last name before the number that ffmpeg knows as one: a text of drawtext's own may hold
        // quotes and colons.
        static const QRegularExpression named(R"((?:^|[\s,;\]"'\[])([a-z][a-z0-9_]*)=)");
        QString filter;
        for (const auto& each : named.globalMatch(line.line.left(match.capturedStart(0)))) {
            if (helpOfFilter(each.captured(1)).startsWith("Filter " + each.captured(1)))
                filter = each.captured(1);
        }
        const QRegularExpression declared("\\n\\s+" + QRegularExpression::escape(name)
                                          + "\\s+<\\w+>[^\\n]*\\(from (-?[\\d.e+]+) to (-?[\\d.e+]+)\\)");
        const auto range = declared.match(filter.isEmpty() ? QString() : helpOfFilter(filter));
        // drawtext declares no range for its font size, which it hands to FreeType: a probe of FT_Set_Pixel_Sizes
        // tells that FreeType takes any size up to 65535 pixels as it is, and a larger one as 65535.
        // Its position is an expression, evaluated as written and drawn on the picture's grid of whole pixels.
        const bool measured = filter == "drawtext"
                              && ((name == "fontsize" && value >= 1 && value <= 65535) || name == "x" || name == "y");
        if (!measured
            && (!range.hasMatch() || value < range.captured(1).toDouble() || value > range.captured(2).toDouble()))
            return false;
    }
    return any;
}

struct Candidate {
    QString name;
    TypedRule rule;
    bool holdsText = false;     ///< An empty text is then the field's own empty text, as the window holds it too
    bool hasReader = true;      ///< A text field that holds a number and that no reader of the program reads has none
    bool countsRecords = false; ///< The number of streams follows from it: a file is held to its own
};

/// The keys that hold a number in a job, by their names with the index of their records: every key with a reader, and
/// every text key whose value there is a number, which a reader ought to read.
std::vector<Candidate> numberKeysOf(batchObject& job)
{
    std::vector<Candidate> keys;
    for (const IndexedKey& key : everyKeyOf(job)) {
        const bool holdsText = std::holds_alternative<QString*>(key.key.field)
                               || std::holds_alternative<Field::OriginalAsZero>(key.key.field);
        if (const std::optional<TypedRule> rule = key.key.rule(); rule && rule->kind != TypedKind::Tag)
            keys.push_back({key.name(), *rule, holdsText});
        else if (!rule && std::holds_alternative<QString*>(key.key.field) && !key.key.text().trimmed().isEmpty()
                 && (typedDecimal(key.key.text()) || isTypedTimecode(key.key.text())))
            keys.push_back({key.name(),
                            TypedRule{.kind = typedDecimal(key.key.text()) ? TypedKind::Decimal : TypedKind::Timecode},
                            true, false});
    }
    // The counts of the preset's records, which the preset reader reads before their records.
    for (const RecordCount& count : recordCounts())
        keys.push_back({.name = count.key, .rule = count.rule, .countsRecords = true});
    return keys;
}

std::vector<Input> timecodeInputs()
{
    return {
        {"plain", "01:00:00:00", 3600, false, "01:00:00:00"},
        {"spaces", " 01:00:00:00 ", 3600, false, "01:00:00:00"},
        {"four parts", "1:2:3:4", 3723, false, "01:02:03:04"},
        {"frames over", "00:00:00:30", std::nullopt},
        {"fields over", "99:99:99:99", std::nullopt},
        {"dropped", "00:00:10;00", std::nullopt},
        {"clock 90", "00:00:90", std::nullopt},
        {"empty", "", std::nullopt, true},
        {"text", "abc", std::nullopt},
        {"tab", "\t01:00:00:00", 3600, false, "01:00:00:00"},
    };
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

/// The number in `word` that follows from the key's value `meant`, where the words of two lines of the values `a` and
/// `b` tell how: the same number, or one in proportion, as the bits of a rate in kbit/s are.
std::optional<QString> wordFor(const QString& wordA, const QString& wordB, double a, double b, double meant)
{
    static const QRegularExpression number(R"(-?\d+(?:\.\d+)?)");
    const QRegularExpressionMatch inA = number.match(wordA);
    const QRegularExpressionMatch inB = number.match(wordB);
    if (!inA.hasMatch() || !inB.hasMatch() || inA.capturedStart() != inB.capturedStart() || a == b)
        return std::nullopt;
    const double scale = (inB.captured().toDouble() - inA.captured().toDouble()) / (b - a);
    const double offset = inA.captured().toDouble() - scale * a;
    return QString(wordA).replace(inA.capturedStart(), inA.capturedLength(), numberText(scale * meant + offset));
}

/// The word that writes `meant` as the words of the plain values `a` and `b` write theirs, where each number that
/// differs between them is in proportion to the value, with nothing added: a level in hundredths as 0.5 for 50, a
/// red of 128 in a colour as 0x800000. None where the words differ otherwise, or a number is the value moved on.
std::optional<QString> scaledWordFor(const QString& wordA, const QString& wordB, double a, double b, double meant)
{
    static const QRegularExpression number(R"(0x[0-9a-fA-F]+|-?\d+(?:\.\d+)?)");
    const auto pieces = [](const QString& word) {
        std::vector<QRegularExpressionMatch> numbers;
        for (const auto& match : number.globalMatch(word))
            numbers.push_back(match);
        return numbers;
    };
    const auto valueOf = [](const QString& text) {
        return text.startsWith("0x") ? double(text.mid(2).toLongLong(nullptr, 16)) : text.toDouble();
    };
    const auto numbersA = pieces(wordA);
    const auto numbersB = pieces(wordB);
    if (numbersA.size() != numbersB.size() || a == b)
        return std::nullopt;
    QString written;
    qsizetype from = 0;
    bool any = false;
    for (std::size_t i = 0; i < numbersA.size(); ++i) {
        const QRegularExpressionMatch& inA = numbersA[i];
        const QRegularExpressionMatch& inB = numbersB[i];
        if (wordA.mid(from, inA.capturedStart() - from) != wordB.mid(from, inB.capturedStart() - from))
            return std::nullopt;
        written += wordA.mid(from, inA.capturedStart() - from);
        from = inA.capturedEnd();
        if (inA.captured() == inB.captured()) {
            written += inA.captured();
            continue;
        }
        const double scale = (valueOf(inB.captured()) - valueOf(inA.captured())) / (b - a);
        if (std::abs(valueOf(inA.captured()) - scale * a) > 1e-9 * std::max(1.0, std::abs(scale * a)))
            return std::nullopt;
        any = true;
        // To the billionth: a scale found from two hundredths is itself a little off.
        const double value = std::round(scale * meant * 1e9) / 1e9;
        if (inA.captured().startsWith("0x"))
            written +=
                "0x" + QString::number(qint64(std::llround(value)), 16).rightJustified(inA.capturedLength() - 2, '0');
        else
            written += numberText(value);
    }
    if (!any || wordA.mid(from) != wordB.mid(from))
        return std::nullopt;
    return written + wordA.mid(from);
}

/// The keys whose number the line writes moved on as well as scaled, by their own rule: a slider's position of which
/// the option takes one less, a sharpness in tenths about its middle of 15, and a switch kept as a number, which any
/// number above 0 turns on, as the fade's alpha: the line writes 1.
std::optional<QString> movedWordOf(const QString& key, double meant)
{
    struct Moved {
        const char* key;
        double scale;
        double offset;
    };
    static const Moved moved[] = {
        {"VideoVP8maxintrarate", 1, -1},
        {"VideoVP8ALTREFNRMaxFrames", 1, -1},
        {"FilterUnsharpenLumaAmount0", 0.1, -1.5},
        {"FilterUnsharpenChromaAmount0", 0.1, -1.5},
        {"FilterFadeAlpha0", 0, 1},
    };
    for (const Moved& each : moved) {
        if (key == each.key)
            return numberText(std::round((each.scale * meant + each.offset) * 1e9) / 1e9);
    }
    return std::nullopt;
}

/// Whether the line writes the number as the lines of the plain values write theirs, in proportion to it.
bool writesInScale(const Built& line, const Built& typical, const Built& stepped, double a, double b, double meant)
{
    const QStringList wordsA = splitWords(typical.line);
    const QStringList wordsB = splitWords(stepped.line);
    const QStringList words = splitWords(line.line);
    if (wordsA.size() != wordsB.size() || words.size() != wordsA.size() || wordsA == wordsB)
        return false;
    for (qsizetype i = 0; i < wordsA.size(); ++i) {
        if (wordsA[i] == wordsB[i])
            continue;
        if (scaledWordFor(wordsA[i], wordsB[i], a, b, meant) != words[i])
            return false;
    }
    return true;
}

/// Whether the plain ffmpeg line of the job, with the number that the refused text means in place of the typical one
/// and none of the program's own decisions about it, writes a whole file that is the number's: one line of one pass,
/// of which the typical and the stepped value change one word.
bool plainLineWrites(const Built& typical, const Built& stepped, double a, double b, double meant, double step,
                     const Ran& reference)
{
    if (!typical.refusal.isEmpty() || !stepped.refusal.isEmpty()
        || !typical.plan.encode_FFmpegCommandLinePass1.isEmpty() || !std::isfinite(meant) || std::abs(meant) > 1e15)
        return false;
    const QStringList wordsA = splitWords(typical.plan.encode_FFmpegCommandLine);
    const QStringList wordsB = splitWords(stepped.plan.encode_FFmpegCommandLine);
    if (wordsA.size() != wordsB.size() || wordsA.isEmpty())
        return false;
    // The plain line of a number, and the digest of its packets.
    const auto plainOf = [&](double number) -> std::optional<QStringList> {
        QStringList plain = wordsA;
        int changed = 0;
        for (qsizetype i = 0; i < wordsA.size(); ++i) {
            if (wordsA[i] == wordsB[i])
                continue;
            const std::optional<QString> word = wordFor(wordsA[i], wordsB[i], a, b, number);
            if (!word || ++changed > 1)
                return std::nullopt;
            plain[i] = *word;
        }
        if (changed != 1)
            return std::nullopt;
        plain.last() = scratchPath("plain/out." + QFileInfo(plain.last()).suffix());
        return plain;
    };
    const auto digestOf = [](const QString& output) {
        return runAndWait(testFFmpeg(), {"-v", "error", "-i", output, "-map", "0", "-c", "copy", "-f", "streamhash",
                                         "-hash", "md5", "-"})
            .data;
    };
    const std::optional<QStringList> plain = plainOf(meant);
    if (!plain)
        return false;
    const QString output = plain->last();
    QDir(scratchPath("plain")).removeRecursively();
    QDir().mkpath(scratchPath("plain"));
    const ProgramOutput ran = runAndWait(testFFmpeg(), QStringList{"-hide_banner", "-y"} + *plain);
    Ran plainRan{.ended = ran.exitCode == 0 && QFile::exists(output), .log = ran.messages};
    if (plainRan.ended) {
        plainRan.back = readBack(output);
        plainRan.report = reportIn(output);
    }
    if (!faultOf(plainRan, reference).isEmpty() || !encoderWarnings(plainRan, reference).isEmpty())
        return false;
    // A player's decoder of any codec of the sweep takes no picture with a side beyond the largest that the highest
    // level of H.264 and H.265 holds: ffmpeg's own decoder reads one of a million lines, no player shows it.
    constexpr int largestPlayedSide = 16384;
    for (const ReadStream* video : plainRan.back.ofKind("video")) {
        if (video->width > largestPlayedSide || video->height > largestPlayedSide)
            return false;
    }
    // The encoder's own report holds the number as written, where it tells of it.
    static const QRegularExpression pair(R"((?:^|\s)([a-z_]+)=(-?[\d.]+)(?=\s|$))");
    for (const auto& told : pair.globalMatch(plainRan.report)) {
        if (std::abs(told.captured(2).toDouble() - meant) > 1e-9
            && plain->join(' ').contains(
                QRegularExpression(told.captured(1) + "[= ]" + QRegularExpression::escape(numberText(meant)) + "\\b")))
            return false;
    }
    // A filter or an encoder that keeps a value of its own in place of one it does not take, as libbs2b does below its
    // least, writes the packets of the neighbouring value toward the typical one: the plain line makes nothing of it.
    const double neighbour = meant < a ? meant + step : meant - step;
    if (const std::optional<QStringList> next = plainOf(neighbour); next && neighbour != meant) {
        const QByteArray digest = digestOf(output);
        QStringList words = *next;
        words.last() = scratchPath("plain/next." + QFileInfo(output).suffix());
        if (runAndWait(testFFmpeg(), QStringList{"-hide_banner", "-y"} + words).exitCode == 0
            && digestOf(words.last()) == digest)
            return false;
    }
    return true;
}

/// Whether a number of the line is `meant` as the table of units of its kind writes it: with the unit that follows it,
/// or as a clock, "00:01:30" for 90 s. A kind whose numbers no factor writes, as a size in MB, writes any.
bool writesNumber(const QString& line, TypedKind kind, double meant)
{
    const std::vector<double> factors = writtenFactorsOf(kind);
    if (factors.empty())
        return true;
    // A size is written as "320x160".
    static const QRegularExpression number(R"((?<![0-9A-Za-wyz_.])(\d+(?:\.\d+)?)(k|M)?(?![\d.]))");
    static const QRegularExpression clock(R"((?<![\w.:])(\d+):(\d\d):(\d\d(?:\.\d+)?)(?![\d.:]))");
    std::vector<double> written;
    for (const auto& match : number.globalMatch(line)) {
        const double raw = match.captured(1).toDouble();
        written.push_back(raw);
        written.push_back(raw * (match.captured(2) == "k" ? 1e3 : match.captured(2) == "M" ? 1e6 : 1));
    }
    static const QRegularExpression ratio(R"((?<![\w.])(\d+)/(\d+)(?![\d.]))");
    for (const auto& match : ratio.globalMatch(line)) {
        if (const double below = match.captured(2).toDouble(); below > 0)
            written.push_back(match.captured(1).toDouble() / below);
    }
    for (const auto& match : clock.globalMatch(line))
        written.push_back(match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60
                          + match.captured(3).toDouble());
    return std::ranges::any_of(written, [&](double each) {
        return std::ranges::any_of(factors, [&](double factor) {
            const double value = std::abs(meant) * factor;
            // A rate in bits may be rounded to the bit.
            return std::abs(each - value) <= std::max(factor >= 1000 ? 0.5 : 1e-6, 1e-9 * value);
        });
    });
}

/// The rows whose outcome is wrong.
int sweep(int shard, int shards)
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

    // A run may take the keys of a list, one name a line, in place of all: the same keys before and after a change.
    if (const QString list = qEnvironmentVariable("TOVICUT_KEY_SWEEP_KEYS"); !list.isEmpty()) {
        QFile file(list);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList chosen = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            std::erase_if(keys, [&chosen](const Candidate& key) { return !chosen.contains(key.name); });
        }
    }
    if (qEnvironmentVariableIsSet("TOVICUT_KEY_SWEEP_LIST")) {
        for (const Candidate& key : keys)
            print({key.name, key.hasReader ? nameOf(key.rule.kind) : "none", menuKeys.contains(key.name) ? "menu" : "",
                   key.rule.least > -1e300 ? numberText(key.rule.least) : "",
                   key.rule.most < 1e300 ? numberText(key.rule.most) : "", key.rule.standIn ? key.rule.standIn : ""});
        return 0;
    }
    int wrong = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (int(k) % shards != shard)
            continue;
        const Candidate& key = keys[k];
        // The first job that has the key and writes two values of it apart, the typical first.
        std::optional<std::size_t> where;
        double a = plainValuesOf(key.rule).front();
        const bool isTimecode = key.rule.kind == TypedKind::Timecode;
        for (const double plain : plainValuesOf(key.rule)) {
            const double b = plain + stepOf(key.rule.kind) <= key.rule.most ? plain + stepOf(key.rule.kind)
                                                                            : plain - stepOf(key.rule.kind);
            for (std::size_t i = 0; i < jobs.size() && !where; ++i) {
                const auto names = numberKeysOf(jobs[i]);
                if (std::ranges::find(names, key.name, &Candidate::name) == names.end())
                    continue;
                const Built first = built(jobs[i], key.name, isTimecode ? "01:00:00:00" : numberText(plain));
                const Built second = built(jobs[i], key.name, isTimecode ? "02:00:00:00" : numberText(b));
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
        const bool timecode = key.rule.kind == TypedKind::Timecode;
        const double step = stepOf(key.rule.kind);
        const Built absent = built(job, key.name, std::nullopt);
        const Built typical = built(job, key.name, timecode ? "01:00:00:00" : numberText(a));
        const Ran& reference = ranOf(absent);
        // Whether the file shows the key at all: where a step of it writes the same packets, a value that the encoder
        // changes cannot be told from one that it honours.
        const Built stepped = built(job, key.name, numberText(a + step <= key.rule.most ? a + step : a - step));
        const bool visible = !timecode && where && stepped.refusal.isEmpty() && stepped.line != typical.line
                             && ranOf(typical).hash != ranOf(stepped).hash && !ranOf(typical).hash.isEmpty();
        // A menu's row that writes what no row writes has dropped its option.
        constexpr int noRow = 987654;
        const Built dropped = built(job, key.name, QString::number(noRow));
        const std::vector<Input> inputs = timecode ? timecodeInputs() : inputsFor(key.rule, a, step);
        for (const Input& input : inputs) {
            const Built line = built(job, key.name, input.text);
            QString outcome;
            QString detail;
            const auto judgeFile = [&] {
                const Ran& ran = ranOf(line);
                if (const QString fault = faultOf(ran, key.countsRecords ? ran : reference); !fault.isEmpty()) {
                    outcome = "failed";
                    detail = fault + " | " + line.line.section('\n', 1);
                    return false;
                }
                return true;
            };
            if (!line.refusal.isEmpty()) {
                outcome = "refused";
                detail = line.refusal;
                // A refusal is held to the plain line of the number that the text means.
                const double b = a + step <= key.rule.most ? a + step : a - step;
                // Only a number within the range that the key offers: a count, a size, a rate or a level is none below
                // 0.
                const bool unsigned_ = key.rule.kind == TypedKind::Count || key.rule.kind == TypedKind::Side
                                       || key.rule.kind == TypedKind::Hertz || key.rule.kind == TypedKind::Kilobits
                                       || key.rule.kind == TypedKind::Megabytes || key.rule.kind == TypedKind::Level;
                const double least = unsigned_ ? std::max(key.rule.least, 0.0) : key.rule.least;
                const bool inRange = input.meaning && *input.meaning >= least && *input.meaning <= key.rule.most;
                if (inRange && where && !timecode
                    && plainLineWrites(typical, stepped, a, b, *input.meaning, step, reference))
                    outcome = "possible";
            } else if (!judgeFile()) {
            } else if (input.asAbsent) {
                outcome = line.line == absent.line || key.holdsText ? "meant" : "changed";
            } else if (!input.meaning) {
                // A text field holds what was typed, and only a job that it reaches is refused for it. A text that the
                // job fits to what ffmpeg takes, and says so, is noted.
                outcome = !where && key.holdsText ? "no effect" : "changed";
                detail = line.line.section('\n', 1);
                if (outcome == "changed" && !line.notesBeyond(absent).isEmpty()) {
                    outcome = "noted";
                    detail = line.notesBeyond(absent).join(' ');
                }
            } else if (!where && !timecode) {
                outcome = "no effect";
            } else {
                const double meant = *input.meaning;
                const QString meantText = input.canonical.isEmpty() ? numberText(meant) : input.canonical;
                const Built canonical = built(job, key.name, meantText);
                bool apart = true;
                if (menuKeys.contains(key.name)) {
                    // Which option each row writes is the menu's own table, and two rows may name one search; a row
                    // that writes what no row writes has dropped the option.
                    apart = heldNumber(job, key.name, input.text) == meant
                            && (line.line != dropped.line || meant == heldNumber(job, key.name, "0"));
                } else if (!timecode) {
                    // The number reaches the line where its neighbours give other lines: one that was cut or dropped
                    // gives the line of its neighbour. A code for a choice, such as -1 for a side that follows the
                    // other, is no neighbour of an amount.
                    const double near = input.name.contains("huge") || std::abs(meant) > 1e9 ? 1 : step;
                    for (const double neighbour : {meant + near, meant - near}) {
                        if ((meant == 0 && neighbour < 0) || neighbour < key.rule.leastAmount
                            || meant < key.rule.leastAmount)
                            continue;
                        // A neighbour that the builder fits to this number, and says so, leaves this one as it is.
                        const Built next = built(job, key.name, numberText(neighbour));
                        apart = apart
                                && (!next.refusal.isEmpty() || next.line != canonical.line
                                    || !next.notesBeyond(canonical).isEmpty());
                    }
                }
                // What was typed means the number where it writes the number's line, or a file that is the number's
                // to the packet, as a position of 3/2 is that of 1.5.
                const bool asCanonical =
                    line.line == canonical.line
                    || (canonical.refusal.isEmpty() && !ranOf(line).hash.isEmpty()
                        && ranOf(line).hash == ranOf(canonical).hash && !menuKeys.contains(key.name));
                outcome = canonical.refusal.isEmpty() && asCanonical && apart ? "meant" : "changed";
                // The number reaches the line as the sweep's table of units writes it, not only as the program writes
                // the plain number: a rate in kbit/s or in bits, a time in seconds or a clock, a count as it is. A line
                // that writes each number one more is the canonical number's line too.
                // A count of records is held to the streams of the file, not to a number of the line; a number that
                // the line writes in proportion to the value, as the lines of two plain values write theirs, is
                // written as meant too.
                if (outcome == "meant" && !menuKeys.contains(key.name) && !timecode && meant != 0
                    && meant >= key.rule.leastAmount && line.line != absent.line && !key.countsRecords
                    && !writesNumber(line.line, key.rule.kind, meant)
                    && !writesInScale(line, typical, stepped, a, a + step <= key.rule.most ? a + step : a - step,
                                      meant)) {
                    // The typical value may write no option at all, as a balance of 0, and a value far from it may
                    // be written otherwise, as a tempo below half is a chain of filters: the two values next to the
                    // number, toward the middle of the range, tell then.
                    const double middle = (std::max(key.rule.least, -1e12) + std::min(key.rule.most, 1e12)) / 2;
                    const double inward = meant > middle ? -step : step;
                    const double first = meant + inward;
                    const double second = first + inward;
                    const Built next = built(job, key.name, numberText(first));
                    const Built nextButOne = built(job, key.name, numberText(second));
                    const std::optional<QString> moved = movedWordOf(key.name, meant);
                    const bool writesMoved = moved
                                             && line.line.contains(QRegularExpression(
                                                 "[ =]" + QRegularExpression::escape(*moved) + "(?![\\d.])"));
                    if (!writesMoved
                        && (!next.refusal.isEmpty() || !nextButOne.refusal.isEmpty()
                            || !writesInScale(line, next, nextButOne, first, second, meant)))
                        outcome = "changed";
                }
                if (outcome == "meant") {
                    // The line means what was typed: the encoder may still change it.
                    const QStringList told = encoderWarnings(ranOf(line), reference);
                    const Ran& ran = ranOf(line);
                    if (!told.isEmpty()) {
                        outcome = "encoder";
                        detail = told.join(" | ");
                    } else if (visible && !menuKeys.contains(key.name) && meant >= key.rule.leastAmount) {
                        // Its file is that of the neighbour toward the middle of the range: the encoder cut it there.
                        const double middle = (std::max(key.rule.least, -1e12) + std::min(key.rule.most, 1e12)) / 2;
                        const double inward = meant > middle ? meant - step : meant + step;
                        const Built next = built(job, key.name, numberText(inward));
                        if (next.refusal.isEmpty() && next.line != line.line && ranOf(next).hash == ran.hash
                            && !takenAsWritten(line, next, ran)) {
                            outcome = "encoder";
                            detail = "the file of " + numberText(inward) + " | " + ran.report.left(200);
                        }
                    }
                }
                // What the job says beyond what it says without the key, or with its typical value where the job
                // without the key needs the same note: the typical value may need a note itself.
                const QStringList beyond = !line.notesBeyond(absent).isEmpty() || !typical.refusal.isEmpty()
                                               ? line.notesBeyond(absent)
                                               : line.notesBeyond(typical);
                // A note counts where it tells what became of the value: it holds the number.
                const bool tellsOfValue = std::ranges::any_of(beyond, [&](const QString& note) {
                    return note.contains(numberText(meant)) || note.contains(input.text.trimmed());
                });
                if ((outcome == "changed" || outcome == "encoder") && !beyond.isEmpty() && tellsOfValue) {
                    outcome = "noted";
                    detail = beyond.join(' ');
                } else if (outcome == "changed") {
                    detail = line.line.section('\n', 1);
                }
            }
            wrong += isWrongOutcome(outcome) ? 1 : 0;
            print({key.name, key.hasReader ? nameOf(key.rule.kind) : "none", all[at].name, input.name,
                   '"' + input.text + '"', outcome, detail.left(300)});
        }
    }
    return wrong;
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
    return sweep(shard, shards) == 0 ? 0 : 1;
}
