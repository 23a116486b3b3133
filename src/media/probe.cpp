#include "media/probe.h"

#include "base/numbers.h"
#include "media/report_parser.h"
#include "media/stream_line.h"
#include "platform/child_process.h"

#include <QFileInfo>
#include <QTimer>

namespace tovicut {

void ProbeMediaFile(const QString& ffmpeg, const QString& path, QObject* owner,
                    std::function<void(const SourceInfo&)> done, bool yieldsToOthers)
{
    const QFileInfo file(path);
    // On a pipe or a device ffmpeg could wait for ever.
    if (!file.isFile()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}); });
        return;
    }

    // The exit status tells nothing: without an output, ffmpeg fails on the best of files.
    const auto read = [=, done = std::move(done)](const ProcessResult&, QString report) mutable {
        // The report repeats the file's name, and a line break in that would start a line of its own.
        SourceInfo source = parseReport(report.remove(file.absoluteFilePath()));
        source.Filesize = FormatByteSize(file.size());
        const QString stream = ParseStreamId(source.VideoStreams);
        if (stream.isEmpty()) {
            done(source);
            return;
        }
        // Whether a copy can join files depends on the codec's parameters, which ffmpeg tells only in a list of
        // checksums. One packet is enough.
        const QStringList arguments{
            "-v", "error",    "-i", file.absoluteFilePath(), "-map", stream, "-c", "copy", "-frames:v", "1",
            "-f", "framecrc", "-"};
        const auto readSetup = [source, done = std::move(done)](const ProcessResult&,
                                                                const QString& checksums) mutable {
            source.VideoCodecParameters = codecParametersIn(checksums);
            done(source);
        };
        runProgram({.program = ffmpeg, .arguments = arguments, .yieldsToOthers = yieldsToOthers}, owner, readSetup);
    };
    runProgram({.program = ffmpeg, .arguments = {"-i", file.absoluteFilePath()}, .yieldsToOthers = yieldsToOthers},
               owner, read);
}

} // namespace tovicut
