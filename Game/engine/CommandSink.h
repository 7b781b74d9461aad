#pragma once
// The small interface through which an owner hands a button, list or panel an event or
// a command without knowing its class.
class CKQEvent;

class CommandSink {
 public:
  virtual int OnCommand(CKQEvent* /*event*/) { return 0; }
  virtual ~CommandSink() = default;
};
