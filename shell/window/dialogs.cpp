#include "shell/window/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

void QtDialogs::Message(QWidget* parent, MessageKind kind, const QString& title,
                        const QString& text) {
    QMessageBox box(kind == MessageKind::kError ? QMessageBox::Critical : QMessageBox::Information,
                    title, text, QMessageBox::Ok, parent);
    box.exec();
}

QStringList QtDialogs::ChooseFiles(QWidget* parent, const QtFileDialogSetup& setup) {
    QFileDialog dialog(parent);
    const bool open = setup.kind == FileDialogKind::kOpen;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open) {
        dialog.setFileMode(setup.multi_select ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    // No question before an existing file is chosen for saving; no read-only check box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!setup.filters.isEmpty()) dialog.setNameFilters(setup.filters);
    if (!setup.initial_folder.isEmpty()) dialog.setDirectory(setup.initial_folder);
    if (!setup.file_name.isEmpty()) dialog.selectFile(setup.file_name);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

void QtDialogs::ShowModal(QDialog& dialog) {
    dialog.exec();
}
