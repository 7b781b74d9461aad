#pragma once
// While one lives, a land unit's record leaves out what only the machine with authority keeps
// for its computer opponent (the invasion flag, target and staging province): the other
// machines of a game never hold it, so the comparison of machines must not weigh it. A saved
// game writes it.
class MachineComparison {
 public:
  MachineComparison() { ++depth_; }
  ~MachineComparison() { --depth_; }
  MachineComparison(const MachineComparison&) = delete;
  MachineComparison& operator=(const MachineComparison&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
