#pragma once
// The language texts by key. A key that is not found yields "UNKNOWN STRING WANTED".

const char* GetText(const char* key);
