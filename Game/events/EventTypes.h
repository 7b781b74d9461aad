#pragma once
// Numbers of the event types that the event system itself routes or raises. The catalogue's
// names carry leading underscores, which C++ reserves, so the constants drop them.
#include <cstdint>

inline constexpr uint16_t CKQEVT_BOOTUP_READY = 11;
inline constexpr uint16_t CKQEVT_TIMER_HOUR = 23;
inline constexpr uint16_t CKQEVT_TIMER_DAY = 24;
inline constexpr uint16_t CKQEVT_TIMER_MONTH = 25;
inline constexpr uint16_t CKQEVT_TIMER_YEAR = 26;
inline constexpr uint16_t CKQEVT_TIMER_TICK_LOOP = 27;
inline constexpr uint16_t CKQEVT_TICK_ANIMATIONS = 28;
inline constexpr uint16_t CKQEVT_GAME_STARTED = 77;
inline constexpr uint16_t CKQEVT_GAME_END = 78;
inline constexpr uint16_t CKQEVT_GAME_WINNER = 79;
inline constexpr uint16_t CKQEVT_EYR_ADD_ANOTHER_YEAR = 156;
inline constexpr uint16_t CKQEVT_EXECUTE_EVENT = 160;
inline constexpr uint16_t CKQEVT_KILL = 173;
inline constexpr uint16_t CKQEVT_START_GAME_TIMER = 294;
inline constexpr uint16_t CKQEVT_PLAYER_START = 295;
inline constexpr uint16_t CKQEVT_TIMER_DATE = 301;
inline constexpr uint16_t CKQEVT_PING = 302;
