#pragma once
// The tutorial's chapter screen (screen 1): one button per chapter with its description, a
// box that leaves only the battle chapters, and a button back to the main menu. A chapter
// starts its tutorial scenario with the chapter's country for the local player.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "shell/FrontEndScreen.h"

class Button;

class TutorialChapterScreen : public FrontEndScreen {
 public:
  static constexpr int32_t kScreenId = 1;
  static constexpr int32_t kButtonCount = 7;
  static constexpr int32_t kBackButton = 6;
  static constexpr size_t kScenarioPathSize = 256;
  static constexpr int32_t kCheckBoxX = 96, kCheckBoxY = 296;
  static constexpr int32_t kBackX = 424, kBackY = 704;

  explicit TutorialChapterScreen(const char* backgroundPath);
  ~TutorialChapterScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kScreenId; }
  int32_t GetNextScreen() override { return nextScreen; }
  const char* GetScenarioPath() override { return scenarioPath; }

  // Where button i is drawn, and the country its chapter plays (-1 for the back button).
  struct Chapter {
    const char* descriptionKey;
    int32_t x, y;
    int32_t country;
  };
  static const Chapter& ChapterOf(int32_t button);

  std::array<std::unique_ptr<Button>, kButtonCount> buttons;
  int32_t nextScreen = 0;
  char scenarioPath[kScenarioPathSize] = {};
  std::unique_ptr<Button> battleScenariosBox;

 private:
  void StartChapter(int32_t button);
};
