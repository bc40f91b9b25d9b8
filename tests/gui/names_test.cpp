// Names that are not UTF-8 in the Qt window: a source named in CP1251 and a destination with a
// Latin-1 byte, given on the command line, reach the run with their exact bytes although the
// fields can show them only with replacement characters.
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "gui_support.h"
#include "shell/run/conversion_run.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

class NamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { gui_testing::PrepareApplication(); }

    void BytesOfTheCommandLineAreKept() {
        testing_support::TempDir dir;
        const std::string source = dir / "\xC7\xE2\xEE\xED\xEA\xE8_\xEC\xE0\xF0\xF2.s12";  // CP1251
        const std::string dest = dir / "out\xE9.txt";
        gui_testing::MakeSample(Program::k800, dir / "sample.s12", 2);
        testing_support::WriteFile(source, testing_support::ReadFile(dir / "sample.s12"));
        Window window(Program::k800, {source, dest});
        const QString replacement(QChar(0xFFFD));
        QVERIFY(window->EditSource->text().endsWith(replacement.repeated(6) + "_" +
                                                    replacement.repeated(4) + ".s12"));
        QVERIFY(window->EditDest->text().endsWith("out" + replacement + ".txt"));
        window.ShowAndSettle();

        QCOMPARE(window.dialogs.Texts(), QStringList{QString::fromUtf8(run_text::kDone)});
        QCOMPARE(window->Form().ExitStatus(), 0);
        QCOMPARE(testing_support::ReadFile(dest),
                 gui_testing::CoreOutput(Program::k800, source, dir / "core.txt"));
        QVERIFY(!QFile::exists(QString::fromStdString(dir / "out\xEF\xBF\xBD.txt")));
    }
};

QTEST_MAIN(NamesTest)
#include "names_test.moc"
