#pragma once
// The scripting's seam below it: the scripted event found by its identity's id (type 7).
void InstallScriptingSeams();
void RemoveScriptingSeams();
