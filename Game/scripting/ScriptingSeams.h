#pragma once
// The scripting's seams below it: the scripted event found by its identity's id (type 7), and
// the scheduled checks the session receiver hands on.
void InstallScriptingSeams();
void RemoveScriptingSeams();
