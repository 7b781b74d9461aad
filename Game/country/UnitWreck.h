#pragma once
// The figure a unit that is taken off the map leaves behind for a while: not for a unit that
// asked to go (spent or disbanded), not while the map shows counters, and for a fleet only at
// sea (a fleet sunk in port leaves none).
class Unit;

void LeaveWreckOf(const Unit& unit);
