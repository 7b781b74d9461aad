#pragma once
// Data files read on a worker thread while the start-up does other things, for the step that
// loads them later. Only the bytes are read ahead: the step still checks and decodes them as
// always, and a file that could not be read ahead whole is read again by the step itself, so
// every fault shows where and as it did.
#include <string>
#include <vector>

#include "engine/ImageFileReader.h"

// Starts reading the files (data paths as the loading steps name them) in this order. A read
// ahead already running is ended first.
void StartFileReadAhead(std::vector<std::string> names);

// The whole file when it was read ahead under exactly this name; waits for the worker to get
// to it. Each file is handed over once. False: read it as usual.
bool TakeReadAheadFile(const char* name, FileBytes& bytes);

// Stops the worker, joins it and drops what no step took.
void EndFileReadAhead();
