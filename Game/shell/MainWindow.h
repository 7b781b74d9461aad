#pragma once
// The game's one window: its creation, its window procedure and the orderly shutdown
// when it is destroyed.
#include <cstdint>

#include "core/TypedId.h"
#include "platform/WindowMessage.h"

class CKQEvent;

// Messages the window procedure gets that do not come from input.
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_MOVING = 0x0216;
inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;

// Makes the window of this size hidden, ahead of CreateMainWindow, where the video was started
// early: on the early start's own thread, beside the start-up's first steps. Nothing elsewhere.
void MakeMainWindowAhead(uint32_t width, uint32_t height);

// Opens the window (windowed or over the whole screen by WindowedFlag), or shows the one made
// ahead; 1 on success, 0 when it cannot be opened (the user is told).
int CreateMainWindow();

// Handles one message of the main window.
intptr_t MainWindowProc(void* window, uint32_t message, uint32_t wParam, uint32_t lParam);

// Frees every long-lived object of the start-up through the service table
// (shell/Services.h), in its fixed order; saves the user settings.
void ShutdownGame();

// The window's message queue: messages posted by the program itself come first, then
// those the platform layer makes of the window's events.
bool PeekMainMessage(platform::WindowMessage& out);
void PostMainMessage(const platform::WindowMessage& message);
void PostQuitMessage(uint32_t exitCode);
// Hands a message to the window procedure; a close request destroys the window.
intptr_t DispatchMainMessage(const platform::WindowMessage& message);
// Destroys the window: the window procedure gets WM_DESTROY, then the window closes.
void DestroyMainWindow();
// Closes the window without messages (start-up ending early).
void ReleaseMainWindow();
