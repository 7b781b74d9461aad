#pragma once
// The one application of the Qt tests and typing as the user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace qtest {

// One application for every case, ended when the cases are done: left to the exit handlers it
// would outlive Qt's own registries (the keyboard device of the typed keys) and crash there.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  QApplication& App() {
    static int argc = 1;
    static char name[] = "test_editor_qt";
    static char* argv[] = {name, nullptr};
    if (!app_) app_ = std::make_unique<QApplication>(argc, argv);
    return *app_;
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

inline QtApplicationEnvironment* const qtEnvironment =
    static_cast<QtApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment));

inline QApplication& App() { return qtEnvironment->App(); }

// Typing as the user does: a key press and release for every character.
inline void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    const int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
}

// Replaces the edit's text by typing over all of it.
inline void TypeOver(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  Type(edit, text);
}

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file below dir by its relative path, with its bytes.
inline std::map<std::filesystem::path, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::filesystem::path, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[std::filesystem::relative(e.path(), dir)] = Read(e.path());
  return out;
}

// The row of a list box item with that text; -1 when absent.
inline int Row(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

// A picture of the window under the build tree.
inline void Screenshot(QWidget* w, const char* name) {
  const std::filesystem::path shots = std::filesystem::path(QOR_TEST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(w->grab().save(QString::fromStdString((shots / name).string())));
}

}  // namespace qtest
