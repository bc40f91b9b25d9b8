// The menu commands: the file dialogs with answers given in advance, the layout items, two
// runs with a change of layout between them, the About box and the exit; and the real file
// dialogs behind the wrapper.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/run/conversion_run.h"
#include "shell/window/about_box.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

// What HostDialogFolder makes of C:\REDURA12\CHARGING: the drive is dropped and the backslashes
// become slashes. The test of the start folder checks this pair.
const QString kChargingFolder = "/REDURA12/CHARGING";

// Most tests trigger the menu's action directly and read what ScriptedDialogs recorded, so nothing
// waits for a user. The tests that go through QtDialogs open a real box, which AnswerNextModal has
// to close.
class MenusTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    // Choosing a source replaces the destination even when one is already typed in: a.s12 gives
    // a.txt, and c, which has no extension, gives c.txt. Of several chosen names only the first is
    // used.
    void SourceDialogTakesTheFirstNameAndDerivesTheDestination() {
        Window window(Program::k800, {});
        // The folder is reported missing, so the empty initial_folder checked below does not
        // depend on the machine's own disk.
        window.files.directories[kChargingFolder.toStdString()] = false;
        window->EditDest->setText("/somewhere/else.txt");
        window.dialogs.answers = {{QPath("a.s12"), QPath("b.s12")}, {QPath("c")}};
        window->SourceMenu->trigger();
        QCOMPARE(window->EditSource->text(), QPath("a.s12"));
        QCOMPARE(window->EditDest->text(), QPath("a.txt"));
        window->SourceMenu->trigger();
        QCOMPARE(window->EditSource->text(), QPath("c"));
        QCOMPARE(window->EditDest->text(), QPath("c.txt"));

        QCOMPARE(window.dialogs.file_dialogs.size(), 2u);
        const QtFileDialogSetup& first = window.dialogs.file_dialogs[0];
        QCOMPARE(first.kind, QtFileDialogSetup::Kind::kOpen);
        QCOMPARE(first.filters, (QStringList{"s12 (*.s12)", "*.* (*)"}));
        QVERIFY(first.multi_select);
        QCOMPARE(first.initial_folder, QString());
        QCOMPARE(first.file_name, QString());
        QCOMPARE(window.dialogs.file_dialogs[1].file_name, QPath("a.s12"));  // remembered
    }

    // The open dialog starts in the program's folder when the file layer finds it, and in
    // the current folder otherwise.
    void SourceDialogStartsInTheProgramsFolderWhenItExists_data() {
        // Each program has a start folder of its own, so both are tried with the folder present
        // and missing. The program travels as an int and is cast back to Program in the test.
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("exists");
        QTest::newRow("800, folder present") << int(Program::k800) << kChargingFolder << true;
        QTest::newRow("800, folder missing") << int(Program::k800) << kChargingFolder << false;
        QTest::newRow("803, folder present") << int(Program::k803) << QString("/temp/803") << true;
        QTest::newRow("803, folder missing") << int(Program::k803) << QString("/temp/803") << false;
    }
    void SourceDialogStartsInTheProgramsFolderWhenItExists() {
        QFETCH(int, program);
        QFETCH(QString, folder);
        QFETCH(bool, exists);
        // Pins the translation first, since the rows below use the translated names as keys of the
        // file layer's directories; with another spelling the "present" rows would not match.
        QCOMPARE(QString::fromStdString(HostDialogFolder("C:\\REDURA12\\CHARGING")),
                 kChargingFolder);
        QCOMPARE(HostDialogFolder("C:\\temp\\803"), std::string("/temp/803"));
        Window window(static_cast<Program>(program), {});
        window.files.directories[folder.toStdString()] = exists;
        window->SourceMenu->trigger();
        // No answer is queued, so the dialog is cancelled, but its setup is recorded all the same.
        // An empty initial_folder stands for the current folder.
        QCOMPARE(window.dialogs.file_dialogs.at(0).initial_folder, exists ? folder : QString());
    }

    // A real folder, with no answer given in advance.
    void SourceDialogStartsInAnExistingFolder() {
        WindowProgram data = gui_testing::ProgramData(Program::k803);
        // Writes the test's real folder the way the program's data holds it, so /tmp/x becomes
        // C:\tmp\x. The window has to turn it back into /tmp/x to find it.
        data.open_dialog_folder =
            ("C:" + QString(Folder().Path().c_str()).replace('/', '\\')).toStdString();
        Window window(Program::k803, {}, "/opt/orvane803", data);
        window->SourceMenu->trigger();
        QCOMPARE(window.dialogs.file_dialogs.at(0).initial_folder,
                 QString::fromStdString(Folder().Path()));
    }

    // The save dialog gets no filters and no start folder, and its answer changes the destination
    // only. The empty second answer cancels, which must keep the name chosen before; that name is
    // also what the second dialog opens with.
    void DestinationDialog() {
        Window window(Program::k800, {});
        window->EditSource->setText("in.s12");
        window.dialogs.answers = {{QPath("out.txt")}, {}};
        window->DestMenu->trigger();
        QCOMPARE(window->EditDest->text(), QPath("out.txt"));
        window->DestMenu->trigger();  // cancelled
        QCOMPARE(window->EditDest->text(), QPath("out.txt"));
        QCOMPARE(window->EditSource->text(), QString("in.s12"));

        const QtFileDialogSetup& setup = window.dialogs.file_dialogs.at(0);
        QCOMPARE(setup.kind, QtFileDialogSetup::Kind::kSave);
        QVERIFY(setup.filters.isEmpty());
        QVERIFY(setup.initial_folder.isEmpty());
        QVERIFY(!setup.multi_select);
        QCOMPARE(window.dialogs.file_dialogs.at(1).file_name, QPath("out.txt"));
    }

    void CancelLeavesBothFields() {
        Window window(Program::k803, {});
        window->EditSource->setText("in.s12");
        window->EditDest->setText("out.txt");
        window->SourceMenu->trigger();
        window->DestMenu->trigger();
        // Shows that both dialogs were really asked, so the unchanged fields below come from the
        // cancelling and not from menu items that did nothing.
        QCOMPARE(window.dialogs.file_dialogs.size(), 2u);
        QCOMPARE(window->EditSource->text(), QString("in.s12"));
        QCOMPARE(window->EditDest->text(), QString("out.txt"));
    }

    // The order matters because choosing a source always rewrites the destination. Source first:
    // in.txt is derived, then chosen.txt replaces it. Destination first: chosen.txt is set, then
    // in.s12 replaces it with in.txt.
    void OrderOfTheTwoDialogs() {
        Window source_first(Program::k800, {});
        source_first.dialogs.answers = {{QPath("in.s12")}, {QPath("chosen.txt")}};
        source_first->SourceMenu->trigger();
        source_first->DestMenu->trigger();
        QCOMPARE(source_first->EditSource->text(), QPath("in.s12"));
        QCOMPARE(source_first->EditDest->text(), QPath("chosen.txt"));

        Window dest_first(Program::k800, {});
        dest_first.dialogs.answers = {{QPath("chosen.txt")}, {QPath("in.s12")}};
        dest_first->DestMenu->trigger();
        dest_first->SourceMenu->trigger();
        QCOMPARE(dest_first->EditSource->text(), QPath("in.s12"));
        QCOMPARE(dest_first->EditDest->text(), QPath("in.txt"));
    }

    // The clicks are triggered in order, and `table` is the layout expected at the end. The items
    // act as a choice of one, not as switches: a second click on the checked item leaves it
    // checked, as "table twice" shows. With no click the column layout holds.
    void LayoutItems_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("table");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("column, already checked") << QStringList{"column"} << false;
        QTest::newRow("table") << QStringList{"table"} << true;
        QTest::newRow("table twice") << QStringList{"table", "table"} << true;
        QTest::newRow("table, then column") << QStringList{"table", "column"} << false;
    }
    void LayoutItems() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, table);
        Window window(Program::k803, {});
        for (const QString& click : clicks) {
            (click == "table" ? window->TableMenu : window->ColumnMenu)->trigger();
        }
        // The two check marks must be opposite, and the form must agree with them, since the marks
        // alone would not prove that the choice reached it.
        QCOMPARE(window->TableMenu->isChecked(), table);
        QCOMPARE(window->ColumnMenu->isChecked(), !table);
        QCOMPARE(window->Form().TableLayoutChosen(), table);
    }

    // The same window runs twice on one source, with only the layout and the destination changed
    // between the runs. Each output is compared with the core's output for that layout, so a
    // layout kept from the first run would show.
    void LayoutChangeBetweenTwoRuns() {
        const std::string source = Folder() / "m.s12";
        gui_testing::MakeSample(Program::k803, source, 2);
        Window window(Program::k803, {});
        window.ShowAndSettle();
        window->EditSource->setText(QString::fromStdString(source));
        window->EditDest->setText(QPath("column.txt"));
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        // Read before the second run, so that a later comparison can tell whether that run touched
        // the first file.
        const std::string first = testing_support::ReadFile(Folder() / "column.txt");

        window->TableMenu->trigger();
        window->EditDest->setText(QPath("table.txt"));
        QTest::mouseClick(window->Button1, Qt::LeftButton);

        const QString done = QString::fromUtf8(run_text::kDone);
        QCOMPARE(window.dialogs.Texts(), (QStringList{done, done}));
        QVERIFY(window->isVisible());
        // The core writes to c.txt and t.txt, names of its own, so it does not overwrite the
        // window's files before they are compared.
        QCOMPARE(first, gui_testing::CoreOutput(Program::k803, source, Folder() / "c.txt", false));
        QCOMPARE(testing_support::ReadFile(Folder() / "column.txt"), first);
        QCOMPARE(testing_support::ReadFile(Folder() / "table.txt"),
                 gui_testing::CoreOutput(Program::k803, source, Folder() / "t.txt", true));
        // Without this check the comparisons would also pass if the layout made no difference to
        // either the window or the core.
        QVERIFY(first != testing_support::ReadFile(Folder() / "table.txt"));
    }

    void AboutMenuShowsTheAboutBox() {
        Window window(Program::k800, {});
        TAboutBox about(QStringLiteral("Orvane 800.S12"), QStringLiteral(":/orvane800.png"));
        window->SetAboutBox(&about);
        window->AboutMenu->trigger();
        // Compares addresses: the window must show the very box it was given. ScriptedDialogs only
        // records it, so no event loop starts here.
        QCOMPARE(window.dialogs.modal_dialogs, (std::vector<QDialog*>{&about}));
    }

    void AboutBox() {
        TAboutBox about(QStringLiteral("Orvane 803.S12"), QStringLiteral(":/orvane803.png"));
        QCOMPARE(about.windowTitle(), QString("About"));
        QCOMPARE(about.ProductName->text(), QString("Orvane 803.S12"));
        QCOMPARE(about.Version->text(), QString("Version: 20.04.2001"));
        QCOMPARE(about.ProductName->pos(), QPoint(104, 16));
        QCOMPARE(about.Version->pos(), QPoint(104, 40));
        QCOMPARE(about.Copyright->text(), QString("Orvane converters for S12 exchanges"));
        QCOMPARE(about.Copyright->pos(), QPoint(8, 96));
        QCOMPARE(about.Comments->text(), QString("Charging files turned into boxed text tables."));
        QCOMPARE(about.Panel1->geometry(), QRect(8, 8, 281, 161));
        QCOMPARE(about.ProgramIcon->geometry(), QRect(8, 8, 80, 80));
        QCOMPARE(about.ProgramIcon->pixmap().size(), QSize(80, 80));
        QCOMPARE(about.Comments->geometry(), QRect(8, 112, 113, 39));
        QVERIFY(about.Comments->wordWrap());
        // The button is centred in the box's width of 298: (298 - 75) / 2 is 111.5, taken as 111.
        // Its bottom edge at 180 + 25 = 205 leaves 8 of the 213 pixels of height below it.
        QCOMPARE(about.OKButton->geometry(), QRect(111, 180, 75, 25));
        QVERIFY(about.OKButton->isDefault());
        QCOMPARE(QImage(":/orvane803.png").format(), QImage::Format_Indexed8);

        // Shown modally, centred on the screen; OK closes it with the result OK.
        QRect frame;
        // The answer has to be arranged before ShowModal, which does not return until the box is
        // closed. The frame is read inside the answer, while the box is on the screen, because its
        // place is settled only when it is shown.
        auto answered = gui_testing::AnswerNextModal([&](QWidget* modal) {
            QCOMPARE(modal, &about);
            frame = about.frameGeometry();
            about.OKButton->click();
        });
        QtDialogs().ShowModal(about);
        QVERIFY(*answered);
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QCOMPARE(about.size(), QSize(298, 213));
        QCOMPARE(frame.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    }

    void ExitMenuClosesTheWindow() {
        Window window(Program::k803, {});
        // The window is shown first, so that being invisible afterwards means it was closed. No
        // run has been made, and the exit status stays 0.
        window.ShowAndSettle();
        window->ExitMenu->trigger();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->Form().ExitStatus(), 0);
    }

    // F10 moves to the menu bar, whose first item is then drawn selected (in the highlight's
    // colour) before any menu opens; Escape leaves the bar and the item plain again.
    void KeyboardChosenMenuBarItemIsDrawnSelected() {
        Window window(Program::k803, {});
        window.ShowAndSettle();
        window->activateWindow();
        // Keys reach a widget through the focus of an active window, so the test waits for
        // activation before it asks for focusWidget and sends F10.
        QVERIFY(QTest::qWaitForWindowActive(&window.form()));
        QMenuBar* bar = window->menuBar();
        const QRect item = bar->actionGeometry(window->SourceMenu);
        const QColor highlight = bar->palette().color(QPalette::Highlight);
        // The share of the item's pixels in the highlight's colour.
        const auto highlighted = [&] {
            // Draws just this item into an image. Only exact matches of the colour are counted, so
            // the letters and their smoothed edges are left out, and a selected item gives a share
            // well below 1.
            const QImage image = bar->grab(item).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += image.pixelColor(x, y).rgb() == highlight.rgb() ? 1 : 0;
                }
            }
            return double(count) / (image.width() * image.height());
        };
        // The starting point: no pixel has the highlight's colour yet, so what is found after F10
        // comes from the selection.
        QCOMPARE(highlighted(), 0.0);
        QTest::keyClick(window->focusWidget(), Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), window->SourceMenu);
        QVERIFY(bar->activeAction()->menu() == nullptr);  // no menu is open
        // The limit of 0.4 leaves room for the text and for edges drawn in other colours; on
        // failure the measured share is printed.
        QVERIFY2(highlighted() > 0.4, qPrintable(QString::number(highlighted())));
        // Sent to the bar, which holds the focus by now, not to the field that had it before F10.
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY(!bar->hasFocus());
        QCOMPARE(highlighted(), 0.0);
    }

    // The "Формат" menu, a window of its own, has its items in the menu bar's font.
    void FormatMenuIsInTheMenuBarsFont() {
        Window window(Program::k803, {});
        QVERIFY(window->FormatMenu != nullptr);
        QCOMPARE(window->FormatMenu->font(), window->menuBar()->font());
        // The fonts compared above are the requested ones; QFontInfo tells what is really used, so
        // both the request and the result have to agree.
        QCOMPARE(QFontInfo(window->FormatMenu->font()).pixelSize(),
                 QFontInfo(window->menuBar()->font()).pixelSize());
        window.ShowAndSettle();
        // popup returns at once, unlike exec, so the test can go on to measure the font again once
        // the menu is on the screen, where its size must be 11 pixels.
        window->FormatMenu->popup(window->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(window->FormatMenu));
        QCOMPARE(QFontInfo(window->FormatMenu->font()).pixelSize(), 11);
        window->FormatMenu->close();
    }

    // The real open dialog: its filters, folder and multiple selection; the first name wins.
    void RealOpenDialog() {
        // Both files must exist, because a dialog in the ExistingFiles mode does not accept names
        // it cannot find. Their contents do not matter.
        testing_support::WriteFile(Folder() / "a.s12", "");
        testing_support::WriteFile(Folder() / "b.s12", "");
        QtFileDialogSetup setup;
        setup.filters = {"s12 (*.s12)", "*.* (*)"};
        setup.initial_folder = QString::fromStdString(Folder().Path());
        setup.multi_select = true;
        QStringList filters;
        QString folder;
        // Starts with a value other than the expected one, so the check below fails if the answer
        // never gets as far as reading the dialog.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        auto answered = gui_testing::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            mode = dialog->fileMode();
            // Typed into the name field: selectFile leaves the field alone while it has the
            // focus, which it has once the application is active.
            auto* name_field = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name_field != nullptr);
            // Several names are typed in quotes with a blank between them, the form in which the
            // dialog itself lists a multiple selection.
            name_field->setText("\"a.s12\" \"b.s12\"");
            // accept is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own checks of the names still run.
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button
        });
        const QStringList chosen = QtDialogs().ChooseFiles(nullptr, setup);
        QVERIFY(*answered);
        QCOMPARE(filters, setup.filters);
        QCOMPARE(folder, setup.initial_folder);
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        // The wrapper returns all the names with their full paths, in the order typed. Taking just
        // the first is left to the menu command.
        QCOMPARE(chosen, (QStringList{QPath("a.s12"), QPath("b.s12")}));

        // A rejected dialog must come back as an empty list, the same sign of cancelling that
        // ScriptedDialogs gives.
        auto cancelled = gui_testing::AnswerNextModal(
            [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QVERIFY(QtDialogs().ChooseFiles(nullptr, setup).isEmpty());
        QVERIFY(*cancelled);
    }

    // The real save dialog takes an existing file without asking.
    void RealSaveDialog() {
        // The file has to be there already, since only then could the dialog ask about replacing
        // it. Such a question would be a second modal box, and the single answer arranged below
        // would not close it.
        testing_support::WriteFile(Folder() / "old.txt", "old");
        QtFileDialogSetup setup;
        setup.kind = QtFileDialogSetup::Kind::kSave;
        setup.file_name = QPath("old.txt");
        bool save_mode = false;
        auto answered = gui_testing::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            save_mode = dialog->acceptMode() == QFileDialog::AcceptSave;
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button
        });
        const QStringList chosen = QtDialogs().ChooseFiles(nullptr, setup);
        QVERIFY(*answered);
        QVERIFY(save_mode);
        QCOMPARE(chosen, QStringList{QPath("old.txt")});
    }
};

// Makes the main function, with its QApplication, that runs the private slots. The .moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(MenusTest)
#include "menus_test.moc"
