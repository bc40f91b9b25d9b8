// The modal boxes of the window programs behind one small interface: message boxes, the
// file dialogs and the About box. The programs use QtDialogs; tests answer in advance.
#pragma once

#include <QString>
#include <QStringList>

#include "shell/form/file_dialog_setup.h"
#include "shell/run/run_outcome.h"

class QDialog;
class QWidget;

// How a file dialog is shown, in Qt's terms.
struct QtFileDialogSetup {
    using Kind = FileDialogKind;
    Kind kind = Kind::kOpen;
    // Name filters as Qt writes them, "s12 (*.s12)"; the first is selected; the patterns are
    // not shown. Empty: every file.
    QStringList filters;
    QString initial_folder;  // empty: the current folder
    QString file_name;       // the preset name: the name last chosen in this dialog
    bool multi_select = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box over `parent` with the kind's icon and one OK button.
    virtual void Message(QWidget* parent, MessageKind kind, const QString& title,
                         const QString& text) = 0;
    // The names chosen, in the order the dialog gives them; empty when the user cancelled.
    virtual QStringList ChooseFiles(QWidget* parent, const QtFileDialogSetup& setup) = 0;
    // Shows the dialog modally until it is closed.
    virtual void ShowModal(QDialog& dialog) = 0;
};

// The real boxes: QMessageBox, QFileDialog and QDialog::exec.
class QtDialogs final : public Dialogs {
public:
    void Message(QWidget* parent, MessageKind kind, const QString& title,
                 const QString& text) override;
    QStringList ChooseFiles(QWidget* parent, const QtFileDialogSetup& setup) override;
    void ShowModal(QDialog& dialog) override;
};
