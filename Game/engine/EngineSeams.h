#pragma once
// The engine's seams below it: the timer thread's tick updates the sound patterns, and the
// animation ticks reach the animation list.
void InstallEngineSeams();
void RemoveEngineSeams();
