#include "platform/file_copy.h"

#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tovicut {
namespace {

/// As much as a disk of this machine takes in a few milliseconds: a step never holds up the window for long.
constexpr qint64 stepBytes = 4 << 20;
constexpr qint64 bufferBytes = 1 << 20;

enum class Step { More, Whole, Broken };

struct Copy {
    std::shared_ptr<const OpenedFile> from;
    OpenedFile to;
    qint64 size = 0;
    qint64 copied = 0;
    bool byKernel = true;
    std::vector<char> buffer;
    std::function<void(bool)> done;

    /// Copies through memory, where the kernel cannot copy between the two file systems itself.
    ssize_t copyThroughBuffer(qint64 wanted)
    {
        buffer.resize(bufferBytes);
        const ssize_t read =
            ::pread(from->descriptor(), buffer.data(), static_cast<size_t>(std::min(wanted, bufferBytes)), copied);
        for (ssize_t written = 0; read > 0 && written < read;) {
            const ssize_t step = ::pwrite(to.descriptor(), buffer.data() + written, static_cast<size_t>(read - written),
                                          copied + written);
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                return -1;
            written += step;
        }
        return read;
    }

    Step next()
    {
        const qint64 wanted = std::min(stepBytes, size - copied);
        if (wanted <= 0)
            return Step::Whole;
        ssize_t moved = -1;
        if (byKernel) {
            loff_t fromOffset = copied;
            loff_t toOffset = copied;
            moved = ::copy_file_range(from->descriptor(), &fromOffset, to.descriptor(), &toOffset,
                                      static_cast<size_t>(wanted), 0);
            byKernel = moved >= 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP);
        }
        if (!byKernel)
            moved = copyThroughBuffer(wanted);
        if (moved < 0 && errno == EINTR)
            return Step::More;
        // Nothing more to read: the file has shrunk since it was placed, and the copy is not of the file as it was.
        if (moved <= 0)
            return Step::Broken;
        copied += moved;
        return copied == size ? Step::Whole : Step::More;
    }
};

} // namespace

void copyInSteps(std::shared_ptr<const OpenedFile> from, OpenedFile to, QObject* owner,
                 std::function<void(bool isWhole)> done)
{
    struct stat info {};
    auto* const timer = new QTimer(owner);
    const bool canBegin = from && from->isValid() && to.isValid() && ::fstat(from->descriptor(), &info) == 0;
    const auto copy = std::make_shared<Copy>(
        Copy{.from = std::move(from), .to = std::move(to), .size = info.st_size, .done = std::move(done)});
    QObject::connect(timer, &QTimer::timeout, timer, [timer, copy, canBegin] {
        const Step step = canBegin ? copy->next() : Step::Broken;
        if (step == Step::More)
            return;
        timer->stop();
        timer->deleteLater();
        copy->to = OpenedFile();
        copy->done(step == Step::Whole);
    });
    timer->start(0);
}

} // namespace tovicut
