// The host of a run in a terminal: a success said unless quiet or the table goes to the
// terminal, a failure always and with the reason behind it under the source's name, a batch's
// lines after the source's name; the warning of the source check once, before the run's next
// message or gauge position.
#include "shell/console/console_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "shell/files/file_layers.h"
#include "support/test_support.h"

namespace {

using s12conv::ConsoleHost;
using s12conv::ConsoleHostSettings;
using s12conv::Reporter;

// Both texts come from MessageOf, so the expectations below follow the run's wording instead of
// repeating it.
const RunMessage kSuccess = MessageOf(RunOutcome::kSucceeded);
const RunMessage kFailure = MessageOf(RunOutcome::kMainPhaseFailed);

TEST(ConsoleHost, MessagesAsTheSettingsSay) {
    const IoError cause(ErrnoCode(EIO), "read", "/d/a.s12");
    // The line expected under a failure: the source's path, the operation and the system's reason.
    // It has no batch label, even when the failure above it has one.
    const std::string detail = "s12conv: /d/a.s12: read: " + cause.Reason() + "\n";
    const struct {
        const char* what;
        bool quiet, show_success;
        const char* label;
        // What the stream holds after both messages, the success first and then the failure.
        std::string said;
    } cases[] = {
        {"a success", false, true, "",
         std::string("s12conv: ") + kSuccess.text + "\ns12conv: " + kFailure.text + "\n" + detail},
        {"quiet: the failure alone", true, true, "",
         std::string("s12conv: ") + kFailure.text + "\n" + detail},
        {"the table on the terminal", false, false, "",
         std::string("s12conv: ") + kFailure.text + "\n" + detail},
        {"a batch's job", false, true, "a.s12",
         std::string("s12conv: a.s12: ") + kSuccess.text + "\ns12conv: a.s12: " + kFailure.text +
             "\n" + detail},
    };
    for (const auto& c : cases) {
        ConsoleHostSettings settings;
        settings.quiet = c.quiet;
        settings.show_success = c.show_success;
        settings.label = c.label;
        std::ostringstream err;
        const Reporter report(err);
        // The label is in the settings and in the reporter as well; without one the plain reporter
        // is passed, so no empty name appears between "s12conv: " and the text.
        ConsoleHost host("/d/a.s12", "/d/a.txt", settings,
                         settings.label.empty() ? report : report.Labelled(err, settings.label));
        // Without a cause no detail line follows.
        host.ShowMessage(kSuccess, nullptr);
        host.ShowMessage(kFailure, &cause);
        EXPECT_EQ(err.str(), c.said) << c.what;
    }
}

// The source is read as type 1, whose look says unlike, while type 2 says like; together they give
// the warning that names type 2.
TEST(ConsoleHost, TheSourcesWarningIsPrintedOnceBeforeTheNextGaugePosition) {
    std::vector<s12conv::FileType> types(2);
    types[0].name = std::string("1");
    types[1].name = std::string("2");
    types[1].look.kind = "another file";
    // Four bytes are enough for either look, so the single 4-byte block read below settles the
    // check.
    for (s12conv::FileType& type : types) type.look.bytes = 4;
    types[0].look.looks_like = [](const std::uint8_t*, std::size_t) { return FileLook::kUnlike; };
    types[1].look.looks_like = [](const std::uint8_t*, std::size_t) { return FileLook::kLike; };
    s12conv::SourceCheck check(types, types[0], s12conv::SourceCheck::Purpose::kConversion,
                               HostFileLayer());
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "in.s12", std::string(8, 'x'));
    std::ostringstream err;
    ConsoleHostSettings settings;
    settings.check = &check;
    settings.quiet = true;  // a warning is printed all the same
    ConsoleHost host("in.s12", "-", settings, Reporter(err));
    host.SetGaugePosition(1);
    EXPECT_EQ(err.str(), "") << "nothing looked at yet";
    EXPECT_FALSE(host.Warned());
    // Opened through the check's own file layer, because that is how the check comes to see the
    // bytes that are read.
    auto file = check.Files().OpenBlockFile(dir / "in.s12", 4);
    std::uint8_t block[4];
    file->ReadBlock(block);
    host.SetGaugePosition(2);
    // A second position after the warning: the exact text expected below shows that it is not
    // printed again.
    host.SetGaugePosition(3);
    file->Close();
    EXPECT_EQ(err.str(), "s12conv: in.s12: looks like another file (type 2); converted as 1\n");
    EXPECT_TRUE(host.Warned());
}

}  // namespace
