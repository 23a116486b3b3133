#include "commandline/streams/audio_source.h"

#include "base/numbers.h"
#include "base/text.h"
#include "media/stream_line.h"

namespace tovicut {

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
    return source;
}

} // namespace tovicut
