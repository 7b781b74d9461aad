#pragma once
// The computer opponent's seams below it: the wars told again once a game starts, and the
// country classes of controller kinds 0, 4 and 5.
void InstallAISeams();
void RemoveAISeams();
