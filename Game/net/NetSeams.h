#pragma once
// The network session's seams in the event system: its facts for the session questions,
// the network link and its stop in the broadcast; the lobby socket's failure reports.
void InstallNetSeams();
void RemoveNetSeams();
