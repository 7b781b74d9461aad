#pragma once
// The widgets of the province viewer over its logic.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "forms/ProvinceViewer.h"

namespace forms {

class QtProvinceViewer : public QWidget {
 public:
  // showError puts a handler's error in front of the user.
  explicit QtProvinceViewer(std::function<void(const std::string&)> showError);
  TProvinceViewer& Logic() { return logic_; }
  void Show();  // shows the logic's state

  QTreeWidget* tvAreas;
  QTreeWidget* lvProvinces;
  std::array<QLineEdit*, kProvFieldCount> edits{};
  QLineEdit* ebName;
  std::array<QLineEdit*, 6> mapBox{};
  QCheckBox* cbPort;
  QCheckBox* cbBeach;
  std::array<QComboBox*, kProvComboCount> combos{};
  QComboBox* cbLanguage;
  QCheckBox* cbEnglish;
  QPushButton* btnSave;
  QPushButton* btnReload;
  QPushButton* btnCopySprite;

 private:
  void Run(const std::function<void()>& handler);
  void BuildTree();
  TProvinceViewer logic_;
  std::function<void(const std::string&)> showError_;
  std::map<QTreeWidgetItem*, TAreaNode*> nodes_;
  bool showing_ = false;
};

}  // namespace forms
