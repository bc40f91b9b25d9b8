// A file dragged from a file manager and dropped on the main window: the same as choosing it
// in the file-open dialog, wherever on the window it lands, and nothing starts.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/run/run_outcome.h"
#include "shell/window/gauge.h"
#include "support/test_support.h"

using gui_testing::Program;
using gui_testing::Window;

Q_DECLARE_METATYPE(gui_testing::Program)

namespace {

// Where on the window the drop lands.
enum class Spot { kSourceField, kDestField, kButton, kGauge };

QWidget* SpotWidget(QtMainWindow& form, Spot spot) {
    switch (spot) {
        case Spot::kSourceField:
            return form.EditSource;
        case Spot::kDestField:
            return form.EditDest;
        case Spot::kButton:
            return form.Button1;
        case Spot::kGauge:
            return form.ProgressBar1;
    }
    return nullptr;
}

// Drags `data` over the window and drops it at `spot`, through the window as the platform
// delivers a drag, so that the drop goes to whichever widget Qt finds there. Returns whether
// the window accepted the drag.
bool DragAndDrop(QtMainWindow& form, Spot spot, const QMimeData& data) {
    QWidget* target = SpotWidget(form, spot);
    const QPointF at = target->mapTo(&form, target->rect().center());
    QWindow* window = form.windowHandle();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    // File managers offer the names as text too; a field that took text would insert it.
    QStringList text;
    for (const QUrl& url : urls) text << url.toString();
    data->setText(text.join('\n'));
    return data;
}

}  // namespace

class DropTest : public gui_testing::GuiTest {
    Q_OBJECT

    QString Tmp(const QString& name) const {
        return QString::fromStdString(CaseFolder().Path()) + "/" + name;
    }

    void PrepareCaseFolder() override {
        QVERIFY(QDir().mkpath(Tmp("in")));
        QVERIFY(QDir().mkpath(Tmp("in.v2")));
        for (const char* name :
             {"in/A0001.s12", "in/B0002.s12", "in/Январь 01.s12", "in.v2/A0001", "in/notes.dat"}) {
            gui_testing::MakeSample(Program::k800, Tmp(name).toStdString(), 1);
        }
    }

private slots:
    // The fields after a drop are those after choosing the same file in the dialog, and the
    // dialog offers the dropped file next time; the run does not start.
    void DropIsLikeTheOpenDialog_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<Spot>("spot");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dest");
        QTest::newRow("800 on the source field")
            << Program::k800 << Spot::kSourceField << "in/A0001.s12"
            << "in/A0001.txt";
        QTest::newRow("800 on the destination field")
            << Program::k800 << Spot::kDestField << "in/A0001.s12"
            << "in/A0001.txt";
        QTest::newRow("803 on the button") << Program::k803 << Spot::kButton << "in/B0002.s12"
                                           << "in/B0002.txt";
        QTest::newRow("803 on the gauge") << Program::k803 << Spot::kGauge << "in/notes.dat"
                                          << "in/notes.txt";
        QTest::newRow("blank and Cyrillic in the name")
            << Program::k800 << Spot::kSourceField << "in/Январь 01.s12"
            << "in/Январь 01.txt";
        QTest::newRow("no extension, a dot in the folder")
            << Program::k800 << Spot::kDestField << "in.v2/A0001"
            << "in.v2/A0001.txt";
    }
    void DropIsLikeTheOpenDialog() {
        QFETCH(Program, program);
        QFETCH(Spot, spot);
        QFETCH(QString, file);
        QFETCH(QString, dest);

        Window dropped(program, {});
        dropped.ShowAndSettle();
        dropped->EditDest->setText(Tmp("elsewhere/chosen before.txt"));
        const auto data = Urls({QUrl::fromLocalFile(Tmp(file))});
        QVERIFY(DragAndDrop(dropped.form(), spot, *data));

        Window chosen(program, {});
        chosen.ShowAndSettle();
        chosen.dialogs.answers.push_back({Tmp(file)});
        chosen->Form().SourceMenuClick();

        QCOMPARE(dropped->EditSource->text(), Tmp(file));
        QCOMPARE(dropped->EditDest->text(), Tmp(dest));
        QCOMPARE(dropped->EditSource->text(), chosen->EditSource->text());
        QCOMPARE(dropped->EditDest->text(), chosen->EditDest->text());
        // Not started: no message, no output, the gauge as it was.
        QVERIFY(dropped.dialogs.messages.empty());
        QVERIFY(!QFile::exists(Tmp(dest)));
        QVERIFY(dropped->Form().RunPending());
        QCOMPARE(dropped->ProgressBar1->Progress(), std::uint64_t{0});
        // The open dialog offers the dropped file, as after a choice in it.
        dropped->Form().SourceMenuClick();
        QCOMPARE(dropped.dialogs.file_dialogs.back().file_name, Tmp(file));
    }

    // Several files dropped at once: the first of the list, as with several files chosen in
    // the dialog.
    void SeveralFilesGiveTheFirst() {
        Window window(Program::k800, {});
        window.ShowAndSettle();
        const auto data = Urls(
            {QUrl::fromLocalFile(Tmp("in/B0002.s12")), QUrl::fromLocalFile(Tmp("in/A0001.s12"))});
        QVERIFY(DragAndDrop(window.form(), Spot::kSourceField, *data));
        QCOMPARE(window->EditSource->text(), Tmp("in/B0002.s12"));
        QCOMPARE(window->EditDest->text(), Tmp("in/B0002.txt"));
    }

    // A drag that proposes Move (a file manager with Shift held, or one that prefers it) is
    // taken as a copy, so that its source keeps the file; Link when only that is offered,
    // and nothing when only Move is.
    void DropIsACopyNeverAMove_data() {
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("taken");
        QTest::newRow("move or copy")
            << int(Qt::MoveAction | Qt::CopyAction) << int(Qt::CopyAction);
        QTest::newRow("all three")
            << int(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction) << int(Qt::CopyAction);
        QTest::newRow("move or link")
            << int(Qt::MoveAction | Qt::LinkAction) << int(Qt::LinkAction);
        QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::IgnoreAction);
    }
    void DropIsACopyNeverAMove() {
        QFETCH(int, offered);
        QFETCH(int, taken);
        const auto actions = Qt::DropActions(offered);
        Window window(Program::k800, {});
        window.ShowAndSettle();
        const auto data = Urls({QUrl::fromLocalFile(Tmp("in/A0001.s12"))});
        QWindow* handle = window->windowHandle();
        const QPoint at = window->EditSource->mapTo(&window.form(), QPoint(5, 5));
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
        enter.setDropAction(Qt::MoveAction);  // what the source proposes
        QCoreApplication::sendEvent(handle, &enter);
        if (taken == int(Qt::IgnoreAction)) {
            QVERIFY(!enter.isAccepted());
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(handle, &leave);
            QCOMPARE(window->EditSource->text(), QString());
            return;
        }
        QDropEvent drop(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
        drop.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(handle, &drop);
        QVERIFY(enter.isAccepted());
        QCOMPARE(int(enter.dropAction()), taken);
        QVERIFY(drop.isAccepted());
        QCOMPARE(int(drop.dropAction()), taken);
        QCOMPARE(window->EditSource->text(), Tmp("in/A0001.s12"));
    }

    // A dropped folder is answered with the source message, as a typed one is; the fields
    // stay as they were.
    void DroppedFolderIsAnswered() {
        Window window(Program::k800, {});
        window.ShowAndSettle();
        window->EditSource->setText("typed.s12");
        const auto data = Urls({QUrl::fromLocalFile(Tmp("in"))});
        QVERIFY(!DragAndDrop(window.form(), Spot::kSourceField, *data));
        QCOMPARE(window.dialogs.Texts(),
                 QStringList{QString::fromUtf8(run_text::kSourceNameWrong)});
        QCOMPARE(window->EditSource->text(), QString("typed.s12"));
    }

    // A drop during a run is refused, and the run's fields stay.
    void DropDuringARunIsRefused() {
        Window window(Program::k800, {});
        window.ShowAndSettle();
        window->EditSource->setText(Tmp("in/A0001.s12"));
        window->EditDest->setText(Tmp("run.txt"));
        const auto data = Urls({QUrl::fromLocalFile(Tmp("in/B0002.s12"))});
        bool dropped = true;
        window.files.on_operation = [&](const std::string& operation) {
            if (operation == "ReadBlock")
                dropped = DragAndDrop(window.form(), Spot::kButton, *data);
        };
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        window.files.on_operation = nullptr;
        QVERIFY(!dropped);
        QCOMPARE(window->EditSource->text(), Tmp("in/A0001.s12"));
        QCOMPARE(window.dialogs.Texts(), QStringList{QString::fromUtf8(run_text::kDone)});
    }

    // What the dialog would not let the user choose is refused, and the fields stay as they
    // were: no file, a file that does not exist, a remote file.
    void RefusedDrops_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("text only") << "text";
        QTest::newRow("no such file") << "missing";
        QTest::newRow("a remote file") << "remote";
    }
    void RefusedDrops() {
        QFETCH(QString, what);
        std::unique_ptr<QMimeData> data;
        if (what == "text") {
            data = std::make_unique<QMimeData>();
            data->setText(Tmp("in/A0001.s12"));
        } else if (what == "missing") {
            data = Urls({QUrl::fromLocalFile(Tmp("in/none.s12"))});
        } else {
            data = Urls({QUrl("https://example.org/A0001.s12")});
        }
        for (Spot spot : {Spot::kSourceField, Spot::kDestField, Spot::kButton}) {
            Window window(Program::k803, {});
            window.ShowAndSettle();
            window->EditSource->setText("typed.s12");
            window->EditDest->setText("typed.txt");
            QVERIFY(!DragAndDrop(window.form(), spot, *data));
            QCOMPARE(window->EditSource->text(), QString("typed.s12"));
            QCOMPARE(window->EditDest->text(), QString("typed.txt"));
            QVERIFY(window.dialogs.messages.empty());
        }
    }
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
