#pragma once
// What the land and air mission steps share.
class CombatSide;
class Country;

// The side lists the owner, or a country of the owner's nonzero alliance.
bool SideHasFriend(const CombatSide& side, const Country& owner);
