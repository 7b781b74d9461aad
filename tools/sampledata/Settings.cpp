#include "Settings.h"

namespace sample {

void WriteSettings(DataFolder& out) {
  // Language 0, music on, lobby server; CR LF puts the three values on lines 1 to 3.
  out.WriteText("settings.cfg", "0\r\n1\r\nlocalhost\r\n");
  // The start-up empties these two files; their folders must exist.
  out.WriteText("scenarios\\save games\\temp.txt", "");
  out.WriteText("gfx\\skins\\qel\\temp.txt", "");
}

}  // namespace sample
