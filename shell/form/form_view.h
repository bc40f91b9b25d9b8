// What the main window's form needs of a window toolkit: its controls, its modal boxes and its
// close. A view builds the controls, draws them and forwards their events to TForm1; it
// decides nothing itself. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/form/file_dialog_setup.h"
#include "shell/run/run_outcome.h"

// The main window's controls and menu items, as the form and its views name them.
enum class FormControl { kButton1, kEditSource, kEditDest };
// In the order of the menu bar; kColumnMenu and kTableMenu are the items of "Формат".
enum class FormMenuItem { kSourceMenu, kDestMenu, kColumnMenu, kTableMenu, kAboutMenu, kExitMenu };

class FormView {
public:
    virtual ~FormView() = default;

    // The text of a field: kEditSource or kEditDest.
    virtual std::string FieldText(FormControl field) = 0;
    virtual void SetFieldText(FormControl field, const std::string& text) = 0;
    // Draws the control at once, although the event loop gets no chance to paint.
    virtual void RepaintNow(FormControl control) = 0;
    // The check mark of a layout item (kColumnMenu, kTableMenu); the form keeps the layout
    // choice and sets every mark, the first one too. Only a view with "Формат" is asked.
    virtual void SetChecked(FormMenuItem item, bool checked) = 0;
    // The gauge ProgressBar1, with the values of GaugeValue, repainted by GaugeValue's rule: a
    // change of the percentage shown at once when it is the first, 100 % or a new maximum, and
    // otherwise at most once a frame, a change that waits painted by a later call or the event
    // loop.
    virtual void SetGaugeMax(std::uint64_t max) = 0;
    virtual void SetGaugePosition(std::uint64_t position) = 0;
    // A modal box over the window with the kind's icon, `title` as caption and one OK
    // button; returns when it has been dismissed.
    virtual void ShowMessage(MessageKind kind, const std::string& title,
                             const std::string& text) = 0;
    // Shows a file dialog modally; the names chosen in the order the dialog gives them, with
    // the system's separators; empty when the user cancelled.
    virtual std::vector<std::string> ChooseFiles(const FileDialogSetup& setup) = 0;
    // Shows the About box modally until its button or close box closes it.
    virtual void ShowAboutBox() = 0;
    // Closes the main window, which ends the event loop and so the program.
    virtual void CloseWindow() = 0;
    // Takes and drops every keyboard and mouse event (and every file dropped) that reached the
    // window while a run held it, without acting on any; returns when none is left.
    virtual void DropInput() = 0;
    // Ends the event loop at once, every modal box and dialog on it included, and so the
    // program, which then exits with the form's exit status.
    virtual void EndProgram() = 0;
    // True once the window can no longer be shown (its display is gone): from then on the form
    // shows and asks nothing, a run stops before its next chunk, and the program ends.
    virtual bool DisplayLost() { return false; }
};
