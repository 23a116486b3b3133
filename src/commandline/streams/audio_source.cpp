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
    static const QRegularExpression ownOrder(R"(^(\d+) CHANNELS \((.*)\)$)");
    const QRegularExpressionMatch match = ownOrder.match(source.channels);
    if (!match.hasMatch())
        return;
    // ffmpeg 5 names no layout with speakers above but hexadecagonal and 22.2, and ffmpeg 7 reads a MOV's 7.1 as
    // "8 channels (FL+FR+FC+LFE+SL+SR+BL+BR)", an order of its own. Their speakers are known all the same: in ffmpeg's
    // order they make a layout that both versions take, into which a map of channels puts them.
    if (const std::optional<FileOrder> order = fileOrderOf(match.captured(2).split('+'))) {
        source.channels = order->layout.toUpper();
        if (order->reordered) {
            QStringList map;
            for (const int channel : order->map)
                map << QString::number(channel);
            source.reordering = "channelmap=map=" + map.join('|') + ":channel_layout=" + order->layout;
        }
        return;
    }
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

QString layoutOf(const AudioSource& source)
{
    // As ffmpeg's report names it, or its count where the layout has no name.
    const QString named = source.channels.toLower();
    static const QRegularExpression count(R"(^(\d+) channels$)");
    if (const auto counted = count.match(named); counted.hasMatch())
        return counted.captured(1) + 'c';
    // Speakers without a name keep their names' case: "FL+FR+FC+LFE+BL+BR+TFL+TFR".
    if (named.contains('+') && !named.contains(' '))
        return source.channels;
    return named.contains(' ') ? QString() : named;
}

QStringList layoutNamingOptions(const AudioSource& source, const QString& stream)
{
    if (!source.namesLayout)
        return {};
    // The decoder's option has this name on ffmpeg 5 as well.
    return {"-ch_layout:" + stream, source.channels.toLower()};
}

} // namespace tovicut
