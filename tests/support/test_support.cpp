/*
 * Supplies what a test needs around a conversion: a folder of its own, whole files written and
 * read as raw bytes, a host that records what a run does to it, and a run without a window to
 * compare against. CoreOutput joins these parts: it fills a RecordingHost with the names and
 * layout, passes it to RunConversion with the converter of the file type, and returns the
 * destination through ReadFile. The helpers that make, write or read files report failure by
 * throwing std::runtime_error or a filesystem error, while TempDir's destructor ignores errors.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "shell/run/conversion_run.h"
#include "shell/run/io_error.h"

namespace testing_support {

namespace {

#if defined(_WIN32)
constexpr bool kReadOnlyFilesStay = true;  // Windows removes no read-only file
#else
constexpr bool kReadOnlyFilesStay = false;
#endif

}  // namespace

TempDir::TempDir() {
#if defined(_WIN32)
    // No mkdtemp: random names until one is new.
    std::random_device random;
    for (;;) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("orvane-test-" + std::to_string(random()));
        // False means that the folder exists already, so the loop draws another number; other
        // failures throw and end the loop.
        if (std::filesystem::create_directory(path)) {
            path_ = path.string();
            break;
        }
    }
#else
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
#endif
}

TempDir::~TempDir() {
    // A destructor that throws ends the process, so the calls that change or remove something take
    // this error code instead.
    std::error_code ignored;
    // Give back write rights that a test took away, so that everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // On POSIX, removing a file needs rights on its folder, not on the file. Links are skipped
        // because permissions() follows them and would change a target outside the folder. A
        // subfolder gets its rights before the increment that enters it.
        if ((kReadOnlyFilesStay || it->is_directory(ignored)) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    // The iterator yields only what is inside path_, so the folder itself is handled here.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(const std::string& name) const {
#if defined(_WIN32)
    std::string joined = path_ + "\\" + name;
    // Starts after path_, so only the added part changes: "a/b" becomes path_ followed by \a\b.
    for (std::size_t i = path_.size(); i < joined.size(); ++i) {
        if (joined[i] == '/') joined[i] = '\\';
    }
    return joined;
#else
    return path_ + "/" + name;
#endif
}

void WriteFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF and lone LF bytes as given on Windows too.
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + name);
}

std::string ReadFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + name);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    // The cast keeps the low eight bits, so 0xF2 is stored as that byte, and 0x00 is an ordinary
    // character of the string, not its end.
    for (int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

const std::string kExampleCall = Bytes(
    {0xF2, 0xF0, 0xF0, 0xF1, 0xF3, 0xF7, 0xF0, 0xF0, 0xF4, 0xF8, 0xF1, 0xF5, 0xF8, 0xF1, 0xF0,
     0xF4, 0xF9, 0xF5, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xF0, 0xF3, 0xF1,
     0xF5, 0xF1, 0xF4, 0xF0, 0xF7, 0xF3, 0xF9, 0xF0, 0xF0, 0xF0, 0xF2, 0xF1, 0xF7, 0xF0, 0xF0,
     0xF0, 0xF0, 0xF1, 0xF2, 0xF0, 0xF3, 0xF1, 0xF1, 0xF0, 0xF1, 0x01, 0x23, 0x00, 0x00, 0x02});

const std::string kExampleEntry = Bytes({0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xEA, 0xF0, 0xF0,
                                         0xF0, 0xF1, 0xF2, 0xF8, 0xF0, 0xF5});

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::size_t LineEnds(const std::string& text) {
    std::size_t count = 0;
    // Each match is stepped over whole: "\r\n\r\n" matches at 0 and 2 and gives 2. A lone CR or LF
    // is not counted.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++count;
    return count;
}

void RecordingHost::ShowMessage(const RunMessage& message, const std::exception* cause) {
    if (on_message) on_message(message);
    events.push_back(std::string("message ") +
                     (message.kind == MessageKind::kError ? "error " : "information ") +
                     message.text);
    const auto* io = dynamic_cast<const IoError*>(cause);
    // One entry is added even without a cause, so reasons[i] belongs to the i-th entry of
    // Messages().
    reasons.push_back(io != nullptr ? io->Reason() : cause != nullptr ? cause->what() : "");
}

std::vector<std::string> RecordingHost::Messages() const {
    std::vector<std::string> messages;
    for (const std::string& event : events) {
        // A search limited to position 0 is a prefix test, so "dest message x" is not taken.
        if (event.rfind("message ", 0) == 0) messages.push_back(event);
    }
    return messages;
}

std::string CoreOutput(int file_type, FileLayer& files, const std::string& source,
                       const std::string& dest, bool table_layout) {
    calls::CallConverter calls;
    meters::MeterConverter meters;
    // The two converters are different types, so the conditional needs both cast to their base. A
    // type other than 800 selects the meters.
    BlockConverter& converter = file_type == 800 ? static_cast<BlockConverter&>(calls)
                                                 : static_cast<BlockConverter&>(meters);
    RecordingHost host;
    host.source = source;
    host.dest = dest;
    host.table_layout = table_layout;
    if (RunConversion(host, converter, files) != RunOutcome::kSucceeded) {
        throw std::runtime_error("the core run failed");
    }
    return ReadFile(dest);
}

}  // namespace testing_support
