// The text of the event loop's error report: an error that escaped a handler is shown with
// its message, and "." is appended when the message's last byte sorts after ".".
#pragma once

#include <string>
#include <string_view>

std::string ErrorReportText(std::string_view message);
