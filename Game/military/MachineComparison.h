#pragma once
// While one lives, the records leave out what only the machine with authority keeps: a land
// unit's invasion flag, target and staging province for its computer opponent, and the flags
// at 0 that its tests of the events' triggers added. The other machines of a game never hold
// them, so the comparison of machines must not weigh them. A saved game writes them.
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
