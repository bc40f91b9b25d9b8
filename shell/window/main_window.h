// The Qt view of the main window: it builds the controls and the menu of TForm1, draws them
// and forwards their events to the form, which decides everything.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "common/block_converter.h"
#include "shell/form/form1.h"
#include "shell/form/form_view.h"
#include "shell/form/window_program.h"
#include "shell/run/file_layer.h"
#include "shell/window/dialogs.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TAboutBox;
class TGauge;

class QtMainWindow : public QMainWindow, public FormView {
    Q_OBJECT

public:
    // Builds the window hidden and makes its form, which runs FormCreate.
    QtMainWindow(const WindowProgram& program, BlockConverter& converter, FileLayer& files,
                 Dialogs& dialogs, ProcessStart process, QWidget* parent = nullptr);
    ~QtMainWindow() override;

    TForm1& Form() { return *form_; }
    // The About box that the "О программе" command shows; made after the window.
    void SetAboutBox(TAboutBox* about_box) { AboutBox = about_box; }

    // FormView.
    std::string FieldText(FormField field) override;
    void SetFieldText(FormField field, const std::string& text) override;
    void RepaintNow(FormControl control) override;
    bool Checked(FormMenuItem item) override;
    void SetChecked(FormMenuItem item, bool checked) override;
    void SetGaugeMax(std::uint64_t max) override;
    void SetGaugePosition(std::uint64_t position) override;
    void ShowMessage(MessageKind kind, const std::string& title, const std::string& text) override;
    std::vector<std::string> ChooseFiles(const FileDialogSetup& setup) override;
    void ShowAboutBox() override;
    void CloseWindow() override { close(); }
    void DropInput() override;
    void EndProgram() override;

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
    TAboutBox* AboutBox = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A file dropped anywhere on the window, the fields included, goes to the form.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls(const WindowProgram& program);
    void BuildMenu(const WindowProgram& program);
    QLineEdit* Edit(FormField field) const;
    QAction* Item(FormMenuItem item) const;

    Dialogs& dialogs_;
    std::unique_ptr<TForm1> form_;
    bool exposed_ = false;  // the first exposure has been seen
};
