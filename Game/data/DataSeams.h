#pragma once
// The scenario data's seams: the globals in the broadcast, and their combat misc values
// as the leaders' command limits.
void InstallDataSeams();
void RemoveDataSeams();
