#include "shell/win32/win32_program.h"

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "shell/files/file_layers.h"
#include "shell/files/stop_signals.h"
#include "shell/files/win32_text.h"
#include "shell/process/utf8_process.h"
#include "shell/win32/win32_dialogs.h"
#include "shell/win32/win32_main_window.h"

namespace {

// The full name of the program's own file, in UTF-8.
std::string ProgramFile() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length < name.size()) {
            name.resize(length);
            return Utf8FromWide(name);
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace

int RunWin32Program(int argc, char** argv, const WindowProgram& program,
                    BlockConverter& converter) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    ProcessStart process{ProgramArguments(argc, argv), ProgramFile()};
    RealWin32Dialogs dialogs;
    Win32MainWindow Form1(program, converter, HostFileLayer(), dialogs,
                          std::move(process));
    StopRequest stop;
    const StopSignals stop_signals(stop);
    Form1.WatchStopRequest(stop);
    // Both files of a run are closed before the end of the session reaches the window.
    Form1.SetSessionEnd([](int status) { ::ExitProcess(static_cast<UINT>(status)); });
    Form1.Show();
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) Form1.Dispatch(message);
    return Form1.Form().ExitStatus();
}
