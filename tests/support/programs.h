#pragma once

#include <QByteArray>
#include <QStringList>

namespace tovicut {

/// The ffmpeg under test: TOVICUT_TEST_FFMPEG, or else the one on the search path.
QString testFFmpeg();
int testFFmpegMajorVersion();

struct ProgramOutput {
    int exitCode = -1; ///< -1 when the program crashed or did not start
    QByteArray data;   ///< Standard output
    QString messages;  ///< Standard error
};

/// Runs a program to its end, without the event loop.
ProgramOutput runAndWait(const QString& program, const QStringList& arguments);

/// Runs the ffmpeg under test quietly and returns its standard output. Throws, with its messages, when it fails.
QByteArray runFFmpeg(const QStringList& arguments);

bool isProcessAlive(qint64 processId);

/// An ffmpeg in the scratch home that runs the one under test but leaves out the counts that it prints as it ends, and
/// the bytes that it wrote: as one built without them, or whose last lines came too late.
QString ffmpegWithoutCounts();

} // namespace tovicut
