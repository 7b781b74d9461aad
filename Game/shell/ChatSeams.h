#pragma once
// The chat's view of the network session's player slots (ui cannot reach net).
void InstallChatSeams();
void RemoveChatSeams();
