#pragma once
// The local player while a tutorial game runs: the player that also runs the script's
// steps, one at a time, every frame. A step shows a message, waits for the player, changes
// what the player may do, darkens the screen around a box or points arrows.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ui/LocalPlayer.h"
#include "ui/TutorialScript.h"

class ArrowMarker;
class Button;
class Dialog;
class Drawable;
class TutorialMessagePopup;

class TutorialPlayer : public LocalPlayer {
 public:
  static constexpr int kMaxRunsPerFrame = 100;
  static constexpr int32_t kEscapeKey = 14;
  static constexpr int32_t kEnterKey = 13;
  static constexpr const char* kBoxPicture = "tutorial\\overlay_dark.bmp";
  static constexpr const char* kEnterPicture = "tutorial\\enter.bmp";
  static constexpr const char* kPalette = "tutorial.bmp";

  explicit TutorialPlayer(Country& country);
  ~TutorialPlayer() override;

  // The steps of the script; an empty name reads the default script.
  void LoadScript(const char* fileName);
  // Drops the first n - 1 steps, so that step n runs next (a saved tutorial read back).
  void SkipToStep(uint32_t n) override;
  uint32_t GetTutorialStep() const override { return static_cast<uint32_t>(stepNumber); }

  TutorialPlayer* AsTutorial() override { return this; }
  const TutorialPlayer* AsTutorial() const override { return this; }

  // Every event the country receives goes through the filter first.
  int Receive(CKQEvent* event) override;
  // The frame's step machine, the Enter button, Esc and the hot spots: 0 passes the event on.
  int FilterEvent(CKQEvent* event) override;
  int DrawInterface(uint32_t phase) override;
  // One run of the step machine.
  void RunStep();
  bool IsInHotSpot(int32_t x, int32_t y) const;

  bool IsButtonSwitchedOff(int32_t buttonId) const {
    return std::find(disabledButtons.begin(), disabledButtons.end(), buttonId) != disabledButtons.end();
  }
  // The step being run; none between steps.
  const TutorialStep* GetCurrentStep() const { return currentStep.get(); }

  struct HotSpot {
    int32_t x1, y1, x2, y2;
  };

  std::deque<TutorialStep> steps;  // not yet taken, in script order
  std::vector<HotSpot> hotSpots;
  std::vector<int32_t> disabledButtons;
  int32_t lastPressedButton = 0;
  int32_t stepNumber = 0;
  // The province CheckForArmies examines: the step's own extra field.
  int32_t armyCheckProvince = 0;
  // The pop-up of the running message step; owned by the game screen's windows.
  Dialog* messageWindow = nullptr;
  // The running message step has raised its message.
  uint8_t messageStepStarted = 0;
  std::unique_ptr<TutorialStep> currentStep;
  uint8_t succeeded = 0;
  uint8_t cavalryEnabled = 0;
  std::vector<TutorialMessagePopup*> messages;  // owned by the game screen's windows
  std::vector<std::unique_ptr<ArrowMarker>> arrows;
  std::unique_ptr<Drawable> darkOverlay;
  std::unique_ptr<Drawable> boxPicture;
  uint8_t darkScreen = 0;
  // The box's text keys; empty for none. Looked up when drawn.
  std::string boxTitle;
  std::string boxText;
  uint8_t passiveAI = 0;
  std::unique_ptr<Button> enterButton;
  uint8_t enterShown = 0;
  // The running message step raised the pause it will lift; a pause the player held before
  // is left to him.
  uint8_t messagePauseTaken = 0;

 private:
  // Deletes the step being run.
  void CompleteStep();
  // Runs the current step's command once; it completes the step or leaves it current.
  void RunCommand(TutorialStep& step);
  void RunMessageStep(TutorialStep& step);
  void EndMessageStep();
  void CreateArrows(const TutorialStep& step);
  void TurnDarkScreenOn(int32_t boxY);
  void CutScreenBox(const TutorialStep& step);
  void DrawScreenBox();
  void EndTutorial();
  // The game screen still holds the window.
  static bool IsWindowOpen(const UIElement* window);
};

// The tutorial's player when one runs the local player's game; none otherwise.
TutorialPlayer* GetTutorialPlayer();
