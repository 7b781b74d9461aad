#pragma once
// Decimal numbers of the data files as fixed-point integers (the value times 10, 100 or
// 1000), read and written without floating point. The readers are tolerant: they take
// as much of a number as they can and never fail.
#include <cstdint>
#include <string>

int32_t ParseInt(const char* text);
int32_t ParseInt(const std::string& text);
int32_t ParseFpInt1(const char* text);
int32_t ParseFpInt1(const std::string& text);
int32_t ParseFpInt2(const char* text);
int32_t ParseFpInt2(const std::string& text);
int32_t ParseFpInt3(const char* text);
int32_t ParseFpInt3(const std::string& text);

int32_t RescaleFpInt(int32_t value, int32_t fromPlaces, int32_t toPlaces);

std::string FormatFixedPoint(int32_t value, int32_t places, bool zeroAsEmpty, bool trimZeros, bool showPlus);
