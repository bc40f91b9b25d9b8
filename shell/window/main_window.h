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
#include "shell/form/window_facts.h"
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
    std::string FieldText(FormControl field) override;
    void SetFieldText(FormControl field, const std::string& text) override;
    void RepaintNow(FormControl control) override;
    void SetChecked(FormMenuItem item, bool checked) override;
    void SetGaugeMax(std::uint64_t max) override;
    void SetGaugePosition(std::uint64_t position) override;
    void ShowMessage(MessageKind kind, const std::string& title, const std::string& text) override;
    std::vector<std::string> ChooseFiles(const FileDialogSetup& setup) override;
    void ShowAboutBox() override;
    void CloseWindow() override { close(); }
    void DropInput() override;
    void EndProgram() override;
    bool DisplayLost() override;

    // The controls and menu items, built from the window's facts; FormatMenu, ColumnMenu and
    // TableMenu only with the layout menu.
    QLineEdit* EditSource;
    QLineEdit* EditDest;
    TGauge* ProgressBar1;
    QPushButton* Button1;
    QAction* SourceMenu = nullptr;
    QAction* DestMenu = nullptr;
    QMenu* FormatMenu = nullptr;
    QAction* ColumnMenu = nullptr;
    QAction* TableMenu = nullptr;
    QAction* AboutMenu = nullptr;
    QAction* ExitMenu = nullptr;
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
    void BuildControls();
    void BuildMenu();
    // Adds a command item to the bar or a menu, forwarded to the form, and returns it.
    QAction* AddCommand(QWidget& menu, const MenuFacts& item);
    QLineEdit* Edit(FormControl field) const;
    // The member that holds the item's action.
    QAction*& ItemAction(FormMenuItem item);

    Dialogs& dialogs_;
    const MainWindowFacts facts_;
    std::unique_ptr<TForm1> form_;
    bool exposed_ = false;  // the first exposure has been seen
};
