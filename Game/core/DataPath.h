#pragma once
// The mod folder and the data paths under it. Data files are looked for under the mod
// folder first, then under the plain path.

// The mod folder named on the command line; empty when none.
extern char ModFolder[256];
// ModFolder followed by one backslash, or empty when there is no mod folder.
extern char ModPrefix[256];
