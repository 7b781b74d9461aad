#pragma once
// The diplomatic actions the diplomacy panel offers toward a country, and how each is sent.
// Actions are numbered 0 to 27 as the action costs and requests number them (DiplomaticAction).
#include <cstdint>
#include <string>
#include <vector>

class Country;
class DiplomaticActionPanel;

// The rows the panel lists toward the chosen country, in order, by the state of the two.
std::vector<uint32_t> ListDiplomaticActions(const Country& player, const Country& chosen);

// Sends the action toward the chosen country for the player, with what the open panel
// composed (none for the text panels). False when nothing was sent: a refused invitation or
// request to join shows its message instead, a war the rules refuse now is dropped, and a
// panel that composed nothing sends nothing.
bool SendDiplomaticAction(Country& player, uint32_t action, uint32_t chosen, DiplomaticActionPanel* panel);

// Why the player cannot take the action toward the chosen country now, or what it does and
// what it costs; empty for the actions without an explanation.
std::string ExplainDiplomaticAction(const Country& player, const Country& chosen, uint32_t action);
