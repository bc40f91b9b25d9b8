// The start of a window program: the window as it is made, and the start sequence for every
// number of arguments, with the unattended run that starts once.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/run/conversion_run.h"
#include "shell/window/gauge.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

// Follows a window from construction to its first run. Building a Window fills the two fields from
// the arguments and marks a run as pending, without starting it. ShowAndSettle then exposes the
// window, which starts that run if there were arguments; with none, the mark stays until the start
// button is pressed. The tests check the state before and after this step, and then send further
// size notifications to show that a run is not started twice. The layout test uses a window
// without arguments, so no run disturbs what it measures.
Q_DECLARE_METATYPE(gui_testing::Program)

namespace {

const QString kSourceWrong = QString::fromUtf8(run_text::kSourceNameWrong);
const QString kDestFolderWrong = QString::fromUtf8(run_text::kDestFolderWrong);
const QString kDone = QString::fromUtf8(run_text::kDone);

}  // namespace

class StartTest : public gui_testing::GuiTest {
    Q_OBJECT

    // Replaces {tmp} by the test's folder and {cwd} by the current folder.
    QString Expand(QString text) const {
        // The table is filled once, before its rows run, so the rows carry marks and the test body
        // expands them. The text is taken by value, which leaves the caller's string unchanged.
        text.replace("{tmp}", QString::fromStdString(CaseFolder().Path()));
        return text.replace("{cwd}", QDir::currentPath());
    }

    // The empty A0001.s12 is enough for a complete run: the rows that name it by its full path
    // expect the message of success. The folder "in" also receives the derived destinations.
    void PrepareCaseFolder() override {
        QVERIFY(QDir().mkpath(Expand("{tmp}/in")));
        testing_support::WriteFile(CaseFolder().Path() + "/in/A0001.s12", "");
    }

private slots:
    void WindowAsMade_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("field_width");
        QTest::addColumn<int>("button_left");
        QTest::addColumn<QStringList>("menu");
        // The orvane803 row repeats this list with "Формат" in third place, the one command that
        // orvane800 lacks.
        const QStringList common = {"Источник", "Назначение", "О программе", "Выход"};
        QTest::newRow("orvane800")
            << Program::k800 << "Orvane 800.S12" << 292 << 273 << 96 << common;
        QTest::newRow("orvane803")
            << Program::k803 << "Orvane 803.S12" << 322 << 305 << 120
            << QStringList{"Источник", "Назначение", "Формат", "О программе", "Выход"};
    }
    void WindowAsMade() {
        QFETCH(Program, program);
        QFETCH(int, width);
        QFETCH(int, field_width);
        Window window(program, {});
        QtMainWindow& form = window.form();
        QTEST(form.windowTitle(), "caption");
        // The position is checked before the window is shown, because a window system may place a
        // shown window elsewhere.
        QCOMPARE(form.pos(), QPoint(280, 167));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        window.ShowAndSettle();
        QCOMPARE(form.centralWidget()->size(), QSize(width, 140));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());  // no resizing

        // The rows stand 32 pixels apart, with tops at 8, 40, 72 and 104. The button ends at 104 +
        // 25 = 129, within the height of 140.
        QCOMPARE(form.EditSource->geometry(), QRect(8, 8, field_width, 21));
        QCOMPARE(form.EditDest->geometry(), QRect(8, 40, field_width, 21));
        QCOMPARE(form.ProgressBar1->geometry(), QRect(8, 72, field_width, 17));
        QFETCH(int, button_left);
        QCOMPARE(form.Button1->geometry(), QRect(button_left, 104, 81, 25));
        QCOMPARE(form.Button1->text(), QString("Старт"));
        QCOMPARE(form.EditSource->text(), QString());
        QCOMPARE(form.EditDest->text(), QString());
        // A maximum of 100 at position 0 is the state of a window that has not run, which the
        // tests of refused runs compare as "100/0".
        QCOMPARE(form.ProgressBar1->MaxValue(), 100u);
        QCOMPARE(form.ProgressBar1->Progress(), 0u);

        // The start button holds the focus; Tab goes on to the source, then the destination.
        form.activateWindow();
        // QApplication reports a focus widget for the active window, so the focus checks have to
        // wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.EditSource);
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.EditDest);
        // The third Tab comes back to the button, so the gauge and the menu bar are not stops in
        // the cycle.
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button1);

        // The commands stand on the menu bar itself, without shortcuts or accelerators.
        QStringList menu;
        for (QAction* action : form.menuBar()->actions()) {
            menu << action->text();
            QVERIFY(action->shortcut().isEmpty());
            // In an action's text Qt reads '&' as the mark of an accelerator key.
            QVERIFY(!action->text().contains('&'));
            // Every command fits on the bar: none is pushed into an overflow button.
            QVERIFY(form.menuBar()->rect().contains(form.menuBar()->actionGeometry(action)));
        }
        QTEST(menu, "menu");
        // With no submenu behind it, a click on the command triggers it directly.
        QCOMPARE(form.SourceMenu->menu(), nullptr);
        QCOMPARE(form.ExitMenu->menu(), nullptr);
        if (program == Program::k803) {
            QCOMPARE(form.FormatMenu->actions(),
                     (QList<QAction*>{form.ColumnMenu, form.TableMenu}));
            QCOMPARE(form.ColumnMenu->text(), QString("Столбец"));
            QCOMPARE(form.TableMenu->text(), QString("Таблица"));
            QVERIFY(form.ColumnMenu->isCheckable() && form.TableMenu->isCheckable());
            QVERIFY(form.ColumnMenu->isChecked());
            QVERIFY(!form.TableMenu->isChecked());
            // Without an action group Qt does not keep the two check marks exclusive, so a change
            // to the format commands cannot count on Qt to clear the other mark.
            QCOMPARE(form.ColumnMenu->actionGroup(), nullptr);
        } else {
            // For orvane800 the pointer is null, so shared code has to test it before use.
            QCOMPARE(form.FormatMenu, nullptr);
        }
    }

    // Each row gives the arguments and the program's path, then the fields expected before the run
    // and the messages after it. In the first row with one argument, the relative source is looked
    // up from the current folder and not from {tmp}/in, so that run reports a wrong source
    // although its destination lies beside the program.
    void StartSequence_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("program_file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QStringList>("messages");  // of the unattended run, if one starts

        const QString program = "/opt/x/orvane800";
        const QString in = "{tmp}/in/A0001.s12";
        QTest::newRow("0 arguments") << Program::k800 << QStringList{} << program << ""
                                     << "" << QStringList{};
        // One argument: beside the program in a folder its user may write, otherwise (here a
        // folder that does not exist) the destination derived from the source.
        QTest::newRow("1 relative argument")
            << Program::k800 << QStringList{"A0001.s12"} << "{tmp}/in/orvane800"
            << "A0001.s12"
            << "{tmp}/in/800.TXT" << QStringList{kSourceWrong};
        // The name beside the program is made from the program's number: orvane803 gives 803.TXT,
        // not a name taken from the source.
        QTest::newRow("1 argument, orvane803")
            << Program::k803 << QStringList{in} << "{tmp}/in/orvane803" << in << "{tmp}/in/803.TXT"
            << QStringList{kDone};
        QTest::newRow("1 argument, the program's folder missing")
            << Program::k803 << QStringList{in} << "/opt/x/orvane803" << in << "{tmp}/in/A0001.txt"
            << QStringList{kDone};
        QTest::newRow("2 arguments, destination folder present")
            << Program::k800 << QStringList{in, "{tmp}/out.txt"} << program << in << "{tmp}/out.txt"
            << QStringList{kDone};
        // The missing folder is dealt with before the run: the field already holds A0001.txt
        // beside the source, and the run succeeds.
        QTest::newRow("2 arguments, destination folder missing")
            << Program::k800 << QStringList{in, "{tmp}/none/out.txt"} << program << in
            << "{tmp}/in/A0001.txt" << QStringList{kDone};
        // A bare name is not taken relative to the current folder; it is replaced by the
        // destination derived from the source.
        QTest::newRow("2 arguments, bare destination")
            << Program::k803 << QStringList{in, "OUT.TXT"} << program << in << "{tmp}/in/A0001.txt"
            << QStringList{kDone};
        // The source field keeps the relative name as typed, while the destination derived from it
        // is made absolute with the current folder.
        QTest::newRow("2 arguments, relative source")
            << Program::k800 << QStringList{"IN/A0001.s12", "/none/out.txt"} << program
            << "IN/A0001.s12"
            << "{cwd}/IN/A0001.txt" << QStringList{kSourceWrong};
        // With more than two arguments none is used: both fields stay empty, but a run still
        // starts and reports the empty source.
        QTest::newRow("3 arguments")
            << Program::k800 << QStringList{in, "{tmp}/out.txt", "x"} << program << ""
            << "" << QStringList{kSourceWrong};
        QTest::newRow("4 arguments, orvane803")
            << Program::k803 << QStringList{in, "{tmp}/out.txt", "x", "y"} << program << ""
            << "" << QStringList{kSourceWrong};
    }
    void StartSequence() {
        QFETCH(Program, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, program_file);
        QFETCH(QStringList, messages);
        QFETCH(QString, source);
        QFETCH(QString, dest);
        std::vector<std::string> argument_list;
        for (const QString& argument : arguments) {
            argument_list.push_back(Expand(argument).toStdString());
        }
        Window window(program, argument_list, Expand(program_file).toStdString());
        QtMainWindow& form = window.form();

        // FormCreate has filled the fields and set RunPending; nothing has run yet.
        QCOMPARE(form.EditSource->text(), Expand(source));
        QCOMPARE(form.EditDest->text(), Expand(dest));
        // The mark is set in every row, even without arguments, so on its own it does not mean
        // that a run will start at the first exposure.
        QVERIFY(form.Form().RunPending());
        QVERIFY(window.dialogs.messages.empty());

        // The first exposure starts the unattended run when there is any argument, once the
        // window can be seen.
        bool exposed_during_run = false;
        // The flag can become true just while a message is up, so it stays false in the row
        // without arguments, as the comparison after ShowAndSettle expects.
        window.dialogs.on_message = [&](const gui_testing::ShownMessage&) {
            exposed_during_run = form.windowHandle() != nullptr && form.windowHandle()->isExposed();
        };
        window.ShowAndSettle();
        QCOMPARE(exposed_during_run, !messages.isEmpty());
        QCOMPARE(window.dialogs.Texts(), messages);
        QCOMPARE(form.Form().RunPending(), arguments.isEmpty());
        // In these rows a success closes the window, while a wrong source leaves it open for the
        // user to correct.
        const bool closed = messages == QStringList{kDone};
        QCOMPARE(form.isVisible(), !closed);

        // Later size notifications start nothing.
        if (form.isVisible()) {
            form.showMinimized();
            QCoreApplication::processEvents();
            form.showNormal();
            QCoreApplication::processEvents();
        }
        // The direct call covers the closed windows too, and does not depend on which events the
        // platform sends when a window is minimised and restored.
        form.Form().FormResize();
        QCOMPARE(window.dialogs.Texts(), messages);
        QCOMPARE(form.Form().RunPending(), arguments.isEmpty());
    }

    // Without arguments the start button makes the first run; after it size notifications
    // do nothing.
    void FirstRunByTheButton() {
        // With no arguments the pending mark must survive the first exposure and the later size
        // changes; otherwise an empty window would greet the user with an error message.
        Window window(Program::k800, {});
        QtMainWindow& form = window.form();
        window.ShowAndSettle();
        form.showMinimized();
        QCoreApplication::processEvents();
        form.showNormal();
        QCoreApplication::processEvents();
        QVERIFY(form.Form().RunPending());
        QVERIFY(window.dialogs.messages.empty());

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // The fields are still empty, so the click makes a real run that ends with the message for
        // a wrong source.
        QCOMPARE(window.dialogs.Texts(), QStringList{kSourceWrong});
        // A failed run clears the mark as well, and the count of one message below shows that the
        // following size notification does not repeat it.
        QVERIFY(!form.Form().RunPending());
        form.Form().FormResize();
        QCOMPARE(window.dialogs.messages.size(), 1u);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
