#include "ui/MessageCenter.h"

MessageCenter TheMessageCenter;

MessageCenter::MessageCenter() {
  for (int32_t i = 0; i < kMessageTypeCount; ++i) settings[i].id = static_cast<uint32_t>(i);
}

MessageSetting* MessageCenter::GetSetting(int32_t type) {
  return type >= 0 && type < kMessageTypeCount ? &settings[type] : nullptr;
}
