/*
 * Declares the check window, which is both the Qt widget and the view its own logic writes to.
 * Callers reach the logic through Logic() to hand it its data before showing the window.
 */
#pragma once
// The widgets of the check form: the log memo, the photo box and the run buttons.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "forms/CheckViewer.h"

namespace forms {

class QtCheckViewer : public QWidget, public TCheckView {
 public:
  explicit QtCheckViewer(std::function<void(const std::string&)> showError);
  TCheckViewer& Logic() { return logic_; }

  void AppendLine(const std::string& line) override;
  int LineCount() const override;
  std::string LogText() const override;
  void ClearLog() override;
  bool CheckPhotos() const override;
  void SetClipboardText(const std::string& text) override;
  void Hide() override;

  // The controls are children of this widget, which deletes them; the pointers are set in the
  // constructor's body, after logic_ is built.
  QPlainTextEdit* mLog;
  QPushButton* btnCheckMinisters;
  QPushButton* btnClear;
  QPushButton* btnDone;
  QPushButton* btnClipboard;
  QPushButton* btnCheckLeaders;
  QPushButton* btnCheckTeams;
  QCheckBox* cbCheckPhotos;
  QPushButton* btnCheckTech;
  QPushButton* btnCheckModels;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  TCheckViewer logic_;
  std::function<void(const std::string&)> showError_;
};

}  // namespace forms
