/*
 * Replaces windows and dialogs with plain fields: what the program writes to a view stays readable
 * afterwards, and what a user would answer is set beforehand. Statistics and errors accumulate in
 * order, while the file dialog records the folder it was opened with even when it is cancelled.
 */
#pragma once
// In-memory forms of the view interfaces: what the tests drive instead of widgets.
#include <array>
#include <string>
#include <vector>

#include "forms/HandleRO.h"
#include "forms/QorMain.h"

namespace forms {

class TMemoryMainView : public TQorMainView {
 public:
  std::string rootDir;
  bool rootRowVisible = true;
  int height = 408;
  int minHeight = 408;
  int statisticsTop = 64;
  int labelTop = 24;
  std::array<std::string, kMainStatCount> stats{};
  std::array<bool, kMainButtonCount> enabled{};
  std::vector<TMainStat> statWrites;  // every SetStatistic, in order
  std::vector<std::string> errors;
  bool dialogConfirms = false;
  std::string dialogFile;
  std::string dialogInitialDir;

  TMemoryMainView() {
    enabled.fill(true);
  }
  std::string RootDir() const override { return rootDir; }
  void SetRootDir(const std::string& text) override { rootDir = text; }
  bool RootRowVisible() const override { return rootRowVisible; }
  void SetRootRowVisible(bool visible) override { rootRowVisible = visible; }
  void ShiftBelowRootRow(int dy) override {
    statisticsTop += dy;
    height += dy;
    minHeight += dy;
  }
  // Derived from positions, so it changes with ShiftBelowRootRow: 64 - 24 gives 40 at first, and
  // after a shift by -40 it gives 0. A caller needing the height must read it before shifting.
  int RootRowHeight() const override { return statisticsTop - labelTop; }
  void SetStatistic(TMainStat which, const std::string& text) override {
    stats[which] = text;
    statWrites.push_back(which);
  }
  void EnableButton(TMainButton which, bool on) override { enabled[which] = on; }
  bool OpenFile(const std::string& initialDir, const std::string&, std::string& chosen) override {
    dialogInitialDir = initialDir;
    // A cancelled dialog leaves chosen as the caller had it.
    if (!dialogConfirms) return false;
    chosen = dialogFile;
    return true;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
};

// Answers from a script, one per question; the close box when the script runs out.
class TScriptedPrompt : public TReadOnlyPrompt {
 public:
  std::vector<int> answers;
  std::vector<std::string> asked;
  int Ask(const std::string& fileName) override {
    // Recorded before indexing, so the first question takes answer 0.
    asked.push_back(fileName);
    const size_t i = asked.size() - 1;
    return i < answers.size() ? answers[i] : mrCancel;
  }
};

}  // namespace forms
