#pragma once
// The network session's seams in the event system: its facts for the session questions,
// the network link and its stop in the broadcast.
void InstallNetSeams();
void RemoveNetSeams();
