// Stands in for ffmpeg where a benchmark has to know when the program starts it, with what, and when it has ended:
// runs TOVICUT_BENCH_FFMPEG and notes in the file TOVICUT_BENCH_LOG the time of its start with the arguments, and the
// time of its end. No Qt, so that it costs little more than a fork and an exec.
//
// Each line is "TIME<tab>ID<tab>start<tab>ARGUMENT..." or "TIME<tab>ID<tab>end<tab>SECONDS", where ID is this process's
// own and SECONDS the processor's seconds that ffmpeg took, followed by its user and its system seconds apart.
// Stop, Ctrl+C and the end of the parent reach ffmpeg as well; a pause would freeze only this process.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

pid_t child = 0;

void note(const char* log, const std::string& event)
{
    if (log == nullptr)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char head[64];
    std::snprintf(head, sizeof head, "%lld.%06ld\t%d\t", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000,
                  static_cast<int>(getpid()));
    const std::string line = head + event + '\n';
    // One write to a file opened for appending, so that the lines of children started together do not mix.
    const int file = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) {
        [[maybe_unused]] const ssize_t written = write(file, line.data(), line.size());
        close(file);
    }
}

void passOn(int number)
{
    if (child > 0)
        kill(child, number);
}

} // namespace

int main(int argc, char* argv[])
{
    const char* ffmpeg = std::getenv("TOVICUT_BENCH_FFMPEG");
    if (ffmpeg == nullptr)
        return 127;
    const char* log = std::getenv("TOVICUT_BENCH_LOG");

    std::string start = "start";
    for (int i = 1; i < argc; ++i)
        start += std::string("\t") + argv[i];
    note(log, start);

    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, passOn);
    const pid_t parent = getpid();
    child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        argv[0] = const_cast<char*>(ffmpeg);
        execv(ffmpeg, argv);
        _exit(127);
    }
    if (child < 0)
        return 127;

    int status = 0;
    rusage used{};
    while (wait4(child, &status, 0, &used) < 0 && errno == EINTR) {
    }
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    char processor[64];
    std::snprintf(processor, sizeof processor, "%.3f\t%.3f\t%.3f", seconds(used.ru_utime) + seconds(used.ru_stime),
                  seconds(used.ru_utime), seconds(used.ru_stime));
    note(log, std::string("end\t") + processor);
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
