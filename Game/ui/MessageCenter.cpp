#include "ui/MessageCenter.h"

MessageCenter TheMessageCenter;

MessageCenter::MessageCenter() {
  for (int32_t i = 0; i < kMessageTypeCount; ++i) settings[i].id = static_cast<uint32_t>(i);
}

MessageSetting* MessageCenter::GetSetting(int32_t type) {
  return type >= 0 && type < kMessageTypeCount ? &settings[type] : nullptr;
}

void MessageCenter::Notify(int32_t type, uint32_t country, const char* text, const char* provinceName,
                           uint32_t province) {
  const MessageSetting* setting = GetSetting(type);
  if (!setting || (!setting->display[kChoiceCurrent][0] && !setting->display[kChoiceCurrent][1])) return;
  recent.push_back({type, country, text ? text : "", provinceName ? provinceName : "", province});
  if (recent.size() > kRecentMessages) recent.pop_front();
}
