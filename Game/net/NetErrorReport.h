#pragma once
// The lobby library's failure report on the standard error stream: the system's error
// text, then the message, function, source file, line and error number. A report never
// stops the program.
void NetErrorReport(const char* message, const char* function, const char* file, int line);

// Sends the socket's set-up failures to NetErrorReport.
void InstallLobbySocketReports();
void RemoveLobbySocketReports();
