// The floor of a conversion: reads its sources and writes an output of a given size the way a
// run reads and writes them, and does nothing else, so that a run's time can be set against
// that of its input and output alone.
//   floor [--piece BYTES] [--input-bytes BYTES] OUTPUT_BYTES DEST SOURCE...
// Each SOURCE (a name, or - for standard input: a redirected file or a pipe) is read in turn in
// reads of up to --piece bytes (default 512 KiB, a run's chunk of call records) into one
// buffer. After each read, the output is written up to its share of the bytes read so far
// (OUTPUT_BYTES in proportion to the sources' bytes, --input-bytes when a source is a pipe,
// otherwise their sizes), from one prepared buffer, each share with as few writes as the
// system takes; DEST is a name (created or cut) or - for standard output. A pipe on either side
// is given the larger buffer that a run asks for (F_SETPIPE_SZ, where the system allows it). A
// destination that is a regular file is flushed to the disk at the end as a run flushes its
// output (its data, and the folder of a file it made). POSIX only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kDefaultPiece = 512 * 1024;
// The pipe buffer that a run asks for (shell/files/descriptor_io.cpp, GrowPipe).
constexpr int kPipeBytes = 1024 * 1024;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "floor: %s\n", what.c_str());
    std::exit(1);
}

[[noreturn]] void Usage() {
    std::fprintf(
        stderr, "usage: floor [--piece BYTES] [--input-bytes BYTES] OUTPUT_BYTES DEST SOURCE...\n");
    std::exit(2);
}

std::uint64_t Number(std::string_view text) {
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) Usage();
    return n;
}

void GrowPipe(int fd) {
#if defined(F_SETPIPE_SZ)
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
#else
    (void)fd;
#endif
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& name) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) Fail(name + ": write: " + std::strerror(errno));
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t piece = kDefaultPiece;
    std::uint64_t input_bytes = 0;
    bool input_given = false;
    int arg = 1;
    for (; arg + 1 < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; arg += 2) {
        const std::string_view option = argv[arg];
        if (option == "--piece") {
            piece = static_cast<std::size_t>(Number(argv[arg + 1]));
            if (piece == 0) Usage();
        } else if (option == "--input-bytes") {
            input_bytes = Number(argv[arg + 1]);
            input_given = true;
        } else {
            Usage();
        }
    }
    if (argc - arg < 3) Usage();
    const std::uint64_t output_bytes = Number(argv[arg]);
    const std::string dest_name = argv[arg + 1];
    std::vector<std::string> sources(argv + arg + 2, argv + argc);

    std::vector<int> fds;
    std::uint64_t sizes = 0;
    for (const std::string& name : sources) {
        const int fd = name == "-" ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) Fail(name + ": open: " + std::strerror(errno));
        struct stat info {};
        if (::fstat(fd, &info) != 0) Fail(name + ": stat: " + std::strerror(errno));
        if (S_ISREG(info.st_mode)) {
            sizes += static_cast<std::uint64_t>(info.st_size);
        } else if (!input_given) {
            Fail(name + ": not a regular file: give --input-bytes");
        }
        GrowPipe(fd);
        fds.push_back(fd);
    }
    if (!input_given) input_bytes = sizes;

    struct stat before {};
    const bool made = dest_name != "-" && ::stat(dest_name.c_str(), &before) != 0;
    const int out = dest_name == "-"
                        ? 1
                        : ::open(dest_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) Fail(dest_name + ": create: " + std::strerror(errno));
    GrowPipe(out);

    // The largest share of one read, and a little more for the rounding.
    const std::size_t share = input_bytes == 0
                                  ? 0
                                  : static_cast<std::size_t>(static_cast<double>(output_bytes) /
                                                             static_cast<double>(input_bytes) *
                                                             static_cast<double>(piece)) +
                                        1;
    std::unique_ptr<char[]> in(new char[piece]);
    const std::size_t prepared_size = share > 0 ? share : 1;
    std::unique_ptr<char[]> prepared(new char[prepared_size]);
    for (std::size_t i = 0; i < prepared_size; ++i) prepared[i] = i % 80 == 79 ? '\n' : 'x';

    std::uint64_t read_so_far = 0, written = 0;
    const auto write_up_to = [&](std::uint64_t target) {
        while (written < target) {
            const std::size_t size =
                static_cast<std::size_t>(std::min<std::uint64_t>(target - written, prepared_size));
            WriteAll(out, prepared.get(), size, dest_name);
            written += size;
        }
    };
    for (std::size_t s = 0; s < fds.size(); ++s) {
        for (;;) {
            const ssize_t got = ::read(fds[s], in.get(), piece);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) Fail(sources[s] + ": read: " + std::strerror(errno));
            if (got == 0) break;
            read_so_far += static_cast<std::uint64_t>(got);
            if (input_bytes > 0) {
                const long double target = static_cast<long double>(output_bytes) *
                                           static_cast<long double>(read_so_far) /
                                           static_cast<long double>(input_bytes);
                write_up_to(
                    std::min<std::uint64_t>(static_cast<std::uint64_t>(target), output_bytes));
            }
        }
    }
    write_up_to(output_bytes);
    struct stat written_to {};
    if (::fstat(out, &written_to) == 0 && S_ISREG(written_to.st_mode) && ::fdatasync(out) != 0) {
        Fail(dest_name + ": flush: " + std::strerror(errno));
    }
    if (out != 1 && ::close(out) != 0) Fail(dest_name + ": close: " + std::strerror(errno));
    if (made) {
        const std::size_t slash = dest_name.rfind('/');
        const std::string folder =
            slash == std::string::npos ? "." : dest_name.substr(0, slash + 1);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) Fail(folder + ": flush: " + std::strerror(errno));
        ::close(fd);
    }
    return 0;
}
