/*
 * Declares the unit model window, which owns its logic by value and presents it through child
 * widgets. User actions go to the logic through Run, and Show brings the resulting state back to
 * the screen. The constructor has the two page functions create the widgets of their tabs before
 * it connects the rest.
 */
#pragma once
// The widgets of the unit model viewer over its logic.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "forms/ModelViewer.h"

namespace forms {

class QtModelViewer : public QWidget {
 public:
  explicit QtModelViewer(std::function<void(const std::string&)> showError);
  TModelViewer& Logic() { return logic_; }
  void Show();

  QTreeWidget* lvModels;
  QListWidget* lvCountries;
  QTabWidget* pcSpecs;
  QPushButton* btnSave;
  QPushButton* btnReload;
  QPushButton* btnDeselect;
  QComboBox* cbLanguage;
  QCheckBox* cbEnglish;
  QCheckBox* cbGeneric;
  QCheckBox* cbCheckTech;
  // Specifications page.
  std::array<QLineEdit*, kModelFieldCount> fields{};
  QCheckBox* cbTransport;
  QLineEdit* ebName;
  QLineEdit* ebModel;
  QPushButton* btnNew;
  QPushButton* btnDelete;
  QLabel* iDivisionPhoto;
  QLabel* iModel;
  QLabel* iNoModel;
  // Brigade overview and classes pages.
  QTreeWidget* lvBrigadeOverview;
  QTreeWidget* lvClasses;
  std::array<QLineEdit*, 3> classEdits{};  // name, abbreviation, short description
  QPlainTextEdit* mDescr;
  // Box b reports index b to the logic and shows the logic's entry b.
  std::array<QCheckBox*, TModelViewer::kBrigadeBoxes> cbBrigades{};

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  // Both return a page without a parent, which the tab widget then owns.
  QWidget* SpecsPage();
  QWidget* ClassesPage();
  TModelViewer logic_;
  std::function<void(const std::string&)> showError_;
  // True while Show() writes to the widgets, so that its own changes are not taken for input.
  bool showing_ = false;
};

}  // namespace forms
