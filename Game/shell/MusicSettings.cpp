/*
 * Defines the music settings with their values before any change.
 */
#include "shell/MusicSettings.h"

char MusicFolder[256] = "music";
bool MusicSwitchedOff = false;
