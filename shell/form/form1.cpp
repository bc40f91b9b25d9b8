#include "shell/form/form1.h"

#include <exception>
#include <optional>
#include <utility>

#include "shell/form/command_line.h"
#include "shell/form/error_report.h"
#include "shell/form/window_facts.h"
#include "shell/run/conversion_run.h"
#include "shell/run/file_names.h"

template <class Handler>
bool TForm1::Guarded(Handler handler) {
    std::string message;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "unknown error";
    }
    if (view_.DisplayLost()) return false;  // nothing can be shown any more
    if (running_) view_.DropInput();
    view_.ShowMessage(MessageKind::kError, program_.title, ErrorReportText(message));
    return false;
}

TForm1::TForm1(const WindowProgram& program, BlockConverter& converter, FileLayer& files,
               FormView& view, ProcessStart process)
    : program_(program),
      converter_(converter),
      files_(files),
      view_(view),
      process_(std::move(process)) {
    open_dialog_.kind = FileDialogKind::kOpen;
    open_dialog_.filters = {{"s12", "*.s12"}, {"*.*", "*.*"}};
    open_dialog_.multi_select = true;
    save_dialog_.kind = FileDialogKind::kSave;
    // Only a program with the layout menu has check marks to set; without it table_layout_ keeps
    // its initial false.
    if (program_.has_format_menu) ChooseLayout(MainWindowFactsOf(program_).first_layout);
    Guarded([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    SetField(FormControl::kEditSource, {});
    SetField(FormControl::kEditDest, {});
    // Set before the command line is read, so an exception from that reading still leaves the run
    // pending for FormResize.
    run_pending_ = true;
    FileNameFields fields = ReadCommandLine(process_.arguments, process_.program_file,
                                            program_.default_dest_name, files_);
    SetField(FormControl::kEditSource, std::move(fields.source));
    SetField(FormControl::kEditDest, std::move(fields.dest));
}

void TForm1::SetField(FormControl field, std::string name) {
    // Any field other than kEditSource is taken as the destination.
    ShownName& shown = field == FormControl::kEditSource ? source_name_ : dest_name_;
    view_.SetFieldText(field, shown.Set(std::move(name)));
}

void TForm1::FieldEdited(FormControl field) {
    const std::string text = view_.FieldText(field);
    if (!HasControlCharacter(text)) return;
    const ShownName& shown = field == FormControl::kEditSource ? source_name_ : dest_name_;
    SetField(field, shown.NameFor(text));
}

void TForm1::FirstShown() {
    if (first_shown_) return;
    // Set before FormResize, which may not return until the whole unattended run has ended; a call
    // made meanwhile returns above.
    first_shown_ = true;
    FormResize();
}

void TForm1::SizeChanged() {
    if (first_shown_) FormResize();
}

void TForm1::FormResize() {
    // Pending until the first run starts, so without arguments each size notification repaints the
    // three controls until the button is pressed.
    if (!run_pending_) return;
    view_.RepaintNow(FormControl::kButton1);
    view_.RepaintNow(FormControl::kEditSource);
    view_.RepaintNow(FormControl::kEditDest);
    if (!process_.arguments.empty()) Button1Click();
}

void TForm1::Button1Click() {
    if (running_) return;
    RunOutcome outcome = RunOutcome::kSucceeded;
    running_ = true;
    outcome_known_ = false;
    const bool returned = Guarded([this, &outcome] {
        // No later size notification starts the unattended run again, whatever this one does.
        run_pending_ = false;
        outcome = RunConversion(*this, converter_, files_);
        if (outcome == RunOutcome::kInterrupted && session_stop_ && !SignalRequested() &&
            !view_.DisplayLost()) {
            // Stopped for an end of the session that has not come (yet): the run did not
            // finish, and the user is told so as of any run that failed while converting.
            outcome = RunOutcome::kMainPhaseFailed;
            ShowMessage(MessageOf(outcome), nullptr);
            if (ending_) return;  // the session ended while the message was due
        }
        // Started from the command line, the window closes once a run that opened both files
        // has ended (its message dismissed, both files released); an early failure leaves it
        // open, so that the names can be corrected.
        if (!process_.arguments.empty() && ReachedMainPhase(outcome)) view_.CloseWindow();
    });
    running_ = false;
    session_stop_ = false;
    last_run_failed_ = !returned || outcome != RunOutcome::kSucceeded;
    if (outcome == RunOutcome::kInterrupted) {
        // Stopped by a signal, or with the display gone: both files are closed with what was
        // converted; no message.
        StopSignalled();
        return;
    }
    if (ending_) return;
    // What was pressed while the run ended without a message acts on nothing either.
    view_.DropInput();
}

void TForm1::StopSignalled() {
    if (ending_ || !(SignalRequested() || view_.DisplayLost())) return;
    ending_ = true;
    view_.EndProgram();
}

void TForm1::SessionEndAsked() {
    if (running_) session_stop_ = true;
}

bool TForm1::StopRequested() {
    return SignalRequested() || session_stop_ || view_.DisplayLost();
}

int TForm1::ExitStatus() const {
    if (SignalRequested()) return 128 + stop_->Signal();
    return last_run_failed_ ? 1 : 0;
}

int TForm1::ExitStatusNow() const {
    return running_ && !outcome_known_ ? 1 : ExitStatus();
}

void TForm1::SourceMenuClick() {
    Guarded([this] {
        // The program's folder when it exists, otherwise the dialog's usual folder.
        open_dialog_.initial_folder = HostDialogFolder(program_.open_dialog_folder);
        if (!files_.DirectoryExists(open_dialog_.initial_folder)) {
            open_dialog_.initial_folder.clear();
        }
        const std::vector<std::string> chosen = view_.ChooseFiles(open_dialog_);
        // The dialog allows several names but only the first is used; after a cancel the fields
        // stay as they were.
        if (!chosen.empty()) SourceChosen(chosen.front());
    });
}

void TForm1::SourceChosen(const std::string& name) {
    open_dialog_.file_name = name;
    SetField(FormControl::kEditSource, name);
    // Replaces whatever the destination field held, a typed name included.
    SetField(FormControl::kEditDest, DerivedDestination(files_, name));
}

bool TForm1::AcceptsDrop(const std::vector<std::string>& names) {
    if (running_ || names.empty() || names.front().empty()) return false;
    // WhyNoSourceFile gives no error for a usable source. A folder passes too, so that
    // SourceDropped can answer it with a message.
    return !files_.WhyNoSourceFile(names.front()) || files_.DirectoryExists(names.front());
}

bool TForm1::SourceDropped(const std::vector<std::string>& names) {
    if (!AcceptsDrop(names)) return false;
    // After AcceptsDrop this is reached with an error for a folder, or for a file that changed
    // between the two checks.
    if (const std::optional<IoError> why = files_.WhyNoSourceFile(names.front())) {
        view_.ShowMessage(MessageKind::kError, program_.title, run_text::kSourceNameWrong);
        return false;
    }
    Guarded([&] { SourceChosen(names.front()); });
    return true;
}

void TForm1::DestMenuClick() {
    Guarded([this] {
        const std::vector<std::string> chosen = view_.ChooseFiles(save_dialog_);
        if (chosen.empty()) return;
        // Kept as the preset for the next showing of the save dialog; the source field and the
        // open dialog are not touched.
        save_dialog_.file_name = chosen.front();
        SetField(FormControl::kEditDest, chosen.front());
    });
}

void TForm1::ColumnMenuClick() {
    ChooseLayout(FormMenuItem::kColumnMenu);
}

void TForm1::TableMenuClick() {
    ChooseLayout(FormMenuItem::kTableMenu);
}

void TForm1::ChooseLayout(FormMenuItem item) {
    // Any item but kTableMenu selects the column layout.
    table_layout_ = item == FormMenuItem::kTableMenu;
    const FormMenuItem other = table_layout_ ? FormMenuItem::kColumnMenu : FormMenuItem::kTableMenu;
    view_.SetChecked(item, true);
    view_.SetChecked(other, false);
}

void TForm1::MenuClick(FormMenuItem item) {
    switch (item) {
        case FormMenuItem::kSourceMenu:
            SourceMenuClick();
            break;
        case FormMenuItem::kDestMenu:
            DestMenuClick();
            break;
        case FormMenuItem::kColumnMenu:
            ColumnMenuClick();
            break;
        case FormMenuItem::kTableMenu:
            TableMenuClick();
            break;
        case FormMenuItem::kAboutMenu:
            AboutMenuClick();
            break;
        case FormMenuItem::kExitMenu:
            ExitMenuClick();
            break;
    }
}

void TForm1::AboutMenuClick() {
    Guarded([this] { view_.ShowAboutBox(); });
}

void TForm1::ExitMenuClick() {
    view_.CloseWindow();
}

std::string TForm1::SourceName() {
    // Reads the field at the moment of the call, so an edit made since SetField counts.
    return source_name_.NameFor(view_.FieldText(FormControl::kEditSource));
}

std::string TForm1::DestName() {
    return dest_name_.NameFor(view_.FieldText(FormControl::kEditDest));
}

void TForm1::SetDestName(const std::string& name) {
    SetField(FormControl::kEditDest, name);
}

void TForm1::ShowMessage(const RunMessage& message, const std::exception*) {
    // Known before the box, which the window may be closed from.
    last_run_failed_ = message.outcome != RunOutcome::kSucceeded;
    outcome_known_ = true;
    if (view_.DisplayLost()) return;  // nothing can be shown any more
    // Nothing pressed during the run may dismiss the box before it is seen.
    view_.DropInput();
    view_.ShowMessage(message.kind, program_.title, message.text);
}

bool TForm1::TableLayoutChosen() {
    // Without the layout menu the answer is false, whatever table_layout_ holds.
    return program_.has_format_menu && table_layout_;
}
