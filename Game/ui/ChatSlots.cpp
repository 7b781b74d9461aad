/*
 * Keeps the one installed ChatSlots pointer, unowned and null until InstallChatSlots runs.
 */
#include "ui/ChatSlots.h"

namespace {
ChatSlots* g_slots = nullptr;
}  // namespace

void InstallChatSlots(ChatSlots* slots) { g_slots = slots; }
ChatSlots* GetChatSlots() { return g_slots; }
