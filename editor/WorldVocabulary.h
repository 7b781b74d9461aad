/*
 * Declares word lookups for the province table in five groups that share one pattern: a count,
 * word to index, index to word, and names put in a string list. The region calls also take a
 * TRegion view, while terrain can be narrowed to land when its names are listed.
 */
#pragma once
// The fixed words of the province table: terrain, climate, continent, region and area.
// Files store the word; the index is a position in the table (or region view).
#include <cstdint>
#include <string>

#include "vcl/Classes.h"

enum TRegion : uint8_t { rgAll = 0, rgLand = 1, rgSea = 2 };

int TerrainCount();
int TerrainIndex(const char* word);
int TerrainIndex(const std::string& word);
std::string TerrainToken(int index);
bool TerrainIsSea(const std::string& word);
int TerrainGetNames(vcl::TStrings* list, bool landOnly);

int ClimateCount();
int ClimateIndex(const char* word);
int ClimateIndex(const std::string& word);
std::string ClimateToken(int index);
int ClimateGetNames(vcl::TStrings* list);

int ContinentCount();
int ContinentIndex(const char* word);
int ContinentIndex(const std::string& word);
std::string ContinentToken(int index);
std::string ContinentDisplayName(int index);
std::string ContinentDisplayName(const std::string& word);
int ContinentGetNames(vcl::TStrings* list);

// An index from one view belongs to that view alone: pass the same view to RegionIndex and to the
// RegionToken or RegionDisplayName call that uses its result.
int RegionCount(TRegion view);
int RegionIndex(const char* word, TRegion view);
int RegionIndex(const std::string& word, TRegion view);
std::string RegionToken(int index, TRegion view);
std::string RegionDisplayName(int index, TRegion view);
std::string RegionDisplayName(const std::string& word, TRegion view);
int RegionGetNames(vcl::TStrings* list, TRegion view);

int AreaCount();
int AreaIndex(const char* word);
int AreaIndex(const std::string& word);
std::string AreaToken(int index);
std::string AreaDisplayName(int index);
std::string AreaDisplayName(const std::string& word);
int AreaGetNames(vcl::TStrings* list);
