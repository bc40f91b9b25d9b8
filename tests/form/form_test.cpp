// TForm1 on a recording view: FormCreate and the command line, the first size notification
// and the unattended run, the handlers of the button and the menu, a dropped source, the
// layout choice, the event loop's error report, the batch close and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvane800/orvane800_program.h"
#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "shell/files/file_layers.h"
#include "shell/form/form1.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"
#include "tests/form/recording_view.h"

namespace {

using form_testing::RecordingView;
using testing_support::FaultyFileLayer;
using testing_support::TempDir;
using testing_support::WriteFile;
using Events = std::vector<std::string>;

// orvane800's data, with the layout menu on request.
WindowProgram Program(bool format_menu = false) {
    WindowProgram program = Orvane800Program();
    program.has_format_menu = format_menu;
    return program;
}

const std::string kRepaints[] = {"repaint button", "repaint source", "repaint dest"};
const std::string kTitle = "Orvane 800.S12|";
const std::string kSourceWrong = "message error " + kTitle + run_text::kSourceNameWrong;
const std::string kFolderWrong = "message error " + kTitle + run_text::kDestFolderWrong;
const std::string kDestWrong = "message error " + kTitle + run_text::kDestNameWrong;
const std::string kFailed = "message error " + kTitle + run_text::kFailed;
const std::string kDone = "message information " + kTitle + run_text::kDone;

class FormTest : public ::testing::Test {
protected:
    // Makes the form as the program does, with these arguments.
    TForm1& Make(std::vector<std::string> arguments, bool format_menu = false) {
        program = Program(format_menu);
        form = std::make_unique<TForm1>(program, converter, files, view,
                                        ProcessStart{std::move(arguments), program_file});
        return *form;
    }
    // The events from now on.
    Events Since(std::size_t start) const {
        return Events(view.events.begin() + static_cast<std::ptrdiff_t>(start), view.events.end());
    }
    std::string Sample(const std::string& name, int blocks) {
        const std::string path = dir / name;
        WriteFile(path, std::string(static_cast<std::size_t>(blocks) * 2048, '\xFF'));
        return path;
    }

    TempDir dir;
    std::string program_file = dir / "bin/orvane800";
    WindowProgram program;
    calls::CallConverter converter;
    FaultyFileLayer files{HostFileLayer()};
    RecordingView view;
    std::unique_ptr<TForm1> form;
};

TEST_F(FormTest, FormCreateEmptiesTheFields) {
    TForm1& made = Make({});
    EXPECT_EQ(view.source_text, "");
    EXPECT_EQ(view.dest_text, "");
    EXPECT_TRUE(made.RunPending());
    EXPECT_TRUE(view.events.empty());  // nothing drawn, run or shown yet
    EXPECT_EQ(made.ExitStatus(), 0);
}

// The command line by the number of arguments, and what the first size notification does.
TEST_F(FormTest, StartSequence) {
    const std::string in = Sample("A0001.s12", 2);
    const std::string out = dir / "out.txt";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string source, dest;
        Events run;                           // after the repaints of the first size notification
        bool program_folder_writable = true;  // may the user make files beside the program
    };
    std::filesystem::create_directories(dir / "bin");
    const std::string beside_program = DefaultDestination(program_file, "800.TXT");
    const std::vector<Case> cases = {
        {"0 arguments", {}, "", "", {}},
        {"1 argument", {in}, in, beside_program, {"pending cleared", "run", kDone, "close"}},
        {"1 argument, the program's folder not writable",
         {in},
         in,
         dir / "A0001.txt",
         {"pending cleared", "run", kDone, "close"},
         false},
        {"2 arguments", {in, out}, in, out, {"pending cleared", "run", kDone, "close"}},
        {"2 arguments, folder missing",
         {in, dir / "none/out.txt"},
         in,
         dir / "A0001.txt",
         {"pending cleared", "run", kDone, "close"}},
        {"3 arguments", {in, out, "x"}, "", "", {"pending cleared", kSourceWrong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = RecordingView();
        files.writable_folders[dir / "bin"] = c.program_folder_writable;
        TForm1& made = Make(c.arguments);
        EXPECT_EQ(view.source_text, c.source);
        EXPECT_EQ(view.dest_text, c.dest);

        made.SizeChanged();  // before the window is shown: nothing
        EXPECT_TRUE(view.events.empty());
        made.FirstShown();
        Events expected(std::begin(kRepaints), std::end(kRepaints));
        for (const std::string& event : c.run) {
            if (event == "pending cleared") continue;  // seen below through RunPending
            if (event == "run") {
                for (const char* step : {"gauge max 2", "gauge position 1", "gauge position 2"}) {
                    expected.push_back(step);
                }
                continue;
            }
            if (event.rfind("message ", 0) == 0) expected.push_back("drop input");
            expected.push_back(event);
            if (event == kDone) expected.push_back("gauge max 0");
        }
        if (!c.run.empty()) expected.push_back("drop input");  // at the end of the run
        EXPECT_EQ(view.events, expected);
        EXPECT_EQ(made.RunPending(), c.arguments.empty());

        // Later notifications repaint only while no run was made, and never start one.
        const std::size_t before = view.events.size();
        made.FirstShown();
        made.SizeChanged();
        const Events later = Since(before);
        if (c.arguments.empty()) {
            EXPECT_EQ(later, Events(std::begin(kRepaints), std::end(kRepaints)));
        } else {
            EXPECT_TRUE(later.empty());
        }
    }
}

TEST_F(FormTest, TheButtonMakesTheFirstRunWithoutArguments) {
    TForm1& made = Make({});
    made.FirstShown();
    view.source_text = Sample("A0001.s12", 1);
    view.dest_text = dir / "out.txt";
    const std::size_t before = view.events.size();
    made.Button1Click();
    EXPECT_EQ(Since(before), (Events{"gauge max 1", "gauge position 1", "drop input", kDone,
                                     "gauge max 0", "drop input"}));
    EXPECT_FALSE(made.RunPending());
    const std::size_t after = view.events.size();
    made.SizeChanged();
    EXPECT_EQ(view.events.size(), after);
}

// How each run ends: its message, whether the window closes, and the exit status.
TEST_F(FormTest, RunOutcomesBatchCloseAndExitStatus) {
    struct Case {
        const char* what;
        const char* fail_operation;  // nullptr: none
        int code;
        bool missing_source;
        std::string message;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"success", nullptr, 0, false, kDone, true},
        {"main phase", "ReadBlock", EIO, false, kFailed, true},
        {"destination", "CreateTextFile", EACCES, false, kDestWrong, false},
        {"source name", nullptr, 0, true, kSourceWrong, false},
        {"source cannot be opened", "OpenBlockFile", EACCES, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = RecordingView();
        const std::string in = c.missing_source ? dir / "none.s12" : Sample("A0001.s12", 1);
        TForm1& made = Make({in, dir / "out.txt"});
        if (c.fail_operation != nullptr) files.FailNthCall(c.fail_operation, 1, c.code);
        made.FirstShown();

        std::vector<std::string> messages;
        for (const std::string& event : view.events) {
            if (event.rfind("message ", 0) == 0) messages.push_back(event);
        }
        ASSERT_EQ(messages.size(), 1u);
        if (c.message.empty()) {
            // The event loop's error report: the error's text with "." behind it.
            const IoError error(ErrnoCode(EACCES), "injected OpenBlockFile", in);
            EXPECT_EQ(messages[0], "message error " + kTitle + error.what() + ".");
        } else {
            EXPECT_EQ(messages[0], c.message);
        }
        const auto close = std::find(view.events.begin(), view.events.end(), "close");
        EXPECT_EQ(close != view.events.end(), c.closes);
        // The input that came during the run is dropped before its box and after its end.
        const auto box = std::find(view.events.begin(), view.events.end(), messages[0]);
        ASSERT_NE(box, view.events.begin());
        EXPECT_EQ(*(box - 1), "drop input");
        EXPECT_EQ(view.events.back(), "drop input");
        EXPECT_EQ(made.ExitStatus(), c.message == kDone ? 0 : 1);
    }
}

// The form, not the run, decides about the window: the pending unattended run is cleared
// before the run's first call to the view, and the unattended close comes after the run's last
// message and gauge step, with both files released; a stopped run closes the window and then
// ends the program. An early failure, or a run started by the button, leaves the window open.
TEST_F(FormTest, TheFormClearsThePendingRunBeforeARunAndClosesTheWindowAfterIt) {
    const std::string in = Sample("A0001.s12", 2);
    struct Case {
        const char* what;
        std::vector<std::string> arguments;  // none: the button starts the run
        const char* fail_operation;          // nullptr: none
        bool stop;                           // requested during the first block's read
        bool closes;
    };
    const std::vector<Case> cases = {
        {"success", {in, dir / "out.txt"}, nullptr, false, true},
        {"main phase failed", {in, dir / "out.txt"}, "ReadBlock", false, true},
        {"stopped", {in, dir / "out.txt"}, nullptr, true, true},
        {"source missing", {dir / "none.s12", dir / "out.txt"}, nullptr, false, false},
        {"started by the button", {}, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = RecordingView();
        StopRequest stop;
        TForm1& made = Make(c.arguments);
        made.SetStopRequest(&stop);
        if (c.fail_operation != nullptr) files.FailNthCall(c.fail_operation, 1, EIO);
        files.on_operation = [&](const std::string& operation) {
            if (c.stop && operation == "ReadBlock") stop.Request(15);
        };
        bool started = false;  // the run made its first call to the view
        bool pending_at_start = true;
        int open_at_close = -1;
        view.on_event = [&](const std::string& event) {
            if (event.rfind("repaint ", 0) == 0) return;
            if (!started) pending_at_start = made.RunPending();
            started = true;
            if (event == "close") open_at_close = files.OpenFiles();
        };
        made.FirstShown();
        if (c.arguments.empty()) {
            EXPECT_TRUE(made.RunPending());
            view.source_text = in;
            view.dest_text = dir / "out.txt";
            made.Button1Click();
        }
        files.on_operation = nullptr;
        view.on_event = nullptr;
        ASSERT_TRUE(started);
        EXPECT_FALSE(pending_at_start);
        EXPECT_FALSE(made.RunPending());
        EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "close"), c.closes ? 1 : 0);
        const auto close = std::find(view.events.begin(), view.events.end(), "close");
        if (close == view.events.end()) continue;
        EXPECT_EQ(open_at_close, 0);
        // Nothing of the run after the close: only the form's own end of the run.
        const Events after(close + 1, view.events.end());
        EXPECT_EQ(after, c.stop ? Events{"end"} : Events{"drop input"});
    }
}

TEST_F(FormTest, OpenDialogPresetsAndTheDerivedDestination) {
    TForm1& made = Make({});
    const std::string folder = HostDialogFolder("C:\\REDURA12\\CHARGING");
    files.directories[folder] = true;
    view.dest_text = "chosen before.txt";
    view.answers = {{dir / "a.s12", dir / "b.s12"}, {}};
    made.SourceMenuClick();
    EXPECT_EQ(view.source_text, dir / "a.s12");
    EXPECT_EQ(view.dest_text, dir / "a.txt");
    files.directories[folder] = false;
    made.SourceMenuClick();  // cancelled
    EXPECT_EQ(view.source_text, dir / "a.s12");
    EXPECT_EQ(view.dest_text, dir / "a.txt");

    ASSERT_EQ(view.dialogs.size(), 2u);
    const FileDialogSetup& first = view.dialogs[0];
    EXPECT_EQ(first.kind, FileDialogKind::kOpen);
    EXPECT_EQ(first.filters, (std::vector<FileFilter>{{"s12", "*.s12"}, {"*.*", "*.*"}}));
    EXPECT_TRUE(first.multi_select);
    EXPECT_EQ(first.initial_folder, folder);
    EXPECT_EQ(first.file_name, "");
    EXPECT_EQ(view.dialogs[1].initial_folder, "");  // the folder is gone
    EXPECT_EQ(view.dialogs[1].file_name, dir / "a.s12");
}

TEST_F(FormTest, SaveDialogAndTheOrderOfTheTwoDialogs) {
    TForm1& made = Make({});
    view.answers = {{dir / "chosen.txt"}, {dir / "in.s12"}, {dir / "again.txt"}, {}};
    made.DestMenuClick();
    EXPECT_EQ(view.dest_text, dir / "chosen.txt");
    made.SourceMenuClick();  // replaces the destination by the derived one
    EXPECT_EQ(view.dest_text, dir / "in.txt");
    made.DestMenuClick();  // keeps the source
    EXPECT_EQ(view.source_text, dir / "in.s12");
    EXPECT_EQ(view.dest_text, dir / "again.txt");
    made.DestMenuClick();  // cancelled
    EXPECT_EQ(view.dest_text, dir / "again.txt");

    const FileDialogSetup& save = view.dialogs[0];
    EXPECT_EQ(save.kind, FileDialogKind::kSave);
    EXPECT_TRUE(save.filters.empty());
    EXPECT_EQ(save.initial_folder, "");
    EXPECT_FALSE(save.multi_select);
    EXPECT_EQ(view.dialogs[3].file_name, dir / "again.txt");
}

TEST_F(FormTest, DroppedSource) {
    const std::string a = Sample("A0001.s12", 1);
    const std::string b = Sample("B0002.s12", 1);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool accepted;  // the drag: a folder is let through, to be answered
        bool taken;
    };
    const std::vector<Case> cases = {
        {"one file", {a}, true, true},
        {"several: the first", {b, a}, true, true},
        {"nothing", {}, false, false},
        {"not a local file", {"", a}, false, false},
        {"a folder", {dir.Path(), a}, true, false},
        {"no such file", {dir / "none.s12", a}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = RecordingView();
        TForm1& made = Make({});
        view.source_text = "typed.s12";
        view.dest_text = "typed.txt";
        EXPECT_EQ(made.AcceptsDrop(c.names), c.accepted);
        EXPECT_EQ(made.SourceDropped(c.names), c.taken);
        if (c.taken) {
            EXPECT_EQ(view.source_text, c.names[0]);
            EXPECT_EQ(view.dest_text, WithTxtExtension(c.names[0]));
            made.SourceMenuClick();  // the open dialog offers the dropped file
            EXPECT_EQ(view.dialogs.at(0).file_name, c.names[0]);
        } else {
            EXPECT_EQ(view.source_text, "typed.s12");
            EXPECT_EQ(view.dest_text, "typed.txt");
        }
        EXPECT_TRUE(made.RunPending());  // nothing started
    }
}

TEST_F(FormTest, LayoutItemsKeepExactlyOneChecked) {
    struct Case {
        std::vector<std::string> clicks;
        bool table;
    };
    for (const Case& c : std::vector<Case>{{{}, false},
                                           {{"column"}, false},
                                           {{"table"}, true},
                                           {{"table", "table"}, true},
                                           {{"table", "column"}, false}}) {
        view = RecordingView();
        TForm1& made = Make({}, true);
        for (const std::string& click : c.clicks) {
            click == "table" ? made.TableMenuClick() : made.ColumnMenuClick();
        }
        EXPECT_EQ(view.table_checked, c.table);
        EXPECT_EQ(view.column_checked, !c.table);
        EXPECT_EQ(made.TableLayoutChosen(), c.table);
    }
    // The form checks "Столбец" itself when it is made, before FormCreate empties the fields.
    view = RecordingView();
    Make({}, true);
    ASSERT_GE(view.events.size(), 2u);
    EXPECT_EQ(Events(view.events.begin(), view.events.begin() + 2),
              (Events{"check column 1", "check table 0"}));
    // The choice is the form's: a view that changes a mark by itself changes no layout.
    view.table_checked = true;
    EXPECT_FALSE(form->TableLayoutChosen());
    // Without the "Формат" menu the column layout holds, and no mark is set.
    view = RecordingView();
    EXPECT_FALSE(Make({}, false).TableLayoutChosen());
    EXPECT_TRUE(std::none_of(view.events.begin(), view.events.end(), [](const std::string& event) {
        return event.rfind("check", 0) == 0;
    }));
}

TEST_F(FormTest, MenuClickGoesToTheItemsHandler) {
    struct Case {
        FormMenuItem item;
        std::string event;  // the first event the click makes
    };
    for (const Case& c : std::vector<Case>{{FormMenuItem::kSourceMenu, "dialog open"},
                                           {FormMenuItem::kDestMenu, "dialog save"},
                                           {FormMenuItem::kTableMenu, "check table 1"},
                                           {FormMenuItem::kColumnMenu, "check column 1"},
                                           {FormMenuItem::kAboutMenu, "about"},
                                           {FormMenuItem::kExitMenu, "close"}}) {
        view = RecordingView();
        TForm1& made = Make({}, true);
        const std::size_t start = view.events.size();
        made.MenuClick(c.item);
        const Events events = Since(start);
        ASSERT_FALSE(events.empty()) << c.event;
        EXPECT_EQ(events.front(), c.event);
    }
}

TEST_F(FormTest, AboutExitAndTheErrorReportOfAHandler) {
    TForm1& made = Make({});
    made.AboutMenuClick();
    made.ExitMenuClick();
    EXPECT_EQ(view.events, (Events{"about", "close"}));

    view.events.clear();
    view.throw_in_dialog = true;
    made.SourceMenuClick();
    EXPECT_EQ(view.events, (Events{"dialog open", "message error " + kTitle + "no dialog today."}));
}

// A stop request during a run stops it before its next block with no message and ends the
// program with 128 + the signal; outside a run the view's call ends the program at once.
TEST_F(FormTest, AStopRequestEndsTheRunAndTheProgram) {
    StopRequest stop;
    TForm1& made = Make({});
    made.SetStopRequest(&stop);
    made.StopSignalled();  // nothing requested: nothing happens
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(made.ExitStatus(), 0);

    view.source_text = Sample("A0001.s12", 4);
    view.dest_text = dir / "out.txt";
    files.on_operation = [&](const std::string& operation) {
        if (operation == "ReadBlock") stop.Request(15);  // during the first block's read
    };
    view.events.clear();
    made.Button1Click();
    files.on_operation = nullptr;
    for (const std::string& event : view.events) {
        EXPECT_NE(event.rfind("message ", 0), 0u) << event;
    }
    EXPECT_EQ(view.events.back(), "end");
    EXPECT_EQ(made.ExitStatus(), 128 + 15);
    EXPECT_EQ(files.OpenFiles(), 0);
    const std::string written = testing_support::ReadFile(dir / "out.txt");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");  // whole lines
    made.StopSignalled();                                   // once ended, not again
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "end"), 1);

    // Between runs: the request ends the program when the view sees it.
    RecordingView idle_view;
    StopRequest idle_stop;
    TForm1 idle(program, converter, files, idle_view, ProcessStart{{}, program_file});
    idle.SetStopRequest(&idle_stop);
    idle_stop.Request(1);
    idle.StopSignalled();
    EXPECT_EQ(idle_view.events, (Events{"end"}));
    EXPECT_EQ(idle.ExitStatus(), 129);
}

// The question whether the session may end, during a run: the run stops before its next block
// as for a stop signal, but the program goes on and the run is reported as failed; started from
// the command line, the window closes after the message. Between runs, or once a run has
// finished converting, the question changes nothing, and the next run is not stopped.
TEST_F(FormTest, TheQuestionOfTheSessionsEndStopsTheRunButNotTheProgram) {
    const std::string in = Sample("A0001.s12", 4);
    for (const bool from_command_line : {false, true}) {
        SCOPED_TRACE(from_command_line ? "from the command line" : "by the button");
        view = RecordingView();
        StopRequest stop;
        TForm1& made = Make(from_command_line ? std::vector<std::string>{in, dir / "out.txt"}
                                              : std::vector<std::string>{});
        made.SetStopRequest(&stop);
        made.SessionEndAsked();  // idle: nothing to stop
        files.on_operation = [&](const std::string& operation) {
            if (operation == "ReadBlock") made.SessionEndAsked();
        };
        if (from_command_line) {
            made.FirstShown();
        } else {
            view.source_text = in;
            view.dest_text = dir / "out.txt";
            made.Button1Click();
        }
        files.on_operation = nullptr;
        EXPECT_EQ(std::count(view.events.begin(), view.events.end(), kFailed), 1);
        EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "close"),
                  from_command_line ? 1 : 0);
        EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "end"), 0);
        EXPECT_EQ(made.ExitStatus(), 1);
        EXPECT_EQ(files.OpenFiles(), 0);
        const std::string written = testing_support::ReadFile(dir / "out.txt");
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ(written.substr(written.size() - 2), "\r\n");  // whole lines, not the whole file
        made.StopSignalled();                                   // no signal: the program goes on
        EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "end"), 0);
    }

    // The question while the run's success message is shown, and the next run.
    view = RecordingView();
    TForm1& made = Make({});
    view.source_text = in;
    view.dest_text = dir / "out.txt";
    view.on_event = [&](const std::string& event) {
        if (event == kDone) made.SessionEndAsked();
    };
    made.Button1Click();
    view.on_event = nullptr;
    made.Button1Click();
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), kDone), 2);
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), kFailed), 0);
    EXPECT_EQ(made.ExitStatus(), 0);
}

// The view's display gone: during a run, the run stops before its next block with no message
// and the program ends with 1; once the display is gone nothing is shown. The status of a
// program that ends at once is the last run's, and 1 while a run converts.
TEST_F(FormTest, TheDisplayGoneStopsTheRunAndEndsTheProgram) {
    const std::string in = Sample("A0001.s12", 4);
    TForm1& made = Make({});
    EXPECT_EQ(made.ExitStatusNow(), 0);
    view.source_text = in;
    view.dest_text = dir / "out.txt";
    made.Button1Click();
    EXPECT_EQ(made.ExitStatusNow(), 0);  // after a success

    int status_in_run = -1;
    files.on_operation = [&](const std::string& operation) {
        if (operation != "ReadBlock" || view.display_lost) return;
        status_in_run = made.ExitStatusNow();
        view.display_lost = true;
    };
    view.events.clear();
    made.Button1Click();
    files.on_operation = nullptr;
    EXPECT_EQ(status_in_run, 1);
    for (const std::string& event : view.events) {
        EXPECT_NE(event.rfind("message ", 0), 0u) << event;
        EXPECT_NE(event, "drop input");
    }
    EXPECT_EQ(view.events.back(), "end");
    EXPECT_EQ(made.ExitStatus(), 1);
    EXPECT_EQ(made.ExitStatusNow(), 1);
    EXPECT_EQ(files.OpenFiles(), 0);
    const std::string written = testing_support::ReadFile(dir / "out.txt");
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");

    // Between runs: nothing shown, and the program ends when the view looks.
    RecordingView gone_view;
    gone_view.display_lost = true;
    TForm1 idle(program, converter, files, gone_view,
                ProcessStart{{dir / "none.s12"}, program_file});
    idle.FirstShown();  // the unattended run's source message cannot be shown
    idle.StopSignalled();
    EXPECT_EQ(std::count(gone_view.events.begin(), gone_view.events.end(), kSourceWrong), 0);
    EXPECT_EQ(gone_view.events.back(), "end");
    EXPECT_EQ(idle.ExitStatusNow(), 1);
}

// A name with a control character pasted into a field is shown quoted, keeps its bytes and is
// refused as a destination with the destination's message; no file of that name is made.
TEST_F(FormTest, ControlCharactersInADestinationAreShownAndRefused) {
    TForm1& made = Make({});
    const std::string source = Sample("A0001.s12", 1);
    for (const std::string name : {"a\nb.txt", "tab\there.txt", "del\x7F.txt", "\x1B[2J.txt"}) {
        SCOPED_TRACE(name);
        view.source_text = source;
        view.dest_text = dir / name;
        made.FieldEdited(FormControl::kEditDest);
        EXPECT_EQ(view.dest_text, QuotedName(dir / name));
        EXPECT_EQ(made.DestName(), dir / name);
        view.events.clear();
        made.Button1Click();
        EXPECT_EQ(std::count(view.events.begin(), view.events.end(), kDestWrong), 1);
        EXPECT_FALSE(std::filesystem::exists(dir / name));
        EXPECT_EQ(made.ExitStatus(), 1);
    }
    // A field without one is left as typed.
    view.dest_text = dir / "plain.txt";
    made.FieldEdited(FormControl::kEditDest);
    EXPECT_EQ(view.dest_text, dir / "plain.txt");
}

// A drop during a run is refused and leaves the fields alone; a dropped folder is answered
// with the source message, as a typed one is.
TEST_F(FormTest, DropsDuringARunAndDroppedFolders) {
    TForm1& made = Make({});
    const std::string source = Sample("A0001.s12", 2);
    const std::string other = Sample("B0002.s12", 1);
    view.source_text = source;
    view.dest_text = dir / "out.txt";
    bool accepted = true, taken = true;
    files.on_operation = [&](const std::string& operation) {
        if (operation != "ReadBlock") return;
        accepted = made.AcceptsDrop({other});
        taken = made.SourceDropped({other});
    };
    made.Button1Click();
    files.on_operation = nullptr;
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(taken);
    EXPECT_EQ(view.source_text, source);
    EXPECT_EQ(view.dest_text, dir / "out.txt");
    EXPECT_TRUE(made.AcceptsDrop({other}));  // after the run

    std::filesystem::create_directories(dir / "folder.s12");
    view.events.clear();
    EXPECT_TRUE(made.AcceptsDrop({dir / "folder.s12"}));
    EXPECT_FALSE(made.SourceDropped({dir / "folder.s12"}));
    EXPECT_EQ(view.events, (Events{kSourceWrong}));
    EXPECT_EQ(view.source_text, source);
    EXPECT_FALSE(made.AcceptsDrop({dir / "none.s12"}));  // nothing there: refused as before
}

// A name that the form put into a field is shown quoted when it holds bytes that are not UTF-8,
// and keeps its bytes while the field shows it, also where the user edits it: what the edit
// leaves stands for the same bytes as before.
TEST_F(FormTest, NamesThatAreNotUtf8KeepTheirBytes) {
    if (kHostSyntax == PathSyntax::kWindows) {
        GTEST_SKIP() << "Windows names are UTF-16: the file layer takes valid UTF-8 only";
    }
    const std::string cp1251 = "\xC7\xE2\xEE\xED\xEA\xE8_\xEC\xE0\xF0\xF2.s12";  // Звонки_март
    const std::string dest = "out\xE9.txt";
    TForm1& made = Make({cp1251, dest});
    EXPECT_EQ(view.source_text, QuotedName(cp1251));
    EXPECT_EQ(made.SourceName(), cp1251);
    // The destination's folder part is empty: it became the derived destination.
    EXPECT_EQ(made.DestName(), WithTxtExtension(files.FullPath(cp1251)));

    made.SetDestName(dest);
    EXPECT_EQ(view.dest_text, "'out'$'\\351''.txt'");
    EXPECT_EQ(made.DestName(), dest);
    view.dest_text += "2";  // End and "2" typed
    EXPECT_EQ(made.DestName(), dest + "2");
    view.dest_text = "'new'$'\\351''.txt'";  // the start changed, the byte kept
    EXPECT_EQ(made.DestName(), "new\xE9.txt");
    view.dest_text = "typed.txt";  // a name typed over it
    EXPECT_EQ(made.DestName(), "typed.txt");
    view.dest_text = "it's.txt";  // not a quoted word: the text as typed
    EXPECT_EQ(made.DestName(), "it's.txt");

    // A line break pasted into the edited name: shown quoted again, every byte kept.
    made.SetDestName(dest);
    view.dest_text = "'out'$'\\351''.txt'\nx";
    made.FieldEdited(FormControl::kEditDest);
    EXPECT_EQ(made.DestName(), dest + "\nx");
    EXPECT_EQ(view.dest_text, QuotedName(dest + "\nx"));

    // The run creates the file of the edited name, byte for byte.
    view.source_text = Sample("A0001.s12", 1);
    made.SetDestName(dir / dest);
    view.dest_text += "2";
    made.Button1Click();
    EXPECT_TRUE(std::filesystem::exists(dir / (dest + "2")));
    EXPECT_EQ(made.ExitStatus(), 0);
}

}  // namespace
