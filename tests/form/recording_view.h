// A FormView that records what the form did to it as text, keeps the fields' texts and the
// check marks (which it never tells the form), and answers the file dialogs with names queued in
// advance.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shell/form/form_view.h"

namespace form_testing {

class RecordingView final : public FormView {
public:
    // "repaint button", "message error <title>|<text>", "dialog open", "about", "close",
    // "gauge max 3", "gauge position 1", "check table 1", "drop input", "end".
    std::vector<std::string> events;
    // Called with each event as it is recorded, while the form is in the call that made it.
    std::function<void(const std::string&)> on_event;
    std::string source_text = "EditSource";  // as the form's description gives them
    std::string dest_text = "EditDest";
    bool column_checked = false;  // as a view builds the layout items; the form checks one
    bool table_checked = false;
    std::vector<FileDialogSetup> dialogs;
    std::deque<std::vector<std::string>> answers;  // an empty list cancels; none left cancels
    bool throw_in_dialog = false;
    bool display_lost = false;  // what DisplayLost answers

    std::string FieldText(FormControl field) override {
        return field == FormControl::kEditSource ? source_text : dest_text;
    }
    void SetFieldText(FormControl field, const std::string& text) override {
        (field == FormControl::kEditSource ? source_text : dest_text) = text;
    }
    void RepaintNow(FormControl control) override {
        static const char* const names[] = {"button", "source", "dest"};
        Record(std::string("repaint ") + names[static_cast<int>(control)]);
    }
    void SetChecked(FormMenuItem item, bool checked) override {
        const bool column = item == FormMenuItem::kColumnMenu;
        (column ? column_checked : table_checked) = checked;
        Record(std::string("check ") + (column ? "column " : "table ") + (checked ? "1" : "0"));
    }
    void SetGaugeMax(std::uint64_t max) override { Record("gauge max " + std::to_string(max)); }
    void SetGaugePosition(std::uint64_t position) override {
        Record("gauge position " + std::to_string(position));
    }
    void ShowMessage(MessageKind kind, const std::string& title, const std::string& text) override {
        Record(std::string("message ") + (kind == MessageKind::kError ? "error " : "information ") +
               title + "|" + text);
    }
    std::vector<std::string> ChooseFiles(const FileDialogSetup& setup) override {
        dialogs.push_back(setup);
        Record(setup.kind == FileDialogKind::kOpen ? "dialog open" : "dialog save");
        if (throw_in_dialog) throw std::runtime_error("no dialog today");
        if (answers.empty()) return {};
        std::vector<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowAboutBox() override { Record("about"); }
    void CloseWindow() override { Record("close"); }
    void DropInput() override { Record("drop input"); }
    void EndProgram() override { Record("end"); }
    bool DisplayLost() override { return display_lost; }

private:
    void Record(std::string event) {
        events.push_back(std::move(event));
        if (on_event) on_event(events.back());
    }
};

}  // namespace form_testing
