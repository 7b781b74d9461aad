/*
 * Starts the editor: the joined arguments choose the start mode before the window is shown and the
 * event loop runs. Built without QOR_EDITOR_QT, the program prints a message and returns 1.
 */
#include <cstdio>
#include <exception>
#include <string>

#ifdef QOR_EDITOR_QT
#include <QApplication>

#include "qt/QtForms.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  try {
    QApplication app(argc, argv);
    forms::QtCursorSink cursor;
    struct CursorScope {
      explicit CursorScope(forms::TCursorSink* sink) { forms::SetCursorSink(sink); }
      // Runs before cursor is destroyed, because cursorScope is declared after it, so the
      // registered sink does not dangle.
      ~CursorScope() { forms::SetCursorSink(nullptr); }
    } cursorScope(&cursor);
    forms::QtHandleRO handleRO;
    forms::QtQorMain main(&handleRO);
    main.Logic().ApplyStartMode(forms::AutoLoadFromCommandLine(commandLine));
    main.show();
    return app.exec();
  } catch (const std::exception& e) {
    // An error escaping start-up is a failure, never a clean exit.
    std::fprintf(stderr, "qor2edit: %s\n", e.what());
    return 1;
  }
}
#else
int main() {
  std::fprintf(stderr, "qor2edit: built without Qt 6 Widgets; install qt6-base-dev and configure again.\n");
  return 1;
}
#endif
