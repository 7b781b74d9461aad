#pragma once
// The local player: the controller of the country the player leads on this machine
// (CountryController.h). It keeps the interface (panels, selection, windows, chat) beside the
// country and reads and changes the model only through the country it leads.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryController.h"
#include "engine/DrawableList.h"
#include "engine/UIElement.h"
#include "events/SessionState.h"
#include "ui/InterfaceButton.h"
#include "ui/SaveNotice.h"
#include "world/MapPlayer.h"

class ChatLog;
class ChatWindow;
class Construction;
class DeclareWarConfirm;
class ContextMenu;
class Treaty;
class Dialog;
class WidgetList;
struct GamePoint;
class Drawable;
class LedgerWindow;
class MoveOrderDialog;
class PauseWindow;
class SidebarPanel;
class TutorialPlayer;
class UnitList;

// Takes the commands the sidebar panels pass on, by command id.
class PanelCommandHandler {
 public:
  virtual int OnCommand(int32_t commandId) = 0;
  virtual ~PanelCommandHandler() = default;
};

// Its pause (SetPause, IsPaused, pauseWindowShown) is the one the game clock reads; its
// scroll and tutorial fields are the ones the map reads. Its unit groups, deploy item and
// division are the map player's.
class LocalPlayer : public CountryController,
                    public LocalPlayerFacts,
                    public MapPlayer,
                    public InterfaceButtonListener {
 public:
  static constexpr int32_t kPanelCount = 23;

  // Builds the interface of the player of the country: the buttons of "config\buttons.txt",
  // the dot layer, the pictures and the 23 sidebar panels; from here on it is TheLocalPlayer.
  explicit LocalPlayer(Country& country);
  ~LocalPlayer() override;

  // The production, technology and statistics screens cover the map.
  bool IsMapPanelActive() const override;
  // Never a land unit aboard transport planes; under full control any other; else a unit
  // that may join the selection or one of its own.
  bool CanCommandUnit(const Unit* unit) const override;
  // The country led; never null.
  Country* GetCountry() override { return &CountryController::GetCountry(); }
  Country* GetCountry() const { return &CountryController::GetCountry(); }
  // The tutorial's player when this is one; null for the plain player.
  virtual TutorialPlayer* AsTutorial() { return nullptr; }
  virtual const TutorialPlayer* AsTutorial() const { return nullptr; }
  // The fog of war, from scratch (LocalPlayerVisibility.cpp).
  void UpdateVisibility() override;
  // Every event of the player's country: the buttons follow the screen and the rules, input
  // goes to the pop-ups, the confirmation, the panel and the map in turn; the country's own
  // dispatch runs in between (LocalPlayerEvents.cpp).
  int Receive(CKQEvent* event) override;

  // The sidebar panels and the interface buttons
  // Shows sidebar panel 0..22; any other index is logged and ignored.
  void ShowPanel(int32_t index);
  void RefreshPanel() { ShowPanel(currentPanel); }
  // Every button and its label parked off screen.
  void HideAllButtons();
  // Places the buttons for the current panel.
  void LayoutButtons();
  // The two header texts above the sidebar panel, each cut to 255 bytes; null empties one.
  void SetPanelHeader(const char* first, const char* second);
  // The command of interface button 0..64; the others do nothing (LocalPlayerButtons.cpp).
  void OnInterfaceButton(int32_t buttonId) override;
  // The country's flag into flagPicture: 25 frames, animated.
  void RefreshFlag();
  // The frame's interface update: the message log loses its oldest entry while it holds
  // more than its hundred.
  void UpdateInterface();
  // The end of the game, on the machine with authority, once per game and never in the
  // tutorial: forced, the outcome and the deciding event go to the session receiver of every
  // machine; unforced, the scenario's end date and the sides' points decide (CheckEndDate).
  void DeclareWinner(bool forced, int32_t outcome, const TypedId& eventId);
  // The statistics panel's ledger window.
  LedgerWindow* GetLedgerWindow() const;
  void OnRulesChanged() {}

  InterfaceButtonSet* buttons = nullptr;
  std::unique_ptr<PauseWindow> pauseWindow;
  // Registered with the game screen: the input no window took.
  std::unique_ptr<UIElement> screenListener;
  std::array<std::unique_ptr<SidebarPanel>, kPanelCount> panels;
  int32_t currentPanel = 0;
  int32_t previousPanel = 0;
  char panelHeader1[256] = {};
  char panelHeader2[256] = {};
  std::unique_ptr<UnitList> selectedUnits;
  std::unique_ptr<UnitList> menuUnitList;
  Country* relationsCountry = nullptr;  // not owned
  // Months until the next autosave; -1 never.
  int32_t autosaveMonths = -1;
  uint8_t endPosted = 0;
  uint8_t leavingRefusedGame = 0;
  uint8_t swallowNextMouseUp = 0;
  uint8_t leftButtonState = 0;
  int32_t lastGroupRecalled = -1;
  uint8_t mapInputLock = 0;

  // Pictures the interface and the panels draw
  std::unique_ptr<Drawable> statusBar;
  std::unique_ptr<Drawable> statusBarSelect;
  std::array<std::unique_ptr<Drawable>, 3> selectMarkers;
  std::unique_ptr<Drawable> selectCounter;
  std::unique_ptr<Drawable> tooltipPicture;
  std::unique_ptr<Drawable> hoverPicture;
  std::unique_ptr<Drawable> loadedInfIcon;
  std::unique_ptr<Drawable> loadedAirIcon;
  std::unique_ptr<Drawable> blackStripe;
  std::unique_ptr<Drawable> minimapOverlay;
  std::unique_ptr<Drawable> flagPicture;
  std::unique_ptr<Drawable> icIcon;
  std::unique_ptr<Drawable> oilIcon;
  std::unique_ptr<Drawable> suppliesIcon;
  std::unique_ptr<Drawable> materialsIcon;
  std::unique_ptr<Drawable> nukeIcon;
  std::array<std::unique_ptr<Drawable>, 10> resourceIcons;
  std::unique_ptr<Drawable> resourceBar;
  std::unique_ptr<Drawable> resourceBarSprite;
  std::unique_ptr<Drawable> spyLevelsOn;
  std::unique_ptr<Drawable> spyLevelsOff;
  std::unique_ptr<Drawable> targetMarker;

  PanelCommandHandler* commandHandler = nullptr;  // not owned

  // ---- Map picking, selection and left clicks on the map (LocalPlayerPicking.cpp)
  enum PickResult : int32_t {
    kPickNothing = 0,
    kPickUnit = 1,               // a unit the player may select
    kPickForeignUnit = 2,        // a unit that may not join the selection, in a seen province
    kPickBattleFlag = 3,         // the flag of a unit the player may command
    kPickForeignBattleFlag = 4,  // the flag of another unit, in a seen province
    kPickOwnProvince = 6,
    kPickFreeProvince = 7,
    kPickOtherProvince = 8,
    kPickPort = 9,
    kPickAirBase = 10,
    kPickSeaZone = 11,
    kPickConstruction = 12,
    kPickCargo = 13,  // the cargo mark of a fleet beside a selected unit: hoverUnit is aboard
  };
  // What lies under a screen point; writes hoverUnit, hoverProvince and the hover site.
  int32_t PickAtPoint(int32_t x, int32_t y);
  // The province part of the pick alone (results 0 and 6 to 12).
  int32_t PickProvinceAt(int32_t x, int32_t y);
  // The pick at the mouse, then the normal cursor.
  void UpdateHover();
  // A box is being dragged: once started, or while the left button is held 17 pixels
  // (|dx| + |dy|) or more from where it went down.
  bool IsDragSelecting() const override;
  // The point lies on the sidebar, the top bar, the log band or a screen that covers the map.
  bool IsOverInterface(int32_t x, int32_t y) const;
  // Panel 0, 5 or 6 by the size of the selection.
  void ShowSelectionPanel();
  // Owned copies; a null text stores none.
  void SetTooltipOverride(const char* first, const char* second);
  // The map mode saved around a window that changes it, and put back; an empty stack
  // changes nothing.
  void PushMapMode();
  void PopMapMode();
  // Ends last in the selection, the order dialog closed and the markers restarted.
  virtual void SelectUnit(Unit* unit);
  // The unit leaves the selection (the panel follows what is left) and the menus' lists.
  virtual void OnUnitRemoved(Unit* unit);
  void OnUnitReleased(Unit* unit) override { OnUnitRemoved(unit); }
  // A unit being destroyed is forgotten: hover, selection and menu lists never dangle.
  void ForgetUnit(const Unit* unit) override;
  void OnInterfaceRefresh() override { refreshRequested = 1; }
  // The hover site while it exists; it is held by its id, so a removed one is never kept.
  Construction* GetHoverConstruction() const;
  // The release of the left button on the map: a box, a unit or a province (3 when taken).
  int HandleLeftClick(int32_t x, int32_t y);
  // The map's mouse input that no window, panel or the map's own objects took: the press,
  // the moves and the release of the left button.
  int HandleMapInput(CKQEvent* event);

  Unit* hoverUnit = nullptr;  // the last unit a pick hit; read only after a unit result
  int32_t hoverProvince = 0;
  TypedId hoverConstructionId;
  int32_t lastShownProvince = 0;  // written by the province and sea province panels
  TypedId currentConvoy;          // the convoy a new convoy window shows
  TypedId convoyToOpen;           // an ordered convoy whose window opens once it exists
  uint8_t dragStarted = 0;
  int32_t mouseDownX = 0;
  int32_t mouseDownY = 0;
  uint8_t refreshRequested = 0;
  std::optional<std::string> tooltipOverride1;
  std::optional<std::string> tooltipOverride2;
  struct SavedMapMode {
    int32_t mode;
    uint32_t flags;
    int32_t country;
  };
  std::vector<SavedMapMode> mapModeStack;  // the newest last

  // ---- The player's commands, each in its own file
  // The right-click command menu at the pointer (LocalPlayerButtons.cpp).
  void OpenCommandMenu(int32_t x, int32_t y);
  // The map's keyboard commands: 3 when the key was one, 0 otherwise (LocalPlayerKeys.cpp).
  int32_t HandleKey(CKQEvent* event);
  // The answer of a question box: always 3 (LocalPlayerKeys.cpp).
  int32_t HandleQuestionAnswer(CKQEvent* event);
  // The end of the game the player asked for (LocalPlayerEvents.cpp).
  void EndGameAsked();
  // A client's player leaves the network game, once, as his yes to the quit question would;
  // false when this machine is none to leave (LocalPlayerEvents.cpp).
  bool LeaveNetworkGame();

  // ---- The chat of a network game (LocalPlayerChat.cpp)
  // The chat key: opens the chat input line, or gives its field the focus again; 3 in an
  // active network session, else 0.
  int32_t OpenChatInput();
  std::unique_ptr<ChatWindow> chatWindow;
  std::unique_ptr<ChatLog> chatLog;  // made with the player in an active network session

  // ---- Event handling, autosave, the end of the game and confirmations
  // (LocalPlayerEvents.cpp, LocalPlayerConfirm.cpp)
  // The screen listener's operation: one left release swallowed when asked, else HandleEvent.
  int OnScreenEvent(CKQEvent* event);
  // The end asked for by the player ends the game here; else, on the machine with authority,
  // once and never in a tutorial, the end date names the side with the most points.
  void CheckEndDate();
  // The front-end screen (8 victory, 9 defeat) and the text key for the stored end kind.
  struct GameEndChoice {
    int32_t screen;
    const char* textKey;
  };
  GameEndChoice ChooseGameEnd(uint32_t endKind) const;
  // The monthly autosave and the frame's clamp of its counter to the option.
  void RunMonthlyAutosave();
  void ClampAutosaveMonths();
  // Asks the player to confirm an order: 0 disbands the division shown, 1 loads the first
  // selected unit onto transport planes. An open confirmation is replaced.
  void OpenConfirmation(int32_t kind);
  // The confirmed order (called by the dialog's yes).
  void ExecuteConfirmation(int32_t kind);
  // The diplomatic pop-ups waiting for an answer; each adds itself when made and removes
  // itself when destroyed.
  void AddPopup(UIElement* popup);
  void RemovePopup(UIElement* popup);
  // The input offered to the pop-ups, newest first; one that closes (1) is deleted. A pop-up
  // that goes during the walk is only marked.
  int OfferToPopups(CKQEvent* event);
  DrawableList popupWindows;
  // The waiting pop-ups' icons, in the list's order, in a column at the right edge; each icon
  // moves the running y down before it draws.
  void DrawPopupIcons();
  int32_t popupColumnX = 0, popupColumnY = 0;
  // The roll-over text of the first waiting icon at the point; none elsewhere.
  const char* GetPopupIconTooltip(int32_t px, int32_t py);
  std::unique_ptr<DeclareWarConfirm> confirmDialog;
  // The open move or attack order dialog, owned by the game screen's window list; it clears
  // this when it closes.
  MoveOrderDialog* orderDialog = nullptr;
  // The battle the combat panels show when no unit is selected (kNullId for none).
  void SetCurrentCombat(const TypedId& combat) { currentCombat = combat; }
  TypedId currentCombat = kNullId;
  uint8_t saveNotice = 0;
  SaveNotice saveNotices;
  // ---- The right-click menus and their commands (LocalPlayerMenu.cpp, LocalPlayerButtons.cpp)
  // The open menu sees the event first: 0 without one; on its close request it goes, the
  // menu's units and province fall back to the selection's, and 3 is the answer.
  int32_t RouteContextMenuEvent(CKQEvent* event);
  // A menu built elsewhere (the production screen's) replaces the open one and opens.
  void OpenContextMenu(ContextMenu* menu, int32_t province, const TypedId& target);
  // Deletes the open menu, if any.
  void CloseContextMenu();
  // The production screen's menu of a trade agreement: cancel it, merge it with the other
  // agreements with its partner, or merge all.
  void OpenTradeAgreementMenu(const Treaty& agreement);
  // Carries out a chosen entry's command 0..28 with its parameter.
  void ExecuteMenuCommand(uint32_t command, uint32_t parameter);
  void SetMenuTargetUnit(const Unit* unit);
  Unit* GetMenuTargetUnit() const;
  // A map-mode button: the mode for this country, the buttons laid out again.
  void ApplyMapModeCommand(int32_t mode);

  // The unit menu for the pick just made: its units are this country's of the province.
  ContextMenu* BuildUnitMenu();
  void RunMenuCommand(uint32_t command, uint32_t parameter);

  ContextMenu* contextMenu = nullptr;  // owned
  int32_t commandProvince = 0;
  int32_t menuProvince = 0;
  TypedId menuTarget;
  TypedId menuTargetUnitId;
  UnitList* menuUnits = nullptr;  // not owned: the selection, or menuUnitList while a unit menu is built
  uint8_t pathsShown = 0;
  // ---- Tooltips, interface drawing, the positions editor (LocalPlayerTooltips.cpp,
  // LocalPlayerDrawing.cpp, PositionsEditor.cpp)
  static constexpr size_t kTooltipSize = 28672;
  // Both texts for the current mouse position.
  void UpdateTooltip();
  // Stores the country whose shield the unit tooltip shows (0: none) and loads its picture.
  void SetTooltipShield(int32_t country);
  // The resource icon's detail text for this country; empty for an index without one.
  std::string FormatResourceTooltip(int32_t index) const;
  // Appends the description of the local player's units of the list.
  static void BuildUnitListTooltip(const List<Unit*>& units, std::string& out);
  void BuildProvinceTooltip(Province& province, bool sea, std::string& upper, std::string& lower);
  // How the status bar and the tooltips write a game date; the shell installs both.
  using DateText = void (*)(char* buffer, size_t size, const GameDate& date);
  // The short form names the month briefly; without one it is the date-and-time form.
  static void InstallDateTexts(DateText date, DateText dateTime, DateText shortDateTime = nullptr);
  static std::string FormatDateTime(const GameDate& date);
  static std::string FormatDateTimeShort(const GameDate& date);
  static std::string FormatDate(const GameDate& date);
  // The six interface layers by draw phase 0..5; other phases draw as 0.
  virtual int DrawInterface(uint32_t phase);
  void CreateInterfaceLayers();
  void DestroyInterfaceLayers();
  void DrawCarriedUnitsAndBox();
  void DrawStatusBar();
  void DrawSelectionMarkers();
  void DrawTooltipBox();
  // Where the tooltip box stands this frame; none when not shown. The layout also fills
  // tooltipList with the lines the box shows.
  struct TooltipBox {
    bool shown = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
  };
  void LayoutTooltipBox(TooltipBox& box);
  // The framed background for a box of that size, each side rounded to 8k + 1; kept while the
  // size stays.
  void PrepareTooltipFrame(int32_t width, int32_t height);
  WidgetList* tooltipList = nullptr;     // owned
  Dialog* tooltipBackground = nullptr;   // owned
  int32_t tooltipFrameWidth = 0, tooltipFrameHeight = 0;  // the 8k + 1 size it was made for
  std::string tooltipListTexts;          // what tooltipList was filled from
  // The six draw-list entries of the interface layers; kept by the player.
  std::vector<std::unique_ptr<UIElement>> interfaceLayers;
  char tooltipText[kTooltipSize] = {};
  char delayedTooltipText[kTooltipSize] = {};
  int32_t tooltipPictureCountry = 0;
  // The positions editor: started by a command-line switch in a single-player game.
  int32_t HandlePositionsEditorEvent(CKQEvent* event);
  void StartPositionsEditor();
  // Writes the province positions table; false when the file cannot be written.
  static bool WritePositionsFile(const char* path);
  int32_t editorMode = 0;
  UIElement* infoWindow = nullptr;  // owned by the game screen's window list while open
  uint8_t positionsEditorOn = 0;
  void PlacePort(Province& clicked, const GamePoint& point);
  int32_t pendingPortProvince = 0;
  std::vector<std::unique_ptr<UIElement>> anchors;  // in the draw list while they live
  // Set by the command line's POSITIONS switch; honoured only outside a network session.
  static inline uint8_t positionsEditorRequested = 0;
  // ---- Move orders by right click, answers to offers, leader notices
  // (LocalPlayerMoveOrder.cpp, LocalPlayerOffers.cpp)
  // A right release on the map as an order for the selection: 0 when it is none (the caller
  // goes on), 3 when it was taken, given or refused.
  int32_t HandleMoveOrder(CKQEvent* event);
  // Refuses the order with the key's text in a message box; the key is kept.
  void RefuseOrder(const char* textKey, const char* text = nullptr);
  // PickAtPoint with hoverProvince the province under the point also when a unit is hit.
  int32_t PickAt(int32_t x, int32_t y);
  const char* lastOrderRefusal = nullptr;  // the text key of the last refused order
  // The order markers still playing leave the draw list and are deleted.
  static void DeleteOrderMarkers();
  // Other countries' proposals, put to the player while he is in control; leader notices.
  int AnswerDiplomaticMessage(CKQEvent* event, int result) override;
  void AnswerMilitaryAccess(CKQEvent* event) override;
  void AnswerAnnexation(CKQEvent* event) override;
  int AnswerPeace(CKQEvent* event, int result) override;
  void AnswerAllianceInvitation(CKQEvent* event) override;
  void AnswerJoinRequest(CKQEvent* event) override;
  void OnLeaderKilled(CKQEvent* event) override;
  void OnLeaderActivated(CKQEvent* event) override;

  // ---- The tutorial's input hook: the game screen offers it each input event after its
  // windows; the plain player takes nothing.
  virtual int FilterEvent(CKQEvent* /*event*/) { return 0; }

  // ---- The kept picture of an idle frame: the delayed tooltip shows (its text waited long enough).
  bool IsDelayedTooltipDue() const;
  // What the frame tick's hover pick was made from and what it left; the same again while the
  // clock stands (nothing handled, the view and pointer unchanged, nobody else picked since)
  // needs no new pick.
  struct HoverPick {
    int32_t x = 0, y = 0;
    uint32_t changes = 0, mapChanges = 0, drawFlags = 0;
    int32_t originX = 0, originY = 0, zoom = 0;
    Unit* unit = nullptr;
    int32_t province = 0;
    TypedId construction;
    bool operator==(const HoverPick&) const = default;
  };
  std::optional<HoverPick> lastHoverPick;
  int32_t lastHoverPickResult = 0;
  // PickAtPoint at the pointer for the frame tick's hover and tooltip, not made again while
  // the clock stands and nothing it reads changed since the last.
  int32_t PickUnderPointer(int32_t x, int32_t y);

 private:
  void LoadPictures();
  void CreatePanels();
  void WireButtons();
};

// The local player; none outside a game. It changes only while the game clock's running flag
// is clear, so the timer thread never sees it change under it.
extern LocalPlayer* TheLocalPlayer;
// The country the local player leads; none outside a game.
inline Country* LocalPlayerCountry() { return TheLocalPlayer ? TheLocalPlayer->GetCountry() : nullptr; }
// The country a player leads; none without a player.
inline Country* CountryOf(const LocalPlayer* player) { return player ? player->GetCountry() : nullptr; }

// "ALR_WAR" with both names when the two are at war, else empty; a null country is the
// local player's. The text is kept in a shared buffer of 256 bytes.
const char* FormatWarNotice(const Country* country, const Country* other);
// A shared buffer, emptied.
const char* EmptyText();

// What the local player asks of the game session; the shell installs it for the program's
// life. Without it no save is asked for, no end is requested and the game-over value stays.
struct PlayerSessionLink {
  // A save under the data path at the end of the frame; false when the session refuses it.
  bool (*requestSave)(const char* name) = nullptr;
  // The game-over value: non-zero ends the game at the end of the frame.
  void (*setGameOver)(uint32_t value) = nullptr;
  // The player confirmed ending the game.
  bool (*isEndRequested)() = nullptr;
  // Marks the game as ended by the player (the session's quit flag).
  void (*requestEnd)() = nullptr;
  // A save is asked for and not yet written.
  bool (*isSavePending)() = nullptr;
  // How many asked-for saves the session has written so far.
  uint32_t (*savesWritten)() = nullptr;
};
void InstallPlayerSessionLink(const PlayerSessionLink* link);
// The link installed; null without one.
const PlayerSessionLink* GetPlayerSessionLink();
