// TForm1: everything the main window of both window programs decides, with no toolkit. It
// holds the two file names through its view and the layout choice itself, reads the command
// line when it is made, starts the unattended run once the window is first drawn and closes the
// window after it, serves the button and the menu commands, and is the RunHost of every
// conversion run. Every handler
// reports an error that escapes it as the event loop would, in an error box.
#pragma once

#include <string>
#include <vector>

#include "common/block_converter.h"
#include "shell/form/file_dialog_setup.h"
#include "shell/form/form_view.h"
#include "shell/form/shown_name.h"
#include "shell/form/window_program.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"
#include "shell/run/stop_request.h"

// What the process gives the window: the arguments without the program's own name, and the
// full name of the program's executable file.
struct ProcessStart {
    std::vector<std::string> arguments;
    std::string program_file;
};

class TForm1 final : public RunHost {
public:
    // Runs FormCreate. The view's controls exist and show their texts from the description.
    TForm1(const WindowProgram& program, BlockConverter& converter, FileLayer& files,
           FormView& view, ProcessStart process);

    // Events that the view forwards.
    // The window and its fields have been drawn for the first time: the first size
    // notification. Later calls do nothing.
    void FirstShown();
    // A size notification after the first (minimised, restored); nothing before FirstShown.
    void SizeChanged();
    void Button1Click();
    void SourceMenuClick();
    void DestMenuClick();
    // The layout items of "Формат": the form keeps the choice and the check marks.
    void ColumnMenuClick();
    void TableMenuClick();
    void AboutMenuClick();
    void ExitMenuClick();
    // The handler of a menu item, for a view that builds its menu from the window's facts.
    void MenuClick(FormMenuItem item);
    // The user changed a field's text (typed, pasted): a name with a control character is
    // shown quoted from now on, the name's own bytes kept behind the text.
    void FieldEdited(FormControl field);
    // Files dragged over the window: whether a drop would be taken or answered (no run holds
    // the window, and the first of the list is an existing file or folder).
    bool AcceptsDrop(const std::vector<std::string>& names);
    // Files dropped on the window: the first is taken as the source, as a choice in the open
    // dialog, when it is a source file; a folder (or anything else no source) is answered with
    // the source message, as when typed. Starts nothing. Returns whether the drop was taken.
    bool SourceDropped(const std::vector<std::string>& names);

    // The handler of every size notification once the window has been shown.
    void FormResize();

    bool RunPending() const { return run_pending_; }
    // True while a conversion run holds the window.
    bool Running() const { return running_; }
    // 128 + the signal's number after a stop request; otherwise 0 when no run was made or the
    // last run succeeded, 1 when the last run failed, however the window was closed after it.
    int ExitStatus() const;
    // The exit status of a program that ends at this moment, without its window (the display
    // is gone): ExitStatus, but 1 while a run converts, before its outcome is known.
    int ExitStatusNow() const;
    // True once the form has had the view end the program.
    bool Ending() const { return ending_; }

    // The request that the stop signals make (and, on Windows, the end of the session). A run
    // asks it before each block (or chunk) and stops there; the view calls StopSignalled when
    // its event loop sees it.
    void SetStopRequest(StopRequest* stop) { stop_ = stop; }
    // Outside the blocks of a run: ends the program at once when a stop was requested or the
    // view's display is gone.
    void StopSignalled();
    // The system asks whether the session may end (on Windows WM_QUERYENDSESSION): a run
    // stops before its next chunk as a stop signal stops it, with whole lines and both files
    // closed, but the program goes on, since another program may keep the session from ending.
    // A run stopped so is reported as one that failed ("Ошибка !!!"); the end of the session
    // itself comes as a stop request.
    void SessionEndAsked();

    // RunHost.
    std::string SourceName() override;
    std::string DestName() override;
    void SetDestName(const std::string& name) override;
    void ShowMessage(const RunMessage& message, const std::exception* cause) override;
    void SetGaugeMax(std::uint64_t max) override { view_.SetGaugeMax(max); }
    void SetGaugePosition(std::uint64_t position) override { view_.SetGaugePosition(position); }
    bool TableLayoutChosen() override;
    // A stop signal, the question whether the session may end during this run, or the view's
    // display gone.
    bool StopRequested() override;
    bool RefusesControlCharacters() override { return true; }

private:
    void FormCreate();
    // A source chosen in the open dialog or dropped: fills EditSource and the derived
    // destination, and becomes the open dialog's preset name.
    void SourceChosen(const std::string& name);
    void SetField(FormControl field, std::string name);
    bool SignalRequested() const { return stop_ != nullptr && stop_->Requested(); }
    // Takes a layout item (kColumnMenu, kTableMenu) as the choice and checks it alone.
    void ChooseLayout(FormMenuItem item);
    // Runs a handler as the event loop would: an error that escapes it is reported in an
    // error box with the application title, and the window stays open. Returns false when one
    // escaped.
    template <class Handler>
    bool Guarded(Handler handler);

    const WindowProgram& program_;
    BlockConverter& converter_;
    FileLayer& files_;
    FormView& view_;
    ProcessStart process_;
    FileDialogSetup open_dialog_;
    FileDialogSetup save_dialog_;
    ShownName source_name_;
    ShownName dest_name_;
    bool run_pending_ = false;
    bool first_shown_ = false;
    bool last_run_failed_ = false;
    bool running_ = false;
    bool outcome_known_ = false;  // the running run has shown its message
    bool session_stop_ = false;   // the running run was asked to stop for the end of the session
    bool ending_ = false;         // EndProgram was called
    StopRequest* stop_ = nullptr;
    bool table_layout_ = false;  // "Таблица" chosen in "Формат"
};
