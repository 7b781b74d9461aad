#pragma once
// The world map object: the view onto the map picture, the zoom, the scroll limits, the
// selected province, the change counter and the conversions between screen, view and map
// coordinates. Offered the broadcast events once the game has started; it passes them on
// to every province record.
#include <cstdint>
#include <optional>

#include "world/MapFiles.h"
#include "world/MapView.h"

class CImage;
class CKQEvent;
class Drawable;
class Minimap;
class ScriptReader;
class ScriptBlockNode;

// The map picture: x wraps round (column 29951 is followed by column 0), y does not.
inline constexpr int32_t kMapWidth = 29952;
inline constexpr int32_t kMapHeight = 11520;
inline constexpr int32_t kHalfMapWidth = 14976;
inline constexpr int32_t kMaxZoom = 3;
// Records the map's loops visit: 0 (no province) and the provinces 1..2607.
inline constexpr uint32_t kMapProvinceCount = 2608;

struct MapRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class Map {
 public:
  Map();
  virtual ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // Offers the event to the province records 0..2607, then acts on the clock, refresh and
  // tick-loop events. 3 when a province handled it, else 0; the broadcast ignores it.
  virtual int HandleEvent(CKQEvent* event);

  // Coordinates. Each conversion re-centres first, which refreshes the origin.
  MapPoint ScreenToMap(int32_t sx, int32_t sy);
  bool MapToScreen(int32_t x, int32_t y, MapPoint* out);
  MapPoint MapToScreenClamped(int32_t x, int32_t y);
  bool MapToView(int32_t x, int32_t y, MapPoint* out);
  MapPoint GetOrigin() const { return GetMapViewOrigin(); }
  MapPoint GetCentre() const { return centre; }

  // Centres the view on a map point within the scroll limits; always true.
  bool ScrollTo(int32_t x, int32_t y);
  bool ScrollBy(int32_t dx, int32_t dy);
  // Each value rounded down to a multiple of 16; the dirty rectangle becomes the same.
  void SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  const MapRect& GetViewRect() const { return viewRect; }
  const MapRect& GetDirtyRect() const { return dirtyRect; }
  void SetZoom(int32_t z) { zoom = z; }
  int32_t GetZoom() const { return zoom; }
  bool ZoomIn();
  bool ZoomOut();
  // The view fills the screen right of the 224-pixel sidebar, in whole tiles.
  void CreateViewBuffer();
  void ResetView();
  int32_t GetViewTileColumns() const { return tileColumns; }
  int32_t GetViewTileRows() const { return tileRows; }

  // Loads the map files once at start-up: the province records with their bounding boxes,
  // the province graph, the cell grid, the tile levels, the colour scales and, when
  // map\tiles.bmp is there, the terrain textures. A bad file is reported and left out; true.
  bool Load();
  // Frees the terrain textures, the tile levels and the province records.
  void Shutdown();
  const ColorScale* GetColorScales() const { return colorScales; }
  // The overview map, made by Load; none before. Its screen point of a map point and back.
  Minimap* GetMinimap() const { return minimap; }
  // The minimap's day marker, moving with the hour and the season; none before a game starts.
  Drawable* GetDayMarker() const { return dayMarker; }
  MapPoint MapToMinimap(int32_t x, int32_t y) const;
  MapPoint MinimapToMap(int32_t sx, int32_t sy) const;
  const TerrainTextures& GetTerrainTextures() const { return terrainTextures; }

  // Provinces.
  // Reads map\adjacent.tbl into the neighbour lists of provinces 1..2607; province 0 gets
  // none. A bad table is reported and leaves every list empty; false then.
  bool ReadAdjacency(const char* path);
  // Reloads every province record from db\province.csv with its geography, then the
  // province graph with its definitions and the naval distances; run at each game start.
  bool ReloadProvinces();
  // Puts every province's markers on the map: a game with a local player does at its start.
  static void EnableProvinceSprites();
  // Province ids by the y of their army point, for drawing.
  const uint32_t* GetDrawingOrder() const { return drawingOrder; }
  uint32_t GetProvinceAt(int32_t x, int32_t y);
  bool SelectProvince(int32_t id);
  void SelectProvinceAtScreen(int32_t sx, int32_t sy);
  void ClearSelection();
  uint32_t GetSelectedProvince() const { return selectedProvince; }
  bool IsProvinceOnScreen(int32_t id);

  // Redraw bookkeeping: returns the new change counter.
  uint32_t Invalidate();
  uint32_t GetChangeCounter() const { return changeCounter; }
  bool NeedsRedraw() const { return redraw != 0; }
  void FrameDrawn() { redraw = 0; }

  // The scenario's part of the map: the definition rectangle and the hidden provinces.
  void ResetDefinition();
  const MapRect& GetDefinition() const { return definition; }
  void SetDefinition(const MapRect& rect) { definition = rect; }
  bool HasDefinition() const { return definition.left != -1; }
  // Reads the body of a "map" block: 0 at its closing brace, -2 on failure.
  int32_t LoadDefinition(ScriptReader& reader);
  // The body of a "map" block; the caller holds it.
  ScriptBlockNode* SaveDefinition() const;

  // The current map mode, applied again after a selection and on the clock events.
  void ApplyMapMode(int32_t mode, int32_t country);
  int32_t GetMapMode() const { return mapMode; }
  uint32_t GetDrawFlags() const { return drawFlags; }
  // The picture the static sprites draw into; none until the map draws its view.
  CImage* GetViewBuffer() const { return viewBuffer; }
  void SetDrawFlags(uint32_t flags) { drawFlags = flags; }
  int32_t GetMapModeCountry() const { return mapModeCountry; }

  // Colouring (MapModes.cpp). The ramp: 128 rows of 64 columns, column = province colour.
  void BuildColorRamps();
  // Key 82: clears the view buffer, reads the colour scales again and rebuilds the ramps.
  void ReloadColours();
  const uint16_t* GetColorRamp() const { return colorRamp; }
  uint16_t GetBackgroundColour() const { return colorRamp[4 * kRampColumns]; }
  uint16_t GetConvoyCount(uint32_t id) const { return id < kMapProvinceCount ? convoyCounts[id] : 0; }

  // Drawing (MapDraw.cpp). One pass of the map view's drawing; 0.
  int32_t DrawPass(uint32_t pass);
  void RenderTiles(int32_t originX, int32_t originY);
  void ScrollView(int32_t dx, int32_t dy);
  void DrawOverlay();
  MapPoint GetRingOffset() const { return ring; }
  // Counts the tiles rendered since start-up (tests and the benchmark read it).
  uint64_t GetTilesRendered() const { return tilesRendered; }
  bool IsTileDirty(int32_t column, int32_t row) const {
    return tileDirty && column >= 0 && row >= 0 && column < tileColumns && row < tileRows &&
           tileDirty[row * tileColumns + column] != 0;
  }
  static constexpr int32_t kRampRows = 128;
  static constexpr int32_t kRampColumns = 64;

  // Set by the arrow keys, used up by the next tick loop's scrolling.
  int32_t scrollVelocityX = 0;
  int32_t scrollVelocityY = 0;

 private:
  void EdgeScroll();

  MapRect definition{-1, -1, -1, -1};
  Minimap* minimap = nullptr;  // owned
  uint8_t* tileDirty = nullptr;
  uint32_t changeCounter = 0;
  MapRect scrollBox{0, 0, kMapWidth - 1, kMapHeight - 1};
  MapRect viewRect;
  int32_t mapMode = 0;
  uint32_t drawFlags = 0;
  int32_t mapModeCountry = 0;
  MapRect dirtyRect;
  int32_t zoom = 0;
  MapPoint centre;
  uint32_t selectedProvince = 0;
  uint8_t redraw = 0;
  int32_t tileColumns = 0;
  int32_t tileRows = 0;
  uint32_t drawingOrder[kMapProvinceCount] = {};
  ColorScale colorScales[kColorScaleCount];
  TerrainTextures terrainTextures;
  CImage* viewBuffer = nullptr;  // the owned one below, or one a test lends
  Drawable* dayMarker = nullptr;  // owned; made when a game starts
  CImage* ownedViewBuffer = nullptr;
  uint16_t colorRamp[kRampRows * kRampColumns] = {};
  uint16_t convoyCounts[kMapProvinceCount] = {};
  MapPoint ring;
  MapPoint lastDrawnOrigin;
  uint32_t lastDrawnSelection = 0;
  MapPoint lastMinimapCentre;
  uint64_t tilesRendered = 0;
  void RenderTile(int32_t column, int32_t row, int32_t x, int32_t y);

  // The idle frame: the change count and game hour at the provinces' last frame tick; the next
  // tick at the same two changes no province and skips the walk over every record.
  struct ProvinceTick {
    uint32_t changes = 0;
    int64_t hours = 0;
  };
  std::optional<ProvinceTick> lastProvinceTick;
};

// Created at start-up, destroyed at shutdown; none before.
extern Map* TheMap;

// The centre of a province's bounding box, truncating toward zero; -1 stands for province 1.
// {0, 0} for an id without a record.
MapPoint GetProvinceCenter(int32_t id);
