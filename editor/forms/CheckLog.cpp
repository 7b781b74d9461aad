/*
 * Builds the log's time stamp and its line layouts; finished lines leave through LogLine to the
 * view, which holds the text.
 */
#include "forms/CheckLog.h"

#include <algorithm>

#include "vcl/SysUtils.h"

namespace forms {

std::string TCheckLog::TimeStamp() const {
  const std::time_t now = Now();
  std::tm t{};
  localtime_r(&now, &t);
  // The clamp keeps the index within the twelve names. tm_year counts from 1900, hence the
  // addition in the format call.
  const std::string& month = ShortMonthNames[static_cast<size_t>(std::clamp(t.tm_mon, 0, 11))];
  return vcl::Format("[%02d %s %04d, %02d:%02d:%02d]", t.tm_mday, month.c_str(), t.tm_year + 1900, t.tm_hour,
                     t.tm_min, t.tm_sec);
}

void TCheckLog::LogEvent(const char* text) {
  if (text && *text)
    LogLine(vcl::Format("%s %s", TimeStamp().c_str(), text));
  else
    LogLine(TimeStamp());
}

void TCheckLog::LogItem(const std::string& subject, const std::string& text) {
  LogLine(vcl::Format("%s : %s", subject.c_str(), text.c_str()));
}

void TCheckLog::CopyLog() { logView_->SetClipboardText(logView_->LineCount() > 0 ? logView_->LogText() : std::string()); }

}  // namespace forms
