#pragma once
// A country's record (the saved game's "country" block) written child by child, tag first:
// into a block (Country::ToScriptNode) or straight to the file as the saved game writes it.
class Country;
class ScriptChildSink;

void WriteCountryRecord(const Country& country, ScriptChildSink& record);
