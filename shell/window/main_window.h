// TForm1: the main window of both window programs. It holds the two file names, the gauge
// and the start button, reads the command line when it is made, starts the unattended run
// once it is first shown, and is the RunHost of every conversion run.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"
#include "shell/window/dialogs.h"
#include "shell/window/window_program.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TAboutBox;
class TGauge;

// What the process gives the window: the arguments without the program's own name, and the
// full name of the program's executable file.
struct ProcessStart {
    std::vector<std::string> arguments;
    std::string program_file;
};

class TForm1 : public QMainWindow, public RunHost {
    Q_OBJECT

public:
    // Builds the window hidden and runs FormCreate.
    TForm1(const WindowProgram& program, BlockConverter& converter, FileLayer& files,
           Dialogs& dialogs, ProcessStart process, QWidget* parent = nullptr);
    ~TForm1() override;

    // The About box that AboutMenuClick shows; made after the window, as in the program.
    void SetAboutBox(TAboutBox* about_box) { AboutBox = about_box; }

    // 0 when no run was made or the last run succeeded, 1 when the last run failed.
    int ExitStatus() const { return last_run_failed_ ? 1 : 0; }
    bool RunPending() const { return run_pending_; }

    // The handlers.
    void FormResize();
    void Button1Click();
    void SourceMenuClick();
    void DestMenuClick();
    void ColumnMenuClick();
    void TableMenuClick();
    void AboutMenuClick();
    void ExitMenuClick();
    // A source chosen in the open dialog or dropped on the window: fills EditSource and the
    // derived destination, and becomes the dialog's preset name. Starts nothing.
    void SourceChosen(const QString& name);

    // RunHost.
    void ClearRunPending() override { run_pending_ = false; }
    std::string SourceName() override;
    std::string DestName() override;
    void SetDestName(const std::string& name) override;
    void ShowMessage(const RunMessage& message, const std::exception* cause) override;
    void SetGaugeMax(std::uint64_t max) override;
    void SetGaugePosition(std::uint64_t position) override;
    bool TableLayoutChosen() override;
    int ArgumentCount() override { return static_cast<int>(process_.arguments.size()); }
    void CloseMainWindow() override { close(); }

    // The controls and menu items; FormatMenu, ColumnMenu and TableMenu only with the
    // layout menu.
    QLineEdit* EditSource;
    QLineEdit* EditDest;
    TGauge* ProgressBar1;
    QPushButton* Button1;
    QAction* SourceMenu;
    QAction* DestMenu;
    QMenu* FormatMenu = nullptr;
    QAction* ColumnMenu = nullptr;
    QAction* TableMenu = nullptr;
    QAction* AboutMenu;
    QAction* ExitMenu;
    FileDialogSetup OpenDialog1;
    FileDialogSetup SaveDialog1;
    TAboutBox* AboutBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A file dropped anywhere on the window, the fields included, is taken as the source.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void FormCreate();
    // Runs a handler as the event loop would: an error that escapes it is reported in an
    // error box and the window stays open. Returns false when one escaped.
    template <class Handler>
    bool Guarded(Handler handler);

    const WindowProgram& program_;
    BlockConverter& converter_;
    FileLayer& files_;
    Dialogs& dialogs_;
    ProcessStart process_;
    bool run_pending_ = false;
    bool last_run_failed_ = false;
    bool watching_window_ = false;
    bool first_shown_ = false;  // the first size notification has been handled
};
