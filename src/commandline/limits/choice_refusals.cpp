#include "commandline/limits/choice_refusals.h"

#include "base/text.h"
#include "catalog/format_limits.h"
#include "commandline/limits/ffmpeg_needs.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/audio_encoder.h"
#include "commandline/streams/video_options.h"
#include "model/stored_text.h"

#include <functional>

namespace tovicut {
namespace {

using Refusal = std::optional<UserMessage>;

/// The job with the choice in place of its own.
JobSettings withChoice(const JobSettings& job, const Choice& choice)
{
    JobSettings chosen = job;
    if (const auto* video = std::get_if<QString VideoObject::*>(&choice.field)) {
        if (chosen.EncodeVideoStreamsObjects)
            *chosen.EncodeVideoStreamsObjects.*(*video) = choice.value;
    } else if (choice.stream >= 0 && choice.stream < std::ssize(chosen.EncodeAudioStreamsObjects)) {
        chosen.EncodeAudioStreamsObjects[choice.stream].*std::get<QString AudioObject::*>(choice.field) = choice.value;
    }
    return chosen;
}

/// A codec whose stream the job's muxer takes nothing of, as measured of the encoder that the builder writes for it.
Refusal refusedByMuxer(const JobSettings& job, const FFmpegCapabilities& ffmpeg, const QString& encoder,
                       const QString& codec, const QString& kind)
{
    const auto refusal = catalog::muxerRefusal(outputMuxerOf(job), encoder, ffmpeg.majorVersion);
    if (!refusal)
        return std::nullopt;
    const QString text = QString("%1 files cannot hold %2 %3").arg(job.EncodeContainer, codec.toUpper(), kind);
    const QString another = QString("Choose another %1 codec or another container").arg(kind);
    if (refusal->heldFrom == 0)
        return UserMessage{text + '.', another + '.'};
    return UserMessage{text + " with this FFmpeg.", another + QString(", or FFmpeg %1.").arg(refusal->heldFrom)};
}

/// What the builder would refuse once it has chosen the encoder, answered here for a value that is not chosen yet.
Refusal lackedEncoder(const FFmpegCapabilities& ffmpeg, const QString& encoder, const QString& codec,
                      FFmpegPart::Kind kind)
{
    if (encoder.isEmpty() || encoder == "copy")
        return std::nullopt;
    return lackOf(ffmpeg, {.kind = kind, .name = encoder, .shown = codec});
}

Refusal refusalOfVideoCodec(const JobSettings& job, const FFmpegCapabilities& ffmpeg, const Choice& choice)
{
    // A target writes its own codec, and a copy none.
    if (ownTargetOf(job) || sameText(choice.value, Stored::PassThru))
        return std::nullopt;
    const QString encoder = videoEncoderOf(job);
    if (Refusal refusal = refusedByMuxer(job, ffmpeg, encoder, choice.value, "video"))
        return refusal;
    return lackedEncoder(ffmpeg, encoder, choice.value, FFmpegPart::Kind::VideoEncoder);
}

Refusal refusalOfAudioCodec(const JobSettings& job, const FFmpegCapabilities& ffmpeg, const Choice& choice)
{
    if (ownTargetOf(job) || choice.stream < 0 || choice.stream >= std::ssize(job.EncodeAudioStreamsObjects))
        return std::nullopt;
    const AudioObject& audio = job.EncodeAudioStreamsObjects[choice.stream];
    // A file of its own has a container of its own.
    const QString container = audio.EncodeAudioSaveSeperate ? QString() : job.EncodeContainer;
    const AudioEncoder encoder = audioEncoderOf(choice.value, container, job.EncodeAdvancedObject, ffmpeg);
    if (!audio.EncodeAudioSaveSeperate) {
        if (Refusal refusal = refusedByMuxer(job, ffmpeg, encoder.name, choice.value, "audio"))
            return refusal;
    }
    return lackedEncoder(ffmpeg, encoder.name, choice.value, FFmpegPart::Kind::AudioEncoder);
}

struct Rule {
    ChoiceField field;
    std::function<Refusal(const JobSettings&, const FFmpegCapabilities&, const Choice&)> refuses;
};

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> table{
        {&VideoObject::codec, refusalOfVideoCodec},
        {&AudioObject::codec, refusalOfAudioCodec},
    };
    return table;
}

} // namespace

std::optional<UserMessage> refusalOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg, const Choice& choice)
{
    const JobSettings chosen = withChoice(job, choice);
    for (const Rule& rule : rules()) {
        if (rule.field != choice.field)
            continue;
        if (Refusal refusal = rule.refuses(chosen, ffmpeg, choice))
            return refusal;
    }
    return std::nullopt;
}

std::optional<UserMessage> refusalWithoutPicture(const JobSettings& job, bool sourceHasPicture)
{
    // These muxers refuse their header without a video stream, or have nothing else to write, on both versions. GXF
    // writes sound alone in a form of which ffmpeg reads back less than a second.
    static const QStringList needPicture{"amv",  "cavsvideo",  "dv",  "gif",    "gxf",
                                         "h264", "mpeg2video", "mxf", "mxf_d10"};
    if ((sourceHasPicture && job.EncodeVideoStreamsObjects) || !needPicture.contains(outputMuxerOf(job)))
        return std::nullopt;
    return UserMessage{QString("A %1 file needs a picture, and this job writes none.").arg(job.EncodeFileExtension),
                       sourceHasPicture
                           ? "Choose a video codec, or a format for sound."
                           : "The source holds sound alone: choose a format for sound, such as MP3 or AAC."};
}

std::vector<Choice> heldChoices(const JobSettings& job, bool hasVideo, bool hasAudio)
{
    std::vector<Choice> choices;
    for (const Rule& rule : rules()) {
        if (const auto* video = std::get_if<QString VideoObject::*>(&rule.field)) {
            if (hasVideo && job.EncodeVideoStreamsObjects)
                choices.push_back({rule.field, *job.EncodeVideoStreamsObjects.*(*video)});
            continue;
        }
        const auto audio = std::get<QString AudioObject::*>(rule.field);
        for (int stream = 0; hasAudio && stream < std::ssize(job.EncodeAudioStreamsObjects); ++stream)
            choices.push_back({rule.field, job.EncodeAudioStreamsObjects[stream].*audio, stream});
    }
    return choices;
}

} // namespace tovicut
