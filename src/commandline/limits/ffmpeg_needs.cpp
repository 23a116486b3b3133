/*
 * Checks the encoders, muxers and filters that a job uses against the capabilities of the ffmpeg
 * in use, and refuses the job over those that are absent. The parts come from two places: the list
 * in the build's plan, and the words that the user typed, which are scanned into records of the
 * same type. Both pass through one lookup, which chooses the wording by the kind of part.
 */
#include "commandline/limits/ffmpeg_needs.h"

#include "commandline/state/filter_text.h"

#include <QRegularExpression>

namespace tovicut {
namespace {

using Kind = FFmpegPart::Kind;

std::optional<Kind> encoderOption(const QString& word)
{
    if (word == "-vcodec")
        return Kind::VideoEncoder;
    if (word == "-acodec")
        return Kind::AudioEncoder;
    if (word == "-scodec")
        return Kind::SubtitleEncoder;
    // "-c:v" and "-codec:a:1" match, with "v" and "a" captured. A bare "-c" does not, as it names
    // no kind of stream.
    static const QRegularExpression option(R"(^-(?:c|codec):([vas])(?::\d+)?$)");
    const auto match = option.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    return kind == "v" ? Kind::VideoEncoder : kind == "a" ? Kind::AudioEncoder : Kind::SubtitleEncoder;
}

bool isFilterOption(const QString& word)
{
    static const QRegularExpression option(R"(^-(?:vf|af|lavfi|filter_complex|filter(?::[va](?::\d+)?)?)$)");
    return option.match(word).hasMatch();
}

/// What the options that the user typed for the output name of ffmpeg. The builder knows the rest.
std::vector<FFmpegPart> typedParts(const QStringList& arguments)
{
    std::vector<FFmpegPart> parts;
    // Stops one word before the end, so an option typed last without a value is passed over.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const QString& value = arguments[i + 1];
        // "copy" names no encoder to look up, so "-c:v copy" adds no part.
        if (const auto kind = encoderOption(word); kind && value != "copy") {
            parts.push_back({.kind = *kind, .name = value});
        } else if (word == "-f") {
            parts.push_back({.kind = Kind::Muxer, .name = value});
        } else if (isFilterOption(word)) {
            for (const QString& filter : filterNamesIn(value))
                parts.push_back({.kind = Kind::Filter, .name = filter});
        } else {
            continue;
        }
        // Steps over the value just read, so that it is not taken for an option: in "-c:v libx264
        // -f mp4", the index goes from 0 to 2. Other words advance by one, since an option may
        // have no value.
        ++i;
    }
    return parts;
}

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::VideoEncoder: return "video";
    case Kind::AudioEncoder: return "audio";
    case Kind::SubtitleEncoder: return "subtitles";
    case Kind::Muxer:
    case Kind::Filter: break;
    }
    return {};
}

} // namespace

std::optional<UserMessage> lackOf(const FFmpegCapabilities& ffmpeg, const FFmpegPart& part)
{
    switch (part.kind) {
    case Kind::VideoEncoder:
    case Kind::AudioEncoder:
    case Kind::SubtitleEncoder: {
        if (ffmpeg.hasEncoder(part.name))
            return std::nullopt;
        // Typed parts carry no shown text, so "libx264" would appear as "LIBX264 video".
        const QString codec = part.shown.isEmpty() ? part.name.toUpper() : part.shown;
        return UserMessage{"This FFmpeg cannot write " + codec + ' ' + kindText(part.kind) + '.',
                           "It has no " + part.name + " encoder. Choose another codec or another FFmpeg."};
    }
    case Kind::Muxer:
        if (ffmpeg.hasMuxer(part.name))
            return std::nullopt;
        return UserMessage{"This FFmpeg cannot write " + (part.shown.isEmpty() ? part.name : part.shown) + " files.",
                           "It has no " + part.name + " muxer. Choose another container or another FFmpeg."};
    case Kind::Filter:
        if (ffmpeg.hasFilter(part.name))
            return std::nullopt;
        return UserMessage{"This FFmpeg lacks a filter that the job needs.",
                           "It has no " + part.name + " filter. Remove the filter or choose another FFmpeg."};
    }
    return std::nullopt;
}

void refuseWhatFFmpegLacks(BuildState& build)
{
    const auto refuseIfLacking = [&](const FFmpegPart& part) {
        if (const auto refusal = lackOf(build.context.capabilities, part))
            build.refuse(refusal->text, refusal->explanation);
    };
    for (const FFmpegPart& part : build.plan.ffmpegParts)
        refuseIfLacking(part);
    for (const FFmpegPart& part : typedParts(build.CustomEncodeArgs))
        refuseIfLacking(part);
}

} // namespace tovicut
