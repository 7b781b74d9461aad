#pragma once
// The time-stamped check log that the database check form and the scenario viewer's check
// page share: one line per finding in a memo, copied to the clipboard or cleared on demand.
#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace forms {

// The memo and the clipboard as a log needs them.
class TLogView {
 public:
  virtual ~TLogView() = default;
  virtual void AppendLine(const std::string& line) = 0;
  virtual int LineCount() const = 0;
  // The memo's lines joined with CR LF, user edits included.
  virtual std::string LogText() const = 0;
  virtual void ClearLog() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};

class TCheckLog {
 public:
  explicit TCheckLog(TLogView* view) : logView_(view) {}

  // "[dd mmm yyyy, hh:mm:ss]" of the clock's local time.
  std::string TimeStamp() const;
  // The time stamp, then the text after a blank unless it is null or empty.
  void LogEvent(const char* text);
  void LogItem(const std::string& subject, const std::string& text);
  void LogLine(const std::string& line) { logView_->AppendLine(line); }
  // The whole memo text (empty without lines) becomes the clipboard's text.
  void CopyLog();
  void ClearLog() { logView_->ClearLog(); }

  // The clock and the locale's short month names; tests fix both.
  std::function<std::time_t()> Now = [] { return std::time(nullptr); };
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

 private:
  TLogView* logView_;
};

// A log over a plain line list: what the tests read instead of a memo.
template <class View>
class TMemoryLog : public View {
 public:
  std::vector<std::string> lines;
  std::string clipboard;
  bool clipboardSet = false;
  void AppendLine(const std::string& line) override { lines.push_back(line); }
  int LineCount() const override { return static_cast<int>(lines.size()); }
  std::string LogText() const override {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
  }
  void ClearLog() override { lines.clear(); }
  void SetClipboardText(const std::string& text) override {
    clipboard = text;
    clipboardSet = true;
  }
};

}  // namespace forms
