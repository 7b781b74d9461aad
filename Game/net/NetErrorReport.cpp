/*
 * Prints a failure to the standard error stream and hooks that printing into the socket code's
 * error reporter.
 */
#include "net/NetErrorReport.h"

#include <cerrno>
#include <cstdio>

#include "platform/BSocket.h"

void NetErrorReport(const char* message, const char* function, const char* file, int line) {
  int error = errno;  // the printing below may change it
  std::perror("Perror:        ");
  std::fprintf(stderr, "ErrorMessage: %s\n", message);
  // Flushed line by line, so what is already printed survives if the program ends abruptly.
  std::fflush(stderr);
  std::fprintf(stderr, "Function:     %s\n", function);
  std::fflush(stderr);
  std::fprintf(stderr, "File:         %s\n", file);
  std::fflush(stderr);
  std::fprintf(stderr, "Line:         %d\n", line);
  std::fflush(stderr);
  std::fprintf(stderr, "GetLastError:        %d\n", error);
  std::fflush(stderr);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  // The caller can still read the failed call's error number after the report.
  errno = error;
}

void InstallLobbySocketReports() {
  // The reporter receives no function name, so a fixed text fills that field.
  SetSocketErrorReporter(
      [](const char* message, const char* file, int line) { NetErrorReport(message, "Unknown method", file, line); });
}

void RemoveLobbySocketReports() { SetSocketErrorReporter(nullptr); }
