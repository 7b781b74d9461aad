/*
 * Shows scripted events to the local player and records his choices. OpenPopup builds the window,
 * LogChoice writes a dated line to the message log, and ExpandMasterCall fills in the form of
 * address. The presenter keeps no state of its own.
 */
#include "shell/ShellEventPresenter.h"

#include <memory>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "events/SessionState.h"
#include "scripting/GameEvent.h"
#include "shell/DateText.h"
#include "ui/EventPopup.h"
#include "ui/MessageCenter.h"
#include "ui/MessageLogWindow.h"

namespace {

class ShellEventPresenter : public EventPresenter {
 public:
  void OpenPopup(GameEvent& event) override {
    // The game screen's window list owns it from here; it closes itself on a choice.
    auto* popup = new EventPopup(&event);
    popup->Build();
  }
  void LogChoice(const char* key, const std::string& label, const std::string& name) override {
    char date[64];
    FormatGameDateTime(date, GetGameDate());
    const char* format = GetText(key);
    // "EVENT_SELECTION" takes three texts: date, label and name. With another key the label is
    // left out, and only date and name are passed.
    const bool both = std::string(key) == "EVENT_SELECTION";
    // A language text is a format only when its conversions fit.
    const std::string line = both ? FormatCheckedArgs(format, {date, label.c_str(), name.c_str()})
                                  : FormatCheckedArgs(format, {date, name.c_str()});
    // Without a log window the line goes to the history log instead, so the choice is still
    // recorded.
    if (TheMessageLogWindow)
      TheMessageLogWindow->Add(std::make_unique<MessageLogEntry>(line), -1);
    else
      HistoryLog("%s\n", line.c_str());
  }
  std::string ExpandMasterCall(const std::string& text) override {
    // ExpandTitle changes its argument in place, so it works on a copy and the caller's text stays
    // as it was.
    std::string expanded = text;
    MessageCenter::ExpandTitle(expanded);
    return expanded;
  }
};

ShellEventPresenter g_presenter;

}  // namespace

void InstallShellEventPresenter() { InstallEventPresenter(&g_presenter); }
void RemoveShellEventPresenter() { InstallEventPresenter(nullptr); }
