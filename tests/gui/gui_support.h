// Helpers of the window tests: dialogs answered in advance, a file layer that fails where a
// test asks it to, a window made for either program, and sample files from s12gen.
#pragma once

#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/block_converter.h"
#include "shell/form/window_program.h"
#include "shell/run/file_layer.h"
#include "shell/window/dialogs.h"
#include "shell/window/main_window.h"
#include "support/faulty_file_layer.h"

namespace gui_testing {

struct ShownMessage {
    MessageKind kind;
    QString title;
    QString text;
    QWidget* parent;
};

// Records every box instead of showing it; file dialogs take the answers queued in advance
// and cancel when none is left.
class ScriptedDialogs final : public Dialogs {
public:
    std::vector<ShownMessage> messages;
    std::vector<QtFileDialogSetup> file_dialogs;
    std::deque<QStringList> answers;  // an empty list cancels
    std::vector<QDialog*> modal_dialogs;
    // Called while a message is "shown", as the user would see the window behind it.
    std::function<void(const ShownMessage&)> on_message;

    void Message(QWidget* parent, MessageKind kind, const QString& title,
                 const QString& text) override;
    QStringList ChooseFiles(QWidget* parent, const QtFileDialogSetup& setup) override;
    void ShowModal(QDialog& dialog) override { modal_dialogs.push_back(&dialog); }

    QStringList Texts() const;
};

enum class Program { k800, k803 };

// One main window of either program with its converter, dialogs and file layer.
class Window {
public:
    // `data` replaces the program's own data when given. The application title is set as the
    // program sets it.
    Window(Program program, std::vector<std::string> arguments,
           std::string program_file = "/opt/orvane/bin/orvane",
           std::optional<WindowProgram> data = std::nullopt);
    ~Window();

    QtMainWindow& form() { return *form_; }
    QtMainWindow* operator->() { return form_.get(); }
    ScriptedDialogs dialogs;
    testing_support::FaultyFileLayer files;
    // Every state the gauge went through, as "maximum/position", repeats left out.
    QStringList gauge_states;

    // Shows the window and lets the event loop run until its first exposure has been handled,
    // with the unattended run, if there is one.
    void ShowAndSettle();

private:
    WindowProgram data_;
    std::unique_ptr<BlockConverter> converter_;
    std::unique_ptr<QtMainWindow> form_;
};

WindowProgram ProgramData(Program program);

// Writes a sample file of `blocks` whole blocks and `extra` bytes more with s12gen.
void MakeSample(Program program, const std::string& name, int blocks, int extra = 0);

// The output of the core's run, with no window, for the same source and layout.
std::string CoreOutput(Program program, const std::string& source, const std::string& dest,
                       bool table_layout = false);

// Keeps the test process running when a window closes.
void PrepareApplication();

// The gauge's state as "maximum/position".
QString GaugeState(const QtMainWindow& form);

// Calls `answer` with the next modal widget once it is shown (a message box, a file dialog,
// the About box), from inside its event loop; `answer` must close it. Closes it and fails the
// check of the returned flag when no modal widget comes within five seconds.
std::shared_ptr<bool> AnswerNextModal(std::function<void(QWidget*)> answer);

QString FromFileName(const std::string& name);

}  // namespace gui_testing
