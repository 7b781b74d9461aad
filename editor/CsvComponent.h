/*
 * Holds a semicolon table as row objects kept in Rows, with the column names apart from them in
 * ColNames. A row carries its own two string lists and a pointer back to its component, so code
 * that has only a row can still reach the table. The cell accessors and the load and save calls
 * are virtual, which lets a derived table change how cells are read or stored without changing its
 * callers.
 */
#pragma once
// The document of one semicolon-separated table: optional column names, optional '#'
// comment rows, rows of text cells. No quoting: a cell is the text between two ';'.
#include <string>

#include "QorBase.h"
#include "vcl/Classes.h"

class TCsvComponent;

class TCsvObject : public TQorObject {
 public:
  TCsvObject(TCsvComponent* owner, int line);
  ~TCsvObject() override;
  // A row refers to its two lists by raw pointer; a member-wise copy would leave two rows sharing
  // the same lists.
  TCsvObject(const TCsvObject&) = delete;
  TCsvObject& operator=(const TCsvObject&) = delete;

  virtual std::string GetCell(int c) const;
  virtual std::string GetAuxCell(int c) const;
  virtual int GetCellInt(int c) const;
  virtual int GetAuxCellInt(int c) const;
  virtual bool GetCellBool(int c) const;
  virtual bool GetAuxCellBool(int c) const;
  virtual void SetCell(int c, const std::string& s);
  virtual void SetAuxCell(int c, const std::string& s);
  virtual void SetCellInt(int c, int n);
  virtual void SetAuxCellInt(int c, int n);
  virtual void SetCellBool(int c, bool b);
  virtual void SetAuxCellBool(int c, bool b);

  int GetInt(int i) const;
  bool GetBool(int i) const;
  std::string GetColName(int c) const;
  // Text in Comment stays hidden while IsComment is false, so a caller that needs it regardless
  // must read the field.
  std::string GetComment() const { return IsComment ? Comment : std::string(); }
  void SetComment(const std::string& s);

  vcl::TStringList* Cells;
  vcl::TStringList* AuxCells;
  TCsvComponent* Owner;
  int Line;
  bool IsComment = false;
  std::string Comment;
};

class TCsvComponent : public TQorComponent {
 public:
  explicit TCsvComponent(vcl::TComponent* owner);
  ~TCsvComponent() override;

  // Virtual so that a derived table can supply its own row class, which must still descend from
  // TCsvObject.
  virtual TCsvObject* CreateObject(int line);
  virtual void Clear();
  virtual int Load(const std::string& fileName);
  virtual int Save();
  // A copy: Load empties FileName before it reads.
  int Reload() {
    const std::string name = FileName;
    return Load(name);
  }
  int SaveAs(const std::string& fileName);

  int GetInt(int i) const;
  bool GetBool(int i) const;
  void SetBool(int i, bool b);
  std::string GetColName(int c) const;
  void SetColName(int c, const std::string& s);
  // names: a list of character pointers ended by a null entry.
  int SetupColumnHeaders(const char* const* names);
  TCsvObject* GetObjectA(int i) const;
  int Add(int n);
  int Delete(int i);
  int Delete(TCsvObject* row);
  int IndexOf(const TCsvObject* row) const;
  int Move(int from, int to);
  int FindColumnName(const char* name) const;
  int FindColumnName(const std::string& name) const;
  int FindColumnValue(int c, const std::string& value) const;
  int FindColumnIntValue(int c, int n) const;
  TCsvObject* FindStrValue(int c, const std::string& value) const;
  TCsvObject* FindIntValue(int c, int n) const;

  std::string FileName;
  vcl::TStringList* ColNames;
  TQorList* Rows;
  bool NoHeader = false;
  bool CommentRows = false;

 private:
  // The cast is unchecked: Rows may hold nothing but TCsvObject instances.
  TCsvObject* Row(int i) const { return static_cast<TCsvObject*>(Rows->GetObjectA(i)); }
};
