#pragma once
// The computer opponent's seam below it: the wars told again once a game starts.
void InstallAISeams();
void RemoveAISeams();
