#include "commandline/streams/audio_source.h"

#include "base/numbers.h"
#include "base/text.h"
#include "commandline/streams/channel_layouts.h"
#include "media/stream_line.h"

#include <QRegularExpression>

namespace tovicut {
namespace {

void nameOwnOrder(AudioSource& source)
{
    // A layout that ffmpeg knows by name, or one of an unknown order, which it guesses, can be converted.
    static const QRegularExpression ownOrder(R"(^(\d+) CHANNELS \(.*\)$)");
    const QRegularExpressionMatch match = ownOrder.match(source.channels);
    if (!match.hasMatch())
        return;
    // ffmpeg 5 gives a MOV's 7.1 the usual layout of its count where ffmpeg 7 reads the same file as "8 channels
    // (FL+FR+FC+LFE+SL+SR+BL+BR)".
    if (const QString usual = usualLayoutOf(match.captured(1).toInt()); !usual.endsWith('c')) {
        source.channels = usual.toUpper();
        source.namesLayout = true;
    }
}

} // namespace

AudioSource audioSourceOf(const batchObject& job, const AudioObject& record)
{
    const bool external = !record.ExternalFile.isEmpty();
    const QString line = linesOf(external ? record.ExternalaudioStreams : job.AudioStreams).value(record.streamID);

    AudioSource source{.streamId = ParseStreamId(line), .bitrate = external ? 0 : leadingNumber(job.AudioBitrate)};
    const QStringList fields = streamFieldsOf(line);
    source.codec = fields.value(0).trimmed().toUpper();
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (endsWithText(fields[i], " Hz")) {
            source.sampleRate = fields[i].trimmed().toUpper();
            source.channels = fields.value(i + 1).trimmed().toUpper();
        } else if (containsText(fields[i], " kb/s")) {
            source.bitrate = leadingNumber(fields[i]);
        }
    }
    nameOwnOrder(source);
    return source;
}

QStringList layoutNamingOptions(const AudioSource& source, const QString& stream)
{
    if (!source.namesLayout)
        return {};
    // The decoder's option has this name on ffmpeg 5 as well.
    return {"-ch_layout:" + stream, source.channels.toLower()};
}

} // namespace tovicut
