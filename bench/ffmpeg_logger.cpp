// Stands in for ffmpeg where a benchmark has to know when the program starts it and with what: notes the time and the
// arguments in the file TOVICUT_BENCH_LOG, then becomes TOVICUT_BENCH_FFMPEG. No Qt, so that it costs no more than an
// exec.

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    const char* ffmpeg = std::getenv("TOVICUT_BENCH_FFMPEG");
    if (ffmpeg == nullptr)
        return 127;
    if (const char* log = std::getenv("TOVICUT_BENCH_LOG")) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%lld.%06ld", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
        std::string line = seconds;
        for (int i = 1; i < argc; ++i)
            line += std::string("\t") + argv[i];
        line += '\n';
        // One write to a file opened for appending, so that the lines of children started together do not mix.
        const int file = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written = write(file, line.data(), line.size());
            close(file);
        }
    }
    argv[0] = const_cast<char*>(ffmpeg);
    execv(ffmpeg, argv);
    return 127;
}
