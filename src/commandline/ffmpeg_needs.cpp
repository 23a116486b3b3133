/*
 * Checks a planned job against the ffmpeg in use by reading the arguments of its runs. The entry
 * point at the end collects the extraction, scan and main runs from the plan; each is split into
 * its outputs, and the encoders, muxer and filters that an output names are looked up in the
 * capabilities. What is absent there becomes a refusal on the build state. The plan's lines, scans
 * and output names must be final by then, because the arguments are matched against those names
 * word for word.
 */
#include "commandline/ffmpeg_needs.h"

#include "base/text.h"
#include "commandline/audio_encoder.h"
#include "commandline/stored_line.h"
#include "commandline/target_type.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tovicut {
namespace {

enum class StreamKind { Video, Audio, Subtitles };

struct Encoder {
    StreamKind kind;
    QString name;
};

/// What one output of a run needs of ffmpeg.
struct OutputNeeds {
    QString file; ///< Empty for an output that the run adds at its end, as a DVD image's VOB files
    std::vector<Encoder> encoders;
    std::vector<Encoder> targetEncoders; ///< Those of a "-target", which count where the output names none of a kind
    // Stays empty until "-f" or "-target" names one; muxerOf then goes by the file's extension.
    QString muxer;
    QStringList filters;
};

/// The muxer that ffmpeg picks for an extension when no "-f" names one; both versions pick the same.
constexpr std::pair<const char*, const char*> guessedMuxers[] = {
    {"3g2", "3g2"},        {"3gp", "3gp"},  {"aac", "adts"},       {"ac3", "ac3"},      {"amv", "amv"},
    {"asf", "asf"},        {"avi", "avi"},  {"cavs", "cavsvideo"}, {"dv", "dv"},        {"flac", "flac"},
    {"flv", "flv"},        {"gif", "gif"},  {"gxf", "gxf"},        {"h264", "h264"},    {"m2ts", "mpegts"},
    {"m2v", "mpeg2video"}, {"m4a", "ipod"}, {"m4v", "ipod"},       {"mka", "matroska"}, {"mkv", "matroska"},
    {"mov", "mov"},        {"mp2", "mp2"},  {"mp3", "mp3"},        {"mp4", "mp4"},      {"mpeg", "mpeg"},
    {"mpg", "mpeg"},       {"mxf", "mxf"},  {"ogg", "ogg"},        {"ogv", "ogv"},      {"rm", "rm"},
    {"ts", "mpegts"},      {"vob", "svcd"}, {"wav", "wav"},        {"webm", "webm"},    {"wma", "asf"},
    {"wmv", "asf"},
};

// Takes the old and new spellings alike and drops the stream index, so "-c:a:1" and "-acodec" both
// give Audio. An option without a stream kind, such as a bare "-c", gives nothing.
std::optional<StreamKind> encoderOption(const QString& word)
{
    if (word == "-vcodec")
        return StreamKind::Video;
    if (word == "-acodec")
        return StreamKind::Audio;
    if (word == "-scodec")
        return StreamKind::Subtitles;
    static const QRegularExpression option(R"(^-(?:c|codec):([vas])(?::\d+)?$)");
    const auto match = option.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    return kind == "v" ? StreamKind::Video : kind == "a" ? StreamKind::Audio : StreamKind::Subtitles;
}

bool isFilterOption(const QString& word)
{
    static const QRegularExpression option(R"(^-(?:vf|af|lavfi|filter_complex|filter(?::[va](?::\d+)?)?)$)");
    return option.match(word).hasMatch();
}

/// The names of the filters in a graph. A value may hold any character, escaped or in quotes.
QStringList filterNamesIn(const QString& graph)
{
    // Splits at the commas and semicolons outside quotes, then takes the name that begins each
    // piece: "[0:v]scale=1280:720,crop=640:480[a];[a]hqdn3d" gives scale, crop and hqdn3d.
    QStringList names;
    QString current;
    bool quoted = false;
    const auto close = [&] {
        // Link labels before the name are skipped, and the name ends at the first other character,
        // such as "=". A blank piece adds nothing.
        static const QRegularExpression name(R"(^\s*(?:\[[^\]]*\]\s*)*([A-Za-z0-9_]+))");
        if (const auto match = name.match(current); match.hasMatch())
            names << match.captured(1);
        current.clear();
    };
    for (qsizetype i = 0; i < graph.size(); ++i) {
        const QChar c = graph[i];
        if (quoted) {
            quoted = c != '\'';
            // Blanks stand in for quoted and escaped characters, so that a comma or bracket within
            // a value neither splits the graph nor passes for syntax.
            current += ' ';
        } else if (c == '\'') {
            quoted = true;
            current += ' ';
        } else if (c == '\\') {
            ++i;
            current += ' ';
        } else if (c == ',' || c == ';') {
            close();
        } else {
            current += c;
        }
    }
    // No separator follows the last filter, so it is closed here.
    close();
    return names;
}

/// Reads the options of every output of a run, whose output files are among `outputs`. A "-target" is the job's.
std::vector<OutputNeeds> needsOf(const QStringList& arguments, const QStringList& outputs,
                                 const std::optional<Target>& target)
{
    // Whatever stands before the last input belongs to an input.
    const qsizetype lastInput = arguments.lastIndexOf("-i");
    // One entry is open from the start, so back() is valid for options that come before the first
    // output name.
    std::vector<OutputNeeds> needs(1);
    // Starts behind the last "-i" and its file name, or at the first word when the run has no
    // input.
    for (qsizetype i = lastInput < 0 ? 0 : lastInput + 2; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const QString value = arguments.value(i + 1);
        OutputNeeds& output = needs.back();
        if (outputs.contains(word)) {
            output.file = word;
            // This may move the entries and leave the reference above dangling, so the loop goes
            // on at once without touching it.
            needs.emplace_back();
            continue;
        }
        // A copied stream needs no encoder, and neither does an option at the very end, whose
        // value reads as empty.
        if (const auto kind = encoderOption(word); kind && !isAnyOf(value, {"", "copy"})) {
            output.encoders.push_back({*kind, value});
        } else if (word == "-f") {
            output.muxer = value;
        } else if (word == "-target") {
            if (target) {
                output.muxer = target->muxer;
                output.targetEncoders = {{StreamKind::Video, target->videoEncoder},
                                         {StreamKind::Audio, target->audioEncoder}};
            }
        } else if (isFilterOption(word)) {
            output.filters << filterNamesIn(value);
        } else {
            continue;
        }
        // Steps over the value just used, so that it is not read as an option or an output. Other
        // options are passed one word at a time, since nothing here tells whether they take a
        // value.
        ++i;
    }
    // Each output name opens a new entry, so a run that ends with one leaves a spare. A sole entry
    // stays even without a file, and its needs are still checked.
    if (needs.back().file.isEmpty() && needs.size() > 1)
        needs.pop_back();
    // Waits until all words are read, as an encoder may be named after "-target". With "-target"
    // and "-vcodec mpeg2video", only the target's audio encoder is added.
    for (OutputNeeds& output : needs) {
        for (const Encoder& chosen : output.targetEncoders) {
            if (std::ranges::none_of(output.encoders, [&](const Encoder& own) { return own.kind == chosen.kind; }))
                output.encoders.push_back(chosen);
        }
    }
    return needs;
}

// A named muxer wins over the extension. Case is ignored, so "film.MKV" gives matroska; an
// extension outside the table gives an empty text, which the caller leaves unchecked.
QString muxerOf(const OutputNeeds& output)
{
    if (!output.muxer.isEmpty() || output.file.isEmpty())
        return output.muxer;
    const QString extension = QFileInfo(output.file).suffix().toLower();
    const auto* row = std::ranges::find_if(guessedMuxers, [&](const auto& each) { return extension == each.first; });
    return row == std::end(guessedMuxers) ? QString() : QString(row->second);
}

/// The codec as the settings window names it.
QString shownCodec(const BuildState& build, const Encoder& encoder)
{
    // Only the wording of a refusal depends on this. Audio records are resolved to encoders again
    // to find the first that matches; failing that, the encoder's own name is shown in capitals.
    if (encoder.kind == StreamKind::Video && build.video && encoder.name == build.videoEncoder)
        return build.video->codec;
    if (encoder.kind == StreamKind::Audio) {
        for (const AudioObject& audio : build.job.EncodeAudioStreamsObjects) {
            const AudioEncoder chosen = audioEncoderOf(audio.codec, build.job.EncodeContainer,
                                                       build.job.EncodeAdvancedObject, build.context.capabilities);
            if (chosen.name == encoder.name)
                return audio.codec;
        }
    }
    return encoder.name.toUpper();
}

QString kindText(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Video: return "video";
    case StreamKind::Audio: return "audio";
    case StreamKind::Subtitles: return "subtitles";
    }
    return {};
}

// Carries on after a refusal, so one run can report several lacks.
void refuseWhatOneRunLacks(BuildState& build, const QStringList& arguments, const QStringList& outputs)
{
    const FFmpegCapabilities& ffmpeg = build.context.capabilities;
    for (const OutputNeeds& output : needsOf(arguments, outputs, targetOf(build.job))) {
        for (const Encoder& encoder : output.encoders) {
            if (!ffmpeg.hasEncoder(encoder.name)) {
                build.refuse("This FFmpeg cannot write " + shownCodec(build, encoder) + ' ' + kindText(encoder.kind)
                                 + '.',
                             "It has no " + encoder.name + " encoder. Choose another codec or another FFmpeg.");
            }
        }
        if (const QString muxer = muxerOf(output); !muxer.isEmpty() && !ffmpeg.hasMuxer(muxer)) {
            // The message prefers the extension, as in ".mkv"; an output without one is described
            // by its muxer.
            const QString extension = QFileInfo(output.file).suffix();
            build.refuse("This FFmpeg cannot write " + (extension.isEmpty() ? muxer : '.' + extension) + " files.",
                         "It has no " + muxer + " muxer. Choose another container or another FFmpeg.");
        }
        for (const QString& filter : output.filters) {
            if (!ffmpeg.hasFilter(filter)) {
                build.refuse("This FFmpeg lacks a filter that the job needs.",
                             "It has no " + filter + " filter. Remove the filter or choose another FFmpeg.");
            }
        }
    }
}

} // namespace

void refuseWhatFFmpegLacks(BuildState& build)
{
    const RunPlan& plan = build.plan;
    // A name missing from this list would not end its output, and the options of two outputs would
    // run together.
    const QStringList outputs = plan.outputs() + plan.VOBFiles + QStringList{"/dev/null", "-"};
    std::vector<QStringList> runs;
    if (plan.subtitleExtraction)
        runs.push_back(plan.subtitleExtraction->arguments);
    // An empty scan asks for nothing and passes, so it needs no test here.
    runs.push_back(plan.cropScan);
    runs.push_back(plan.loudnessScan);
    for (const QString& line : plan.lines())
        runs.push_back(argumentsOf(line, plan));
    for (const QStringList& run : runs)
        refuseWhatOneRunLacks(build, run, outputs);
}

} // namespace tovicut
