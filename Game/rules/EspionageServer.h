#pragma once
// The espionage server (2,10): on the authority each spy mission (types 443 to 456 but 453)
// becomes the executing event of the acting country, run at once on every machine, and all
// but 456 queue the target a notice (453) dated eight days on.
#include "core/Identity.h"

class CKQEvent;

class EspionageServer : public FixedIdObject {
 public:
  // Always 0; nothing happens off the authority.
  int HandleEvent(CKQEvent* event) override;
};
