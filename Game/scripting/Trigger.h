#pragma once
// The condition tree of a scripted event: a node is the list of its children, which it owns.
// Every node reads itself, evaluates itself for a country and appends a coloured line about
// itself to a text.
#include <cstdint>
#include <string>

#include "core/List.h"
#include "core/Token.h"

class Country;
class ScriptReader;

// Blocks of conditions (and included event files) nest at most this deep.
inline constexpr int32_t kMaxTriggerDepth = 64;
// Deeper descriptions are indented no further.
inline constexpr int32_t kMaxTriggerIndent = 63;

class Trigger : public List<Trigger*> {
 public:
  Trigger() = default;
  // Deletes every child, and they theirs.
  ~Trigger() override;

  virtual bool Evaluate(Country* country) = 0;
  // Appends this node's lines; negated under an odd number of nots.
  virtual void Describe(Country* country, std::string& text, bool negated, int32_t depth);
  // "(§G*§§) " when the condition, read through its nots, holds, else "(§R-§§) ".
  void AppendStatusMarker(Country* country, std::string& text, bool negated);
  // The operand of a value condition; the factory calls it once, right after creating it.
  virtual void SetValue(Token value);
  // A block of conditions after its opening brace, up to and including the closing brace:
  // each keyword makes its node (the factory). 0 at the brace, -1 when the input ends first.
  // An unknown keyword, or blocks nested deeper than kMaxTriggerDepth, stop the program
  // through the reader's parse-error report.
  virtual int32_t Read(ScriptReader& reader);

  // depth copies of four blanks, at most kMaxTriggerIndent.
  static void AppendIndent(std::string& text, int32_t depth);
};

// The node of `and`, and the root of every event's trigger: true when every child is.
class AndTrigger : public Trigger {
 public:
  bool Evaluate(Country* country) override;
  void Describe(Country* country, std::string& text, bool negated, int32_t depth) override;
};

// True at the first true child.
class OrTrigger : public Trigger {
 public:
  bool Evaluate(Country* country) override;
  void Describe(Country* country, std::string& text, bool negated, int32_t depth) override;
};

// True when no child is.
class NotTrigger : public Trigger {
 public:
  bool Evaluate(Country* country) override;
  void Describe(Country* country, std::string& text, bool negated, int32_t depth) override;
};

// The node a condition keyword makes, or null for a keyword that is none (the division
// words included: they make their node in the factory itself).
Trigger* CreateTrigger(uint32_t keyword);
// True when the factory's table feeds the keyword's node through SetValue.
bool IsValueTriggerKeyword(uint32_t keyword);
// The name of the keyword's description texts (TC_ and TCNOT_ before it); null for none.
const char* TriggerKeyName(uint32_t keyword);
