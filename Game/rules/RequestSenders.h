#pragma once
// Who may send what: one row for each event type another machine may send, by the kind of
// receiver it is addressed to, with the payload record it must hold, who may send it and whom
// it speaks for. A received event without a row is taken only from the host. The network
// session judges a message by this table before it relays or posts it, and event processing
// judges it again before any receiver sees it; no receiver keeps a list of its own. A new
// request, a player's or the computer opponent's, needs only its row here. Whether what the
// request asks may be done is its server's to judge, by the sender's own test (below).
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/TypedId.h"

class CKQEvent;

// The kind of receiver an event is addressed to, told by its receiver's id.
enum class RequestReceiver : uint8_t {
  Session,        // the broadcast, the front end (1, n) and the session receiver (8, n)
  Servers,        // a server of the game receiver (2, n)
  Country,        // a country (3, index)
  Province,       // a province (4, id): no other machine sends one anything
  ScriptedEvent,  // a scripted event (7, n)
  Object,         // a unit, a division or another object of the game, by its id
};

enum class RequestSenders : uint8_t {
  HostOnly,      // only the machine with authority: its answers, its clock, scripted effects
  HostOrLeader,  // that machine, or the player leading the country the event speaks for
  Player,        // any player for itself: the session checks the slot or object it claims
};

// A field of the payload record: a country index (u32) or an object's id (6 bytes).
struct RecordField {
  enum Kind : uint8_t { None, CountryIndex, Id };
  Kind kind = None;
  uint16_t offset = 0;
};

struct RequestRow {
  uint16_t type;
  RequestReceiver receiver;
  RequestSenders senders;
  uint16_t recordSize;  // a received block shorter than this names nobody: refused
  // Whom it speaks for: the country named, or the owner of the unit, division, convoy, order,
  // project, leader, province or battle (either side) named. None: the receiving country, or
  // the owner of the receiving object.
  RecordField speaksFor;
  RecordField orFor;  // a second party that may send it instead (either side of a pair)
  // Something the record names that must belong to the country it speaks for.
  RecordField owned;
  // For a record whose party depends on what it says (an answer is the addressed country's):
  // replace speaksFor and orFor.
  TypedId (*partyOf)(const CKQEvent& event) = nullptr;
  TypedId (*otherPartyOf)(const CKQEvent& event) = nullptr;
};

// Every row, in table order.
std::span<const RequestRow> RequestRows();
// The row of a type for a receiver kind; null when there is none.
const RequestRow* FindRequestRow(uint16_t type, RequestReceiver receiver);
// The kind of receiver of an id.
RequestReceiver ReceiverKindOf(const TypedId& receiver);
// The field as an id: a country index as (3, index). The null id for no field or a block too
// short to hold it.
TypedId ReadRecordField(const CKQEvent& event, RecordField field);

// May the sender of a received event send it? The machine's own events and the host's always
// may; another player's only by its row. With objectsKnown false (a message just taken from
// the network) a party named by an object not made yet is left to the processing.
bool IsSenderAllowed(const CKQEvent& event, bool objectsKnown = true);
// Event processing's judgement of a received event: a refusal is counted and logged at a
// bounded rate, never fatal.
bool AcceptReceivedEvent(const CKQEvent& event);

// A request another machine's player sent, which its server carries out only once the sender's
// own test (the one its screen enables the button by) passes again here: the sending machine's
// word that it passed counts for nothing. The machine's own requests were tested before they
// were sent.
bool IsFromAnotherMachine(const CKQEvent& event);
// Such a request refused by its server: one bounded line, counted against its sender. False,
// for the caller to return.
bool RefuseRequest(const CKQEvent& event, const char* why);

// May this machine ask on the country's behalf? Its own player's country, and on the
// authority every country no other machine's player leads.
bool MayAskFor(uint32_t countryIndex);
// A request for the country: a received one by its row, this machine's own by MayAskFor.
bool MayRequestFor(const CKQEvent& event, uint32_t countryIndex);
