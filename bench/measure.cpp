// Runs a program and writes the processor time and peak memory of it (and of the children it
// waited for) into a file, for bench/run; a small process of its own starts the program, so
// that none of the caller's memory is counted in the program's peak.
//   measure FIGURES PROGRAM [ARGUMENT...]
// FIGURES gets one line: user and system time in microseconds, peak resident memory in KiB.
// Exits as the program did (128 + the signal's number when a signal ended it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure FIGURES PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        std::fprintf(stderr, "measure: fork: %s\n", std::strerror(errno));
        return 1;
    }
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::fprintf(stderr, "measure: %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "measure: wait: %s\n", std::strerror(errno));
            return 1;
        }
    }
    std::FILE* figures = std::fopen(argv[1], "w");
    if (figures == nullptr) {
        std::fprintf(stderr, "measure: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const auto micro = [](const timeval& t) {
        return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
    };
    std::fprintf(figures, "%lld %lld %ld\n", micro(usage.ru_utime), micro(usage.ru_stime),
                 usage.ru_maxrss);
    if (std::fclose(figures) != 0) return 1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
