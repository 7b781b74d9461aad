#pragma once
// While a saved game is read, every unit and division record names its own id: the objects
// the readers make before they reach it draw none, so that the numbering goes on from the
// saved last id as it would have in the game that was saved. A record without an id draws
// one when it has been read.

class SavedRecordIds {
 public:
  explicit SavedRecordIds(bool saved);
  ~SavedRecordIds();
  SavedRecordIds(const SavedRecordIds&) = delete;
  SavedRecordIds& operator=(const SavedRecordIds&) = delete;

 private:
  bool before_;
};

bool SavedRecordIdsPending();
