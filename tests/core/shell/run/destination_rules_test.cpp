// The destination rules over real files and streams of the test's own: names that clash as the
// system opens them, "-" by the file behind the stream, closed streams; and the rules on one
// destination's name and kind. On both systems.
#include "shell/run/destination_rules.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>

#include "support/own_device_node.h"
#endif

#include "shell/files/file_layers.h"
#include "shell/files/standard_stream_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// A descriptor of the test's own on a file, closed at the end.
class OwnDescriptor {
public:
    OwnDescriptor(const std::string& name, bool write) {
#if defined(_WIN32)
        fd_ = ::_open(name.c_str(), write ? (_O_WRONLY | _O_APPEND | _O_BINARY) : _O_RDONLY);
#else
        fd_ = ::open(name.c_str(), write ? (O_WRONLY | O_APPEND) : O_RDONLY);
#endif
    }
    ~OwnDescriptor() {
#if defined(_WIN32)
        if (fd_ >= 0) ::_close(fd_);
#else
        if (fd_ >= 0) ::close(fd_);
#endif
    }
    OwnDescriptor(const OwnDescriptor&) = delete;
    OwnDescriptor& operator=(const OwnDescriptor&) = delete;
    int Get() const {
        return fd_;
    }

private:
    int fd_ = -1;
};

struct Folder {
    TempDir dir;
    std::string a = dir / "a.s12";
    std::string a_again = dir / "./a.s12";  // the same file spelled another way
    std::string b = dir / "b.s12";
    Folder() {
        WriteFile(a, std::string(2048, '\0'));
        WriteFile(b, std::string(2048, '\0'));
        WriteFile(dir / "old.csv", "old");
    }
};

TEST(DestinationRules, NamesThatClashAsTheSystemOpensThem) {
    Folder f;
    const std::string out = f.dir / "out.csv";
    const std::string old = f.dir / "old.csv";
    const struct {
        const char* what;
        std::vector<PlannedOutput> outputs;
        std::string text;  // empty: no refusal
    } cases[] = {
        {"apart", {{{f.a, f.b}, out}}, ""},
        {"one source into two outputs", {{{f.a}, out}, {{f.a_again}, old}}, ""},
        {"the destination is its own source",
         {{{f.a}, f.a_again}},
         f.a + " would be converted into " + f.a_again + ", which is that source itself"},
        {"the destination is a later source of its output",
         {{{f.b, f.a}, f.a_again}},
         f.b + " would be converted into " + f.a_again + ", which is the source " + f.a},
        {"the destination is another output's source",
         {{{f.b}, old}, {{f.a}, f.b}},
         f.a + " would be converted into " + f.b + ", which is the source " + f.b},
        {"two destinations are one file",
         {{{f.a}, old}, {{f.b}, f.dir / "./old.csv"}},
         f.a + " and " + f.b + " would both be converted into " + (f.dir / "./old.csv") +
             ", the same file as " + old},
        {"two new destinations are one file",
         {{{f.a}, out}, {{f.b}, out}},
         f.a + " and " + f.b + " would both be converted into " + out},
        {"a source given twice",
         {{{f.b, f.a, f.a_again}, out}},
         f.a + " and " + f.a_again + " are one file: a source may be given only once"},
    };
    for (const auto& c : cases) {
        const std::optional<Refusal> refused = WhyOutputsRefused(HostFileLayer(), c.outputs);
        if (c.text.empty()) {
            EXPECT_FALSE(refused) << c.what << ": " << refused->text;
            continue;
        }
        ASSERT_TRUE(refused) << c.what;
        EXPECT_TRUE(refused->usage) << c.what;
        EXPECT_EQ(refused->text, c.text) << c.what;
    }
}

#if !defined(_WIN32)
// What names stand for, not how they are spelled: destinations that lead to the null device
// (which discards) are no clash with each other, however many; a destination not made yet that
// a linked folder reaches is the file of its folder's identity and own name, so that two
// spellings of it clash (--each a/x.s12 l/x.s12 with l a link to a).
TEST(DestinationRules, TheNullDeviceAndALinkedFolderAreComparedByWhatTheyAre) {
    Folder f;
    const auto null_device = testing_support::OwnDeviceNode::Null(f.dir / "null");
    if (!null_device.Made()) GTEST_SKIP() << "no right to make a device node";
    ASSERT_EQ(::symlink("null", (f.dir / "also-null").c_str()), 0);
    std::filesystem::create_directory(f.dir / "sub");
    WriteFile(f.dir / "sub/x.s12", std::string(2048, '\0'));
    ASSERT_EQ(::symlink("sub", (f.dir / "link").c_str()), 0);
    const std::string x = f.dir / "sub/x.s12", x_linked = f.dir / "link/x.s12";
    const std::string out = f.dir / "sub/x.txt", out_linked = f.dir / "link/x.txt";
    const struct {
        const char* what;
        std::vector<PlannedOutput> outputs;
        std::string text;  // empty: no refusal
    } cases[] = {
        {"two runs into the null device",
         {{{f.a}, null_device.Name()}, {{f.b}, null_device.Name()}},
         ""},
        {"two names of the null device",
         {{{f.a}, null_device.Name()}, {{f.b}, f.dir / "also-null"}},
         ""},
        {"one new file by its folder and through a link to it",
         {{{x}, out}, {{x_linked}, out_linked}},
         x + " and " + x_linked + " would both be converted into " + out_linked +
             ", the same file as " + out},
        {"the same new file spelled twice the same way",
         {{{f.a}, out}, {{f.b}, out}},
         f.a + " and " + f.b + " would both be converted into " + out},
    };
    for (const auto& c : cases) {
        const std::optional<Refusal> refused = WhyOutputsRefused(HostFileLayer(), c.outputs);
        if (c.text.empty()) {
            EXPECT_FALSE(refused) << c.what << ": " << refused->text;
            continue;
        }
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->text, c.text) << c.what;
    }
}
#endif

// "-" is compared by the file behind its stream: standard input that is a named source or the
// destination, standard output that is a source; a stream the program was started without is
// refused first.
TEST(DestinationRules, StandardStreamsAreTheFilesBehindThem) {
    Folder f;
    const OwnDescriptor input(f.a, false);
    const OwnDescriptor output(f.b, true);
    ASSERT_GE(input.Get(), 0);
    ASSERT_GE(output.Get(), 0);
    StandardStreamLayer files(HostFileLayer(), nullptr, input.Get(), output.Get());
    const std::string out = f.dir / "out.csv";
    const struct {
        const char* what;
        PlannedOutput output;
        bool input_closed, output_closed;
        bool usage;
        std::string text;
    } cases[] = {
        {"input into a new file", {{"-"}, out}, false, false, true, ""},
        {"input into its own file",
         {{"-"}, f.a_again},
         false,
         false,
         true,
         "standard input would be converted into " + f.a_again +
             ", which is the file on standard input"},
        {"input and the same file as sources",
         {{f.a, "-"}, out},
         false,
         false,
         true,
         f.a + " and standard input are one file: a source may be given only once"},
        {"output into a source",
         {{f.a, f.b}, "-"},
         false,
         false,
         true,
         f.a + " would be converted into standard output, which is the source " + f.b},
        {"input closed", {{"-"}, out}, true, false, false, "standard input is closed"},
        {"output closed", {{f.a}, "-"}, false, true, false, "standard output is closed"},
        {"closed before a clash", {{"-", "-"}, "-"}, true, true, false, "standard input is closed"},
    };
    for (const auto& c : cases) {
        files.SetClosedStreams(c.input_closed, c.output_closed);
        const std::optional<Refusal> refused = WhyOutputsRefused(files, {c.output});
        if (c.text.empty()) {
            EXPECT_FALSE(refused) << c.what << ": " << refused->text;
            continue;
        }
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->usage, c.usage) << c.what;
        EXPECT_EQ(refused->text, c.text) << c.what;
    }
}

TEST(DestinationRules, ANameIsRefusedForItsExtensionItsLinkOrAControlCharacter) {
    Folder f;
    NameTarget plain;
    plain.final_name = f.dir / "out.csv";
    NameTarget linked = plain;
    linked.final_name = f.a;
    const struct {
        std::string name;
        NameTarget target;
        bool window;
        std::string reason;  // empty: not refused
    } cases[] = {
        {f.dir / "out.csv", plain, true, ""},
        {f.dir / "out.S12", plain, false, "has the extension of a charging file"},
        {f.dir / "out.csv", linked, false, "leads to the charging file " + f.a},
        {f.dir / "o\nut.csv", plain, true, "holds a control character"},
        {f.dir / "o\nut.csv", plain, false, ""},
    };
    for (const auto& c : cases) {
        const std::optional<IoError> why = WhyNameRefused(c.name, c.target, c.window);
        EXPECT_EQ(why ? why->Reason() : "", c.reason) << c.name;
        if (why) {
            EXPECT_EQ(why->Operation(), "create");
        }
    }
    NameTarget device = plain;
    device.not_a_destination = "is a character device";
    EXPECT_EQ(WhyNotADestination("x", device)->Reason(), "is a character device");
    EXPECT_FALSE(WhyNotADestination("x", plain));
}

}  // namespace
