#pragma once
// The main loop and the two frame functions it runs.
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/WindowMessage.h"

// The last message the main loop took; its wParam is the program's result.
extern platform::WindowMessage MainMessage;
// 1 while RunFrame runs; a nested call returns at once.
extern uint8_t FrameGuard;
// Timer tick of the last PING to the host.
extern int32_t LastPingTick;
class CImage;
// The waiting picture of a game start; none otherwise.
extern CImage* LoadingPicture;

// Runs passes until the quit message is taken; returns its code.
int RunMainLoop();
// Lets the window procedure handle one waiting window message, if any; installed as the
// message pump at start-up.
void PumpWindowMessage();
// One pass of the main loop; false once the quit message was taken. A pass pauses first
// (the program leaves the processor to others between frames) unless told not to.
bool RunMainLoopPass(bool& inGame, bool pause = true);

void RunFrame();
void RunFrontEndFrame();

// Called at the start of every main-loop pass (tests drive the program through it).
void SetMainLoopPassHook(std::function<void()> hook);
// For tests and benchmarks that look at the game's model alone, on a clock they tick themselves: whether a
// pass pauses first (it does unless told not to), and a filter asked before each game frame
// whether to draw it (none: every frame is drawn). A frame not drawn leaves the picture as
// it was; the next one drawn draws whole.
void SetMainLoopPauses(bool pause);
void SetFrameDrawFilter(std::function<bool()> draw);
// Whether game frames in which the clock ran come at most every 8 ms (on by default; the
// program's own loop, pausing 10 ms a pass, never meets the limit). Tests that read every
// frame's picture off a loop without pauses turn it off.
void SetFramePacing(bool pace);
// The clock the pacing reads: the steady clock unless a test gives a clock it steps itself
// (none puts the steady clock back).
void SetFramePacingClock(std::function<std::chrono::steady_clock::time_point()> now);
