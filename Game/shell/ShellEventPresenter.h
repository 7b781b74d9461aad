#pragma once
// The interface's side of scripted events: the pop-up for the local player, the dated log
// line of his choice and the form of address in their texts.
void InstallShellEventPresenter();
void RemoveShellEventPresenter();
