// Whole runs in the window: the unattended run of each program on a generated file, the runs
// that fail, the error report of the event loop, the real message boxes and the exit status.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <memory>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/form/error_report.h"
#include "shell/run/conversion_run.h"
#include "shell/window/gauge.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::ShownMessage;
using gui_testing::Window;

// Checks whole runs by what a user and a calling script could observe: messages, gauge, window
// visibility, output file and exit status. A test sets up its files, builds a Window with the
// command-line arguments, then installs any failure or message callback, and lets ShowAndSettle or
// a click on the start button make the run. The order matters because the run starts inside those
// calls. The recorded dialogs and gauge states are compared afterwards, while the on_message
// callbacks catch what is true just while a message is up. The last tests leave the window aside
// and check the report text and the real message box.
Q_DECLARE_METATYPE(gui_testing::Program)

namespace {

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The int result matches the "line_ends" column, since QTEST compares a value with a column of the
// same type.
int CountLineEnds(const std::string& text) {
    return static_cast<int>(testing_support::LineEnds(text));
}

}  // namespace

class RunTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    // The expected counts are 4 + 3 * 34 = 106 line ends for orvane800 and 3 + 3 * 100 = 303 for
    // orvane803.
    void UnattendedRun_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<int>("line_ends");  // opening lines and the lines of three blocks
        QTest::newRow("orvane800") << Program::k800 << 4 + 3 * 34;
        QTest::newRow("orvane803") << Program::k803 << 3 + 3 * 100;
    }
    void UnattendedRun() {
        QFETCH(Program, program);
        const std::string source = Path("A0001.s12");
        gui_testing::MakeSample(program, source, 3, 100);
        Window window(program, {source, Path("out.txt")});
        QtMainWindow& form = window.form();
        QStringList seen;  // what the window showed while the message was up
        // The state has to be taken inside the callback: once the message is answered, the gauge
        // goes back to 0/0 and the window closes, so checks after ShowAndSettle would miss it.
        window.dialogs.on_message = [&](const ShownMessage&) {
            seen << gui_testing::GaugeState(form)
                 << QString::number(form.ProgressBar1->PercentDone())
                 << (form.isVisible() ? "visible" : "hidden");
        };
        window.ShowAndSettle();

        QCOMPARE(window.dialogs.messages.size(), 1u);
        const ShownMessage& message = window.dialogs.messages[0];
        QCOMPARE(message.kind, MessageKind::kInformation);
        QCOMPARE(message.text, Text(run_text::kDone));
        QCOMPARE(message.title, QString::fromStdString(gui_testing::ProgramData(program).title));
        QCOMPARE(message.parent, &form);
        QCOMPARE(seen, (QStringList{"3/3", "100", "visible"}));
        // Each entry is maximum/position. The maximum becomes the block count, 3, the position
        // moves one block at a time, and 0/0 follows the message, as the "3/3" in seen shows.
        QCOMPARE(window.gauge_states, (QStringList{"3/0", "3/1", "3/2", "3/3", "0/0"}));
        QCOMPARE(gui_testing::GaugeState(form), QString("0/0"));
        QVERIFY(!form.isVisible());  // the batch close
        QCOMPARE(form.Form().ExitStatus(), 0);

        const std::string output = testing_support::ReadFile(Path("out.txt"));
        QCOMPARE(output, gui_testing::CoreOutput(program, source, Path("core.txt")));
        // This count comes from the table and not from CoreOutput, so it still fails if both
        // outputs were wrong in the same way.
        QTEST(CountLineEnds(output), "line_ends");
        QVERIFY(output.back() != '\n');
    }

    // A read error after the first block ends the run in its main phase: the user gets the failure
    // message, and the window closes as it does after a success, leaving the exit status to tell
    // the two apart.
    void FailureInTheMainPhaseClosesTheWindow() {
        const std::string source = Path("A0001.s12");
        gui_testing::MakeSample(Program::k800, source, 3);
        Window window(Program::k800, {source, Path("out.txt")});
        // The failure is set on the window's own file layer, so it must come after the constructor
        // and before ShowAndSettle, which makes the run.
        window.files.FailNthCall("ReadBlock", 2, EIO);
        QString gauge_at_message;
        window.dialogs.on_message = [&](const ShownMessage&) {
            gauge_at_message = gui_testing::GaugeState(window.form());
        };
        window.ShowAndSettle();

        QCOMPARE(window.dialogs.Texts(), QStringList{Text(run_text::kFailed)});
        QCOMPARE(window.dialogs.messages[0].kind, MessageKind::kError);
        QCOMPARE(gauge_at_message, QString("3/2"));
        // Unlike a successful run, which ends at 0/0, a failed one leaves the gauge at the failing
        // block: 2 of 3, although the lines of block 1 alone reached the output.
        QCOMPARE(gui_testing::GaugeState(window.form()), QString("3/2"));
        QVERIFY(!window->isVisible());
        QCOMPARE(window->Form().ExitStatus(), 1);
        // The opening lines and the first block were written before the failure.
        QCOMPARE(CountLineEnds(testing_support::ReadFile(Path("out.txt"))), 4 + 34);
    }

    // The runs that end before the main phase leave the window open and the gauge untouched.
    void EarlyFailuresLeaveTheWindowOpen_data() {
        // This key selects the setup step in the test body; the file names cannot be put in the
        // table, because the body makes them with Path.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("from_the_event_loop");
        QTest::newRow("source missing") << "source" << Text(run_text::kSourceNameWrong) << false;
        QTest::newRow("destination folder missing")
            << "folder" << Text(run_text::kDestFolderWrong) << false;
        QTest::newRow("destination not created")
            << "create" << Text(run_text::kDestNameWrong) << false;
        // The message column stays empty in this row because the expected text contains the
        // source's path and is built in the test body.
        QTest::newRow("source cannot be opened") << "open" << QString() << true;
    }
    void EarlyFailuresLeaveTheWindowOpen() {
        QFETCH(QString, failure);
        const std::string source = Path("A0001.s12");
        gui_testing::MakeSample(Program::k803, source, 2);
        // The old content shows that a run refused early, as with a missing or unopenable source,
        // has not truncated an existing destination.
        testing_support::WriteFile(Path("out.txt"), "keep");
        std::vector<std::string> arguments = {source, Path("out.txt")};
        std::string program_file = "/opt/orvane/bin/orvane803";
        if (failure == "source") arguments[0] = Path("none.s12");
        // A destination folder that is gone by the time the run starts.
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("gone"))));
        // The folder must still exist while the window is built, because the start sequence
        // replaces a destination in a missing folder by one derived from the source. Removing it
        // after construction makes the run itself meet the missing folder.
        if (failure == "folder") arguments[1] = Path("gone/out.txt");
        if (failure == "create") arguments[1] = Folder().Path();  // a folder
        Window window(Program::k803, arguments, program_file);
        if (failure == "folder") QVERIFY(QDir().rmdir(QString::fromStdString(Path("gone"))));
        if (failure == "open") window.files.FailNthCall("OpenBlockFile", 1, EACCES);
        window.ShowAndSettle();

        QFETCH(QString, message);
        QFETCH(bool, from_the_event_loop);
        if (from_the_event_loop) {
            // The error escapes the run; the event loop's report shows its message.
            const IoError error(ErrnoCode(EACCES), "injected OpenBlockFile", source);
            // The error above is built from the same parts as the injected one, so its text
            // matches. ErrorReportText then adds the full stop that the next check looks for after
            // "denied".
            message = QString::fromStdString(::ErrorReportText(error.what()));
            QVERIFY(message.endsWith("denied."));
        }
        QCOMPARE(window.dialogs.Texts(), QStringList{message});
        QCOMPARE(window.dialogs.messages[0].kind, MessageKind::kError);
        QCOMPARE(window.dialogs.messages[0].title, QString("Orvane 803.S12"));
        QVERIFY(window->isVisible());
        // An open window does not mean success: the status is already 1 while the user can still
        // correct the names.
        QCOMPARE(window->Form().ExitStatus(), 1);
        QCOMPARE(gui_testing::GaugeState(window.form()), QString("100/0"));
        QCOMPARE(testing_support::ReadFile(Path("out.txt")), std::string("keep"));
        if (failure == "folder") {
            // After reporting the missing folder, the run puts the destination derived from the
            // source into the field: A0001.s12 gives A0001.txt in the same folder.
            QCOMPARE(window->EditDest->text(), QString::fromStdString(Path("A0001.txt")));
        }
    }

    // One window makes three runs, and the status goes 0, 1, 0, 1 from the start on. A later
    // success clears an earlier failure, and a later failure replaces a success.
    void ExitStatusFollowsTheLastRun() {
        const std::string source = Path("A0001.s12");
        gui_testing::MakeSample(Program::k800, source, 1);
        Window window(Program::k800, {});
        window.ShowAndSettle();
        QCOMPARE(window->Form().ExitStatus(), 0);  // no run made

        window->EditSource->setText("none.s12");
        // The click returns after the run has ended and its message has been answered, so the
        // status can be checked at once.
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QCOMPARE(window->Form().ExitStatus(), 1);
        window->EditSource->setText(QString::fromStdString(source));
        window->EditDest->setText(QString::fromStdString(Path("out.txt")));
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QCOMPARE(window->Form().ExitStatus(), 0);
        // The count starts here: the run before has already read a block, yet call number 1 is the
        // first read of the next run.
        window.files.FailNthCall("ReadBlock", 1, EIO);
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QCOMPARE(window->Form().ExitStatus(), 1);
        QCOMPARE(window.dialogs.Texts(),
                 (QStringList{Text(run_text::kSourceNameWrong), Text(run_text::kDone),
                              Text(run_text::kFailed)}));
        QVERIFY(window->isVisible());  // no arguments: no batch close
    }

    // The rows fit one rule on the last byte: above '.' (46) a full stop is added, otherwise the
    // text stays as it is. '/' is 47 and gets one, ')' is 41 and does not. The Cyrillic row ends
    // in byte 0xB0, which would be negative as a signed char and so fall on the wrong side.
    void ErrorReportTexts_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("letter") << QByteArray("cannot open") << QByteArray("cannot open.");
        QTest::newRow("full stop") << QByteArray("done.") << QByteArray("done.");
        QTest::newRow("exclamation mark") << QByteArray("done!") << QByteArray("done!");
        QTest::newRow("bracket") << QByteArray("(x)") << QByteArray("(x)");
        QTest::newRow("slash") << QByteArray("/tmp/") << QByteArray("/tmp/.");
        QTest::newRow("digit") << QByteArray("error 5") << QByteArray("error 5.");
        QTest::newRow("byte above 127") << QByteArray("ошибка") << QByteArray("ошибка.");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void ErrorReportTexts() {
        QFETCH(QByteArray, message);
        QTEST(QByteArray::fromStdString(::ErrorReportText(message.toStdString())), "shown");
    }

    // The real boxes: the kind's icon, one OK button, the caption, over the window.
    void RealMessageBoxes_data() {
        // Both enums travel as int, so neither needs a metatype declaration; the test body casts
        // them back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("error") << int(MessageKind::kError) << int(QMessageBox::Critical);
        QTest::newRow("information")
            << int(MessageKind::kInformation) << int(QMessageBox::Information);
    }
    // Message blocks until the box is closed, so the answer is arranged first and runs while the
    // call waits. It copies what is to be checked into locals, because the box belongs to that
    // call.
    void RealMessageBoxes() {
        QFETCH(int, kind);
        QWidget parent;
        parent.show();
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
        QList<QAbstractButton*> buttons;
        QWidget* box_parent = nullptr;
        auto answered = gui_testing::AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            buttons = box->buttons();
            box_parent = box->parentWidget();
            // The click comes last, since it closes the box and lets Message return.
            box->button(QMessageBox::Ok)->click();
        });
        QtDialogs().Message(&parent, static_cast<MessageKind>(kind), "Orvane 800.S12",
                            Text(run_text::kFailed));
        // Without an answered box the locals would still hold their initial values, and the checks
        // below would say nothing about the real one.
        QVERIFY(*answered);
        QTEST(int(icon), "icon");
        QCOMPARE(title, QString("Orvane 800.S12"));
        QCOMPARE(text, Text(run_text::kFailed));
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(box_parent, &parent);
    }
};

QTEST_MAIN(RunTest)
#include "run_test.moc"
