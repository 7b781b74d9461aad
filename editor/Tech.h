/*
 * Keeps the nine trees, the names table and a separately supplied expansion table in one
 * component, with three string lists beside them for look-up. Trees are addressed by number, while
 * objects and rows inside the documents are handed out as raw pointers, so such a pointer must not
 * outlive the object it refers to. The look-up lists are stored apart from the documents, so a
 * change to the documents has to be followed through to the lists; ExpNamesReloaded does this
 * through RebuildQuickLookup.
 */
#pragma once
// The editor's model of the technology database: the nine tree files, their texts
// (config\tech_names.csv) and the world's expansion texts, with look-ups by application
// id, secret-weapon event id and text tag, and the operations that edit the trees.
#include <string>
#include <vector>

#include "CsvComponent.h"
#include "SaveDocument.h"
#include "TxtComponent.h"
#include "vcl/Classes.h"

class TTech : public vcl::TComponent {
 public:
  // Sizes the Trees array, so a tree number used as its index must lie from 0 to 8.
  static constexpr int kTreeCount = 9;

  explicit TTech(vcl::TComponent* owner);
  ~TTech() override;

  int Load(const std::string& rootFolder);
  int Reload();
  int Save();
  int Save(const std::string& rootFolder);
  void SetExpNames(TCsvComponent* table);
  // Passes null because the expansion texts live in a TCsvComponent, while the parameter names a
  // tree document.
  void ExpNamesReloaded() { RebuildQuickLookup(nullptr); }
  void RebuildQuickLookup(TTxtComponent* document);

  TTxtComponent* GetTree(int index) const;
  TCsvComponent* GetNames() const { return Names; }
  int GetInt(int what) const;
  TTxtObject* GetTechApp(int index) const;
  TTxtObject* GetSW(int index) const;
  // Returns a copy of RootFolder, so changing the result does not affect the component.
  std::string GetString() const { return RootFolder; }
  TTxtObject* FindTech(const std::string& id) const;
  TTxtObject* FindSecretWeapon(const std::string& id) const;
  int FindTechTreeIndex(const TTxtObject* app) const;
  int FindTechTreeIndex(const std::string& id) const;

  // The tag finders and the text getters are not const, unlike FindTech and TechNameTag. Code that
  // holds a const TTech can therefore get a tag but not the text behind it.
  TCsvObject* FindNameTag(const std::string& tag);
  TCsvObject* FindShortNameTag(const std::string& tag);
  std::string TagName(const std::string& tag, int column);
  // Both column and fallback are plain ints, so swapping them still compiles; the order is column
  // first.
  std::string TagName(const std::string& tag, int column, int fallback);
  std::string ShortTagName(const std::string& tag, int column);
  std::string ShortTagName(const std::string& tag, int column, int fallback);
  std::string TechNameTag(int tree) const;
  std::string TechDescriptionTag(int tree) const;
  std::string TechName(int tree, int column);
  std::string TechName(int tree, int column, int fallback);
  std::string TechDescription(int tree, int column);
  std::string TechDescription(int tree, int column, int fallback);
  std::string TagNameForId(const std::string& id, int column);
  std::string TagNameForId(const std::string& id, int column, int fallback);
  void UpdateTagName(const std::string& tag, const std::string& text, int column);
  void UpdateShortTagName(const std::string& tag, const std::string& text, int column);
  void UpdateTechTagName(int tree, const std::string& text, int column);
  void UpdateTechTagDescription(int tree, const std::string& text, int column);
  int AddTechTag(const std::string& tag, int position);
  void DeleteTechTag(const std::string& tag);

  // Editing the trees.
  TTxtObject* AddTechApplication(int tree);
  TTxtObject* AddTechAppPosition(TTxtObject* object, int x, int y);
  TTxtObject* AddTechTreeLabel(int tree, int x, int y);
  TTxtObject* AddSecretWeaponEvent(const std::string& applicationId);
  void DeleteTech(TTxtObject* object);
  void DeleteTechTreeLabel(TTxtObject* label);

  // Effects and prerequisites.
  TTxtObject* AddTechEffect(TTxtObject* application, const TTxtObject* templ);
  void DeleteTechEffect(TTxtObject* application, TTxtObject* command);
  void UpdateTechEffect(TTxtObject* command, int type);
  void UpdateTechEffectWhich(TTxtObject* command, const std::string& text);
  void UpdateTechEffectValue(TTxtObject* command, const std::string& text);
  void UpdateTechEffectRelative(TTxtObject* command, bool relative);
  void UpdateTechEffectWhen(TTxtObject* command, bool immediate);
  void UpdateTechEffectWhere(TTxtObject* command, const std::string& text);
  TTxtObject* FindModelTech(const std::string& unitClass, const std::string& model,
                            const vcl::TStrings* excluded) const;
  TTxtObject* FindObsoleteModelTech(const std::string& unitClass, const std::string& model,
                                    const vcl::TStrings* excluded) const;
  // The disabled list is passed non-const and may be changed by the call, whereas known is
  // read-only here.
  bool PrerequisiteDisabled(const std::string& id, vcl::TStrings* disabled, const vcl::TStrings* known);
  int FindDisabledTech(vcl::TStrings* disabled, const vcl::TStrings* known);

  TReadOnlyEvent OnReadOnly;

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  TTxtObject* TechnologyOf(int tree) const;
  int TableEnd() const;
  TTxtObject* FindModelCommand(const std::string& type, const std::string& unitClass, const std::string& model,
                               bool modelZeroActivates, const vcl::TStrings* excluded) const;
  bool Disabled(const std::string& id, vcl::TStrings* disabled, const vcl::TStrings* known,
                std::vector<std::string>& examining);

  std::string RootFolder;
  // These pointers have no initializer here, unlike ExpNames, so the constructor must set them
  // before anything reads them.
  TTxtComponent* Trees[kTreeCount];
  TCsvComponent* Names;
  TCsvComponent* ExpNames = nullptr;
  // A raw pointer does not keep its row alive, so it must be reset before the row it points to is
  // destroyed.
  TCsvObject* LastTagRow = nullptr;
  vcl::TStringList* AppLookup;
  vcl::TStringList* SWLookup;
  vcl::TStringList* TagLookup;
};
