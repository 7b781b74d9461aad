#include "shell/FrontEndManager.h"

FrontEndManager* TheFrontEndManager = nullptr;

int FrontEndManager::Update(CKQEvent* /*event*/) { return 0; }
