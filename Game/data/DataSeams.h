#pragma once
// The scenario data's seam below it: the globals in the broadcast.
void InstallDataSeams();
void RemoveDataSeams();
