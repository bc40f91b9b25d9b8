// Real faults in the window, through the real file layer: a destination that the system does
// not let grow past a few bytes, a
// destination that is the source under another name, a folder without write permission and
// an unreadable source.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/run/conversion_run.h"
#include "shell/window/gauge.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

Q_DECLARE_METATYPE(gui_testing::Program)

namespace {

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

class RealFaultsTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    void WriteRefused_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<int>("blocks");
        // One block: the write fails with the only chunk's lines; 600 blocks (three chunks of
        // the run's pipeline): in mid-run, when the first chunk's lines are written.
        QTest::newRow("orvane800, 1 block") << Program::k800 << 1;
        QTest::newRow("orvane800, 600 blocks") << Program::k800 << 600;
        QTest::newRow("orvane803, 1 block") << Program::k803 << 1;
        QTest::newRow("orvane803, 600 blocks") << Program::k803 << 600;
    }
    void WriteRefused() {
        QFETCH(Program, program);
        QFETCH(int, blocks);
        const std::string source = Path("A0001.s12");
        const std::string dest = Path("A0001.txt");
        gui_testing::MakeSample(program, source, blocks, 5);
        const std::string content = testing_support::ReadFile(source);
        Window window(program, {source, dest});
        {
            // Every write past 100 bytes fails with EFBIG while the window runs.
            const testing_support::FileSizeLimit limit(100);
            window.ShowAndSettle();
        }

        QCOMPARE(window.dialogs.Texts(), QStringList{Text(run_text::kFailed)});
        QCOMPARE(window.dialogs.messages[0].kind, MessageKind::kError);
        QVERIFY(!window->isVisible());  // the batch close follows the failure
        QCOMPARE(window->Form().ExitStatus(), 1);
        // The gauge stays where the run stopped: at the last block when the close failed, at
        // a block before it when a write in mid-run failed.
        QCOMPARE(window->ProgressBar1->MaxValue(), static_cast<std::uint64_t>(blocks));
        const std::uint64_t stopped = window->ProgressBar1->Progress();
        if (blocks == 1) {
            QCOMPARE(stopped, 1u);
        } else {
            QVERIFY2(stopped >= 1 && stopped < static_cast<std::uint64_t>(blocks),
                     qPrintable(QString::number(stopped)));
        }
        QCOMPARE(window->EditDest->text(), QString::fromStdString(dest));
        QCOMPARE(testing_support::ReadFile(dest).size(), std::size_t{100});
        QVERIFY(testing_support::ReadFile(source) == content);
    }

    void DestinationThatIsTheSource_data() {
        QTest::addColumn<QString>("dest");
        // Named without ".s12", which a destination may not have: the file itself is refused.
        QTest::newRow("same name") << "A0001.dat";
        QTest::newRow("another spelling") << "sub/../A0001.dat";
        QTest::newRow("hard link") << "hard.dat";
        QTest::newRow("symbolic link") << "soft.dat";
    }
    void DestinationThatIsTheSource() {
        QFETCH(QString, dest);
        const std::string source = Path("A0001.dat");
        gui_testing::MakeSample(Program::k800, source, 2, 3);
        const std::string content = testing_support::ReadFile(source);
        QVERIFY(::mkdir(Path("sub").c_str(), 0755) == 0);
        QVERIFY(::link(source.c_str(), Path("hard.dat").c_str()) == 0);
        QVERIFY(::symlink(source.c_str(), Path("soft.dat").c_str()) == 0);
        Window window(Program::k800, {source, Path(dest.toStdString())});
        window.ShowAndSettle();

        QCOMPARE(window.dialogs.Texts(), QStringList{Text(run_text::kDestNameWrong)});
        QVERIFY(window->isVisible());  // no batch close after a destination that failed
        QCOMPARE(gui_testing::GaugeState(window.form()), QString("100/0"));
        QVERIFY(testing_support::ReadFile(source) == content);
        struct stat info {};
        QVERIFY(::lstat(Path("soft.dat").c_str(), &info) == 0 && S_ISLNK(info.st_mode));
    }

    // As root every file may be written and read: the test then runs again in a child
    // process that has become the user nobody.
    void PermissionFaults_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("destination folder without write permission") << "closed folder";
        QTest::newRow("unreadable source") << "unreadable source";
    }
    void PermissionFaults() {
        if (::geteuid() == 0) {
            const int status = RunThisTestAsNobody(QByteArray(QTest::currentTestFunction()) + ':' +
                                                   QTest::currentDataTag());
            if (status == kCannotDrop) QSKIP("running as root and cannot become the user nobody");
            QCOMPARE(status, 0);
            return;
        }
        QFETCH(QString, fault);
        const std::string source = Path("A0001.s12");
        gui_testing::MakeSample(Program::k803, source, 1);
        QVERIFY(::mkdir(Path("closed").c_str(), 0555) == 0);
        std::string dest = Path("out.txt");
        if (fault == "closed folder") dest = Path("closed/out.txt");
        if (fault == "unreadable source") QVERIFY(::chmod(source.c_str(), 0) == 0);
        Window window(Program::k803, {source, dest});
        window.ShowAndSettle();

        QCOMPARE(window.dialogs.messages.size(), 1u);
        const QString text = window.dialogs.messages[0].text;
        if (fault == "closed folder") {
            QCOMPARE(text, Text(run_text::kDestNameWrong));
        } else {
            // The error escapes the run and the event loop reports it, with the system's text.
            QVERIFY2(text.contains("Permission denied"), qPrintable(text));
        }
        QVERIFY(window->isVisible());
        QCOMPARE(gui_testing::GaugeState(window.form()), QString("100/0"));
        QVERIFY(::access(dest.c_str(), F_OK) != 0);
    }

private:
    static constexpr int kCannotDrop = 125;

    // Runs this test program for one test function and data row as the user nobody, with a
    // temporary folder of that user's own as TMPDIR (the tests' may not be writable by other
    // users); returns its exit status, or kCannotDrop when the rights cannot be given up or the
    // program not reached.
    static int RunThisTestAsNobody(const QByteArray& function) {
        const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
        const testing_support::TempDir own;
        if (::chown(own.Path().c_str(), 65534, 65534) != 0) return kCannotDrop;
        const QByteArray tmpdir = QByteArray("TMPDIR=") + own.Path().c_str();
        const pid_t child = ::fork();
        if (child < 0) return kCannotDrop;
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
                ::geteuid() == 0 || ::access(program.constData(), X_OK) != 0 ||
                ::putenv(const_cast<char*>(tmpdir.constData())) != 0) {
                ::_exit(kCannotDrop);
            }
            ::execl(program.constData(), program.constData(), function.constData(), nullptr);
            ::_exit(kCannotDrop);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

QTEST_MAIN(RealFaultsTest)
#include "real_faults_test.moc"
