#pragma once
// The scenario's scripted events as the scenario file names them: the event files read, in
// order, and the ids of the events that have happened and of those asleep.
#include <string>
#include <vector>

#include "core/List.h"
#include "core/TypedId.h"

class EventDatabase {
 public:
  // Notes the path as read. PENDING(scripted events): reading the events of the file.
  void Read(const char* path) { files_.emplace_back(path ? path : ""); }
  const std::vector<std::string>& GetFiles() const { return files_; }
  List<TypedId>& GetHistory() { return history_; }
  List<TypedId>& GetSleeping() { return sleeping_; }

 private:
  std::vector<std::string> files_;
  List<TypedId> history_;
  List<TypedId> sleeping_;
};

// The running scenario's events; none outside a game.
extern EventDatabase* TheEventDatabase;
