#pragma once
// What a lobby game's description carries: "N:<version> P:<password part>". The password
// never travels: its part is a one-way digest of the password salted with the game's name,
// which a joining program computes alike from the password it was given; an empty password
// leaves the part empty.
#include <string>

// The program-wide game password: what the last password box took (at most 100 characters).
void SetGamePassword(const char* text);
const std::string& GetGamePassword();

// Hex SHA-256 of the bytes.
std::string Sha256Hex(const std::string& bytes);

// The password part for a game: empty for an empty password.
std::string GamePasswordDigest(const std::string& gameName, const std::string& password);
// "N:<version> P:<digest>".
std::string FormatGameDescription(const std::string& version, const std::string& gameName,
                                  const std::string& password);
// The characters after a leading "N:" up to the first "P:" after them, without the one blank
// before that "P:".
std::string DescriptionVersion(const std::string& description);
