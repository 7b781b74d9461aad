#pragma once
// The naval distance table: built with the naval path search when map\navaldist.tbl does
// not match the map, and written so the next start only reads it.

// Sets the whole table to 0, then fills it: the length of the naval path between every two
// provinces with a naval index, summed from the steps' distances; 0 where none exists.
void BuildNavalDistances();
// Writes the naval index count and the table beside map\navaldist.tbl and renames it into
// place, so a broken write never leaves a file with a matching check value. False (and
// logged) when the file cannot be written; the table stays in memory.
bool WriteNavalDistances();
