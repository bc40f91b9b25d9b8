// Names that are not UTF-8 in the Qt window: a source named in CP1251 and a destination with a
// Latin-1 byte, given on the command line, are shown quoted and reach the run with their exact
// bytes, also after the user typed at the end of the field; a name with a control character
// pasted into a field is shown quoted and refused as a destination.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/run/conversion_run.h"
#include "shell/run/quoted_name.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

class NamesTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    void BytesOfTheCommandLineAreKept() {
        const testing_support::TempDir& dir = Folder();
        const std::string source = dir / "\xC7\xE2\xEE\xED\xEA\xE8_\xEC\xE0\xF0\xF2.s12";  // CP1251
        const std::string dest = dir / "out\xE9.txt";
        gui_testing::MakeSample(Program::k800, dir / "sample.s12", 2);
        testing_support::WriteFile(source, testing_support::ReadFile(dir / "sample.s12"));
        Window window(Program::k800, {source, dest});
        QVERIFY(window->EditSource->text().endsWith(
            "$'\\307\\342\\356\\355\\352\\350''_'$'\\354\\340\\360\\362''.s12'"));
        QVERIFY(window->EditDest->text().endsWith("out'$'\\351''.txt'"));
        window.ShowAndSettle();

        QCOMPARE(window.dialogs.Texts(), QStringList{QString::fromUtf8(run_text::kDone)});
        QCOMPARE(window->Form().ExitStatus(), 0);
        QCOMPARE(testing_support::ReadFile(dest),
                 gui_testing::CoreOutput(Program::k800, source, dir / "core.txt"));
        QVERIFY(!QFile::exists(QString::fromStdString(dir / "out\xEF\xBF\xBD.txt")));
    }

    // The destination's field edited by keys at its end: the bytes before the keys are kept.
    void EditingTheEndOfANameKeepsItsBytes() {
        const testing_support::TempDir& dir = Folder();
        const std::string source = dir / "in.s12";
        gui_testing::MakeSample(Program::k800, source, 2);
        Window window(Program::k800, {});
        window.ShowAndSettle();
        window->Form().SetDestName(dir / "x\xFF.txt");  // as a failed folder check sets it
        window->EditSource->setText(QString::fromStdString(source));
        window->EditDest->setFocus();
        QTest::keyClick(window->EditDest, Qt::Key_End);
        QTest::keyClick(window->EditDest, Qt::Key_2);
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QCOMPARE(window.dialogs.Texts(), QStringList{QString::fromUtf8(run_text::kDone)});
        QCOMPARE(testing_support::ReadFile(dir / "x\xFF.txt2"),
                 gui_testing::CoreOutput(Program::k800, source, dir / "core.txt"));
        QVERIFY(!QFile::exists(QString::fromStdString(dir / "x\xEF\xBF\xBD.txt2")));
    }

    // A destination with a line break pasted into the field: shown quoted, never as a blank,
    // and refused with the destination's message; no file is made under that name.
    void PastedControlCharactersAreShownAndRefused() {
        const testing_support::TempDir& dir = Folder();
        const std::string source = dir / "in.s12";
        gui_testing::MakeSample(Program::k800, source, 2);
        const std::string dest = dir / "out\nput.txt";
        Window window(Program::k800, {});
        window.ShowAndSettle();
        window->EditSource->setText(QString::fromStdString(source));
        window->EditDest->clear();
        QApplication::clipboard()->setText(QString::fromStdString(dest));
        window->EditDest->setFocus();
        window->EditDest->paste();
        QCOMPARE(window->EditDest->text(), QString::fromStdString(QuotedName(dest)));
        QVERIFY(!window->EditDest->text().contains(QChar('\n')));
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QCOMPARE(window.dialogs.Texts(), QStringList{QString::fromUtf8(run_text::kDestNameWrong)});
        QVERIFY(!QFile::exists(QString::fromStdString(dest)));
        QCOMPARE(window->Form().ExitStatus(), 1);
    }
};

QTEST_MAIN(NamesTest)
#include "names_test.moc"
