#include "media/probe.h"

#include "base/numbers.h"
#include "base/text.h"
#include "media/report_parser.h"
#include "media/stream_line.h"
#include "platform/child_process.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace tovicut {
namespace {

/// The number of a stream line's stream in its file: 3 for "0:3".
int numberOf(const QString& line)
{
    return ParseStreamId(line).section(':', 1).toInt();
}

/// Whether the video stream that the report names first is the file's first by number, which `-map 0:v:0` takes. In a
/// transport stream of several programs the report lists the streams by program.
bool isFirstVideo(const QString& report, const QString& video)
{
    return std::ranges::none_of(linesOf(report), [&](const QString& line) {
        return streamKindOf(line) == StreamKind::Video && numberOf(line) < numberOf(video);
    });
}

/// Whether a copy can join files depends on the codec's parameters, which ffmpeg tells only in a list of checksums.
/// One packet is enough.
QStringList firstPacketOf(const QString& stream)
{
    return {"-map", stream, "-c", "copy", "-frames:v", "1", "-f", "framecrc", "-"};
}

} // namespace

void ProbeMediaFile(const QString& ffmpeg, const QString& path, QObject* owner,
                    std::function<void(const SourceInfo&)> done, bool yieldsToOthers)
{
    const QFileInfo file(path);
    // On a pipe or a device ffmpeg could wait for ever.
    if (!file.isFile()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}); });
        return;
    }

    // One ffmpeg both tells what the file holds and checksums the first packet of its first video stream, which is
    // the one that the report names first in all but a few files: a file without picture only ends that run with an
    // error, and the exit status tells nothing anyway.
    const auto read = [=, done = std::move(done)](const ProcessResult& result, QString text) mutable {
        // The report repeats the file's name, and a line break in that would start a line of its own.
        const QString report = reportOfInput(text.remove(file.absoluteFilePath()), 0);
        SourceInfo source = parseReport(report);
        source.Filesize = FormatByteSize(file.size());
        if (source.VideoStreams.isEmpty() || isFirstVideo(report, source.VideoStreams)) {
            source.VideoCodecParameters = codecParametersIn(QString::fromUtf8(result.data));
            done(source);
            return;
        }
        const auto readSetup = [source, done = std::move(done)](const ProcessResult& checked, const QString&) mutable {
            source.VideoCodecParameters = codecParametersIn(QString::fromUtf8(checked.data));
            done(source);
        };
        runProgram({.program = ffmpeg,
                    .arguments = QStringList{"-v", "error", "-i", file.absoluteFilePath()}
                                 + firstPacketOf(ParseStreamId(source.VideoStreams)),
                    .outputIsData = true,
                    .yieldsToOthers = yieldsToOthers},
                   owner, readSetup);
    };
    runProgram({.program = ffmpeg,
                .arguments = QStringList{"-i", file.absoluteFilePath()} + firstPacketOf("0:v:0?"),
                .outputIsData = true,
                .yieldsToOthers = yieldsToOthers},
               owner, read);
}

} // namespace tovicut
