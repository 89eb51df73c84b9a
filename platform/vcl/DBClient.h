// Client datasets: rows fetched from a provider of a remote server (the
// database client), browsed and edited locally, and sent back as a delta.
//
// Rules (the class library's):
// - Open on an open dataset does nothing; Close drops rows and change log.
// - FieldByName/FindField match names case-insensitively (PostgreSQL returns
//   lower-case names); FieldByName raises EDatabaseError when missing.
// - A null field reads as "" / 0 / 0.0.
// - Edit/Insert/Append enter the edit or insert state; Post runs BeforePost
//   (which may raise EAbort to refuse silently), checks edit masks, and
//   records the change in the change log; Cancel drops the pending edit.
// - ApplyUpdates(-1) sends the change log to the provider; changes the server
//   accepted leave the log, rejected ones stay; returns the rejected count.
//
// This header is the contract other folders code against; the implementation
// may add members but keeps these.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/DataPacket.h"

class TDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TField : public TComponent {
 public:
  TField(TComponent* Owner, TDataSet* DataSet, const std::string& fieldName, TFieldType type, int size);

  const std::string& FieldName() const;
  TFieldType DataType() const;
  int Size() const;
  int Index() const;  // position in the dataset's Fields

  bool IsNull() const;
  std::string AsString() const;
  int AsInteger() const;
  double AsFloat() const;
  TValue Value() const;
  void SetAsString(const std::string& value);
  void SetAsInteger(int value);
  void SetAsFloat(double value);
  void SetValue(const TValue& value);
  void Clear();  // set null

  // Display settings of persistent fields.
  std::string DisplayLabel() const;  // the field name when none was set
  void SetDisplayLabel(const std::string& label);
  int DisplayWidth() const;
  void SetDisplayWidth(int width);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
  bool Visible() const;
  void SetVisible(bool visible);
  const std::string& EditMask() const;
  void SetEditMask(const std::string& mask);  // e.g. ">AAAAAAAA;1;_"

 private:
  TDataSet* FDataSet;
  std::string FFieldName;
  TFieldType FType;
  int FSize;
  std::string FDisplayLabel;
  int FDisplayWidth = 0;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  bool FVisible = true;
  std::string FEditMask;
};

class TStringField : public TField {
 public:
  TStringField(TComponent* Owner, TDataSet* DataSet, const std::string& fieldName, int size);
};

using TBookmark = std::size_t;  // identifies a record of an open dataset

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* Owner);
  ~TDataSet() override;

  void Open();
  void Close();
  bool Active() const;
  void SetActive(bool active);
  TDataSetState State() const;

  int FieldCount() const;
  TField* Fields(int index) const;
  TField* FieldByName(const std::string& name) const;
  TField* FindField(const std::string& name) const;

  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const;
  bool Bof() const;
  int RecordCount() const;
  int RecNo() const;  // 1-based; 0 when empty
  bool IsEmpty() const;

  // Locate: `fields` separated by ';', one value per field; options
  // loCaseInsensitive and loPartialKey.
  bool Locate(const std::string& fields, const std::vector<TValue>& values, unsigned options = 0);
  // Moves to the first record whose index fields are >= the values.
  bool FindNearest(const std::vector<TValue>& values);
  const std::string& IndexFieldNames() const;
  void SetIndexFieldNames(const std::string& fields);  // ';'-separated, ascending
  const std::string& Filter() const;
  void SetFilter(const std::string& filter);  // "FIELD = 'value'" terms joined by "and"
  bool Filtered() const;
  void SetFiltered(bool filtered);

  TBookmark GetBookmark() const;
  void GotoBookmark(TBookmark bookmark);
  bool BookmarkValid(TBookmark bookmark) const;

  void DisableControls();  // nested
  void EnableControls();
  bool ControlsDisabled() const;

  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();

  std::function<void(TDataSet* DataSet)> BeforePost;
  std::function<void(TDataSet* DataSet)> AfterPost;
  std::function<void(TDataSet* DataSet)> AfterDelete;
  std::function<void(TDataSet* DataSet)> AfterScroll;
  std::function<void(TDataSet* DataSet)> AfterOpen;

 protected:
  // Supplies the rows when the dataset opens.
  virtual TDataPacket FetchRows() = 0;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  friend class TField;
  friend class TClientDataSet;
};

inline constexpr unsigned loCaseInsensitive = 1;
inline constexpr unsigned loPartialKey = 2;

class TClientDataSet : public TDataSet {
 public:
  explicit TClientDataSet(TComponent* Owner);
  ~TClientDataSet() override;

  IAppServer* RemoteServer() const;
  void SetRemoteServer(IAppServer* server);
  const std::string& ProviderName() const;
  void SetProviderName(const std::string& name);

  int ChangeCount() const;
  // Sends the change log to the provider; returns how many changes the
  // server rejected (they stay in the log). Raises when the server fails.
  int ApplyUpdates(int maxErrors);
  void CancelUpdates();
  // The server's reasons for the changes rejected by the last ApplyUpdates.
  const std::vector<std::string>& LastErrors() const;

 protected:
  TDataPacket FetchRows() override;

 private:
  IAppServer* FRemoteServer = nullptr;
  std::string FProviderName;
};

// The component pack's client dataset: the same contract.
class TwwClientDataSet : public TClientDataSet {
 public:
  using TClientDataSet::TClientDataSet;
};
