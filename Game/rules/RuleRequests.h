#pragma once
// The game receiver's own request handler (2,1): convoys, disbanding and merging units, the
// cancelling of a construction; and the economy server's (2,6): policy, investment and
// maintenance, production orders, research and convoy priority. Each acts on the machine
// with authority only: it checks the request and answers it with the executing event, run
// at once on every machine; a request it cannot answer is dropped without a word.
#include "core/Identity.h"

class CKQEvent;

// 0, and 3 for a merge that names a unit marked deleted.
int HandleConvoyAndUnitRequest(CKQEvent* event);
// 0 for every event; the request stays the caller's.
int HandleEconomyRequest(CKQEvent* event);

// A server slot of the game receiver that hands its events to one handler.
class RequestServer : public FixedIdObject {
 public:
  using Handler = int (*)(CKQEvent* event);
  explicit RequestServer(Handler h) : handler(h) {}
  int HandleEvent(CKQEvent* event) override { return handler(event); }

 private:
  Handler handler;
};
