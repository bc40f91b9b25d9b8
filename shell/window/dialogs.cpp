#include "shell/window/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include "shell/window/refused_states.h"

void QtDialogs::Message(QWidget* parent, MessageKind kind, const QString& title,
                        const QString& text) {
    // A dialog of the main window with a title bar, its menu and a close button alone, kept
    // from being minimised, maximised or made full screen.
    QMessageBox box(kind == MessageKind::kError ? QMessageBox::Critical : QMessageBox::Information,
                    title, text, QMessageBox::Ok, parent,
                    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    new RefusedStates(box, RefusedStates::Kind::kBox);
    // Wide enough for the window manager to show the whole caption beside its buttons: the
    // caption in bold, and seven text lines' height for its icon, three buttons and borders.
    QFont bold = box.font();
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(title);
    const int width = caption + 7 * QFontMetrics(box.font()).height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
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
