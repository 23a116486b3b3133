#pragma once

#include "model/source_info.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace tovicut {

class ChildProcess;

/// What a cheap look at a written file finds: its size, its header, and whether its last seconds can be read packet by
/// packet. It costs as little for an hour of film as for a clip.
struct WrittenFile {
    qint64 bytes = 0; ///< On the disk
    SourceInfo streams;
    /// The first line in which ffmpeg said that it could not read the file to its end, or empty.
    QString damage;
    /// Where ffmpeg took the file's length from: its header, its first and last timestamps (as for MPEG and Ogg, which
    /// a few packets may put a little short), or its bitrate (as for raw sound, which tells little of what it holds).
    enum class Clock { Stated, FromTimestamps, FromBitrate };
    Clock clock = Clock::Stated;
    /// Why the look did not end in a report: it was killed, crashed, took too long or failed before it opened the
    /// file. Nothing else then tells anything about the file.
    QString unread;
};

/// Looks at a file without decoding it. ffmpeg takes longer to load than to look at the end of a file, so it is started
/// while the file is still being written, and opens it only when `read` says that it is finished.
class OutputLook {
public:
    /// The look reads a few seconds from the end; a disk that does not give them in this time has failed it, not the
    /// file.
    static constexpr std::chrono::seconds usualPatience{60};

    /// Starts ffmpeg, which waits for `read`. It ends with `owner`, or with `stop`.
    OutputLook(const QString& ffmpeg, const QString& path, QObject* owner,
               std::chrono::milliseconds patience = usualPatience);
    OutputLook(const OutputLook&) = delete;
    OutputLook& operator=(const OutputLook&) = delete;
    /// A look that still waits or reads is killed.
    ~OutputLook();

    /// The file is finished. `done` follows once, never from within this call, and not at all when the owner is
    /// destroyed first: at the latest when the patience has run out, whether or not ffmpeg has ended by then.
    void read(std::function<void(const WrittenFile&)> done);
    /// Ends the look: one that reads then ends as killed.
    void stop();

private:
    struct State;

    std::shared_ptr<State> m_state;
    std::chrono::milliseconds m_patience;
    QPointer<ChildProcess> m_child;
};

} // namespace tovicut
