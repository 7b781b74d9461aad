#include "net/NetSession.h"

NetSession* TheNetSession = nullptr;
