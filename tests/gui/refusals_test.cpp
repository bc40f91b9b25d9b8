// What the windows refuse through the shared run and file layer, as s12conv does: a source that
// is no regular file (a FIFO without a writer must not freeze the window), a charging file or a
// device as the destination, and a destination that another run holds. The window shows the Russian
// text alone, without the reason that s12conv prints.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <memory>
#include <string>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/run/run_outcome.h"
#include "support/own_terminal.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

Q_DECLARE_METATYPE(gui_testing::Program)

class RefusalsTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    void Refused_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("message");
        const QString source_wrong = QString::fromUtf8(run_text::kSourceNameWrong);
        const QString dest_wrong = QString::fromUtf8(run_text::kDestNameWrong);
        QTest::newRow("orvane800, a FIFO without a writer as the source")
            << Program::k800 << "fifo"
            << "out.txt" << source_wrong;
        // "terminal": a character device of the test's own (a pseudo-terminal), and "link.txt"
        // a link to it; no device of the system's is named.
        QTest::newRow("orvane803, a device as the source") << Program::k803 << "terminal"
                                                           << "out.txt" << source_wrong;
        QTest::newRow("orvane800, a charging file as the destination")
            << Program::k800 << "A0001.s12"
            << "A0002.s12" << dest_wrong;
        QTest::newRow("orvane803, a new charging file in capitals") << Program::k803 << "A0001.s12"
                                                                    << "NEW.S12" << dest_wrong;
        QTest::newRow("orvane800, a device as the destination") << Program::k800 << "A0001.s12"
                                                                << "terminal" << dest_wrong;
        QTest::newRow("orvane803, a link to a device as the destination")
            << Program::k803 << "A0001.s12"
            << "link.txt" << dest_wrong;
        QTest::newRow("orvane800, a destination that another run holds")
            << Program::k800 << "A0001.s12"
            << "held.txt" << dest_wrong;
    }
    void Refused() {
        QFETCH(Program, program);
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(QString, message);
        gui_testing::MakeSample(program, Path("A0001.s12"), 2);
        testing_support::WriteFile(Path("A0002.s12"), "another charging file");
        testing_support::WriteFile(Path("held.txt"), "another run's output");
        QVERIFY(::mkfifo(Path("fifo").c_str(), 0600) == 0);
        const testing_support::OwnTerminal terminal;
        QVERIFY(::symlink(terminal.DeviceName().c_str(), Path("link.txt").c_str()) == 0);
        const int holder = ::open(Path("held.txt").c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX) == 0);
        const auto named = [&](const QString& name) {
            return name == "terminal" ? terminal.DeviceName() : Path(name.toStdString());
        };
        const std::string source_name = named(source);
        const std::string dest_name = named(dest);
        Window window(program, {source_name, dest_name});
        window.ShowAndSettle();  // a FIFO that held the run would hold the test here
        ::close(holder);

        QCOMPARE(window.dialogs.Texts(), QStringList{message});
        QVERIFY(window->isVisible());  // no batch close after a refusal
        QCOMPARE(gui_testing::GaugeState(window.form()), QString("100/0"));
        QCOMPARE(window->Form().ExitStatus(), 1);
        QCOMPARE(testing_support::ReadFile(Path("A0002.s12")),
                 std::string("another charging file"));
        QCOMPARE(testing_support::ReadFile(Path("held.txt")), std::string("another run's output"));
        QVERIFY(::access(Path("out.txt").c_str(), F_OK) != 0);
        QVERIFY(::access(Path("NEW.S12").c_str(), F_OK) != 0);
    }
};

QTEST_MAIN(RefusalsTest)
#include "refusals_test.moc"
