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
// - Moving to another record (First, Next, Locate, ...) while editing posts the
//   pending edit when a field was changed and cancels it otherwise; Edit on an
//   empty dataset inserts.
// - Fields convert on access: AsInteger of "12" is 12, SetAsString("x") on an
//   integer field raises EDatabaseError; values keep the provider's column type.
// - A field with an edit mask takes the mask's letter case when set; the mask
//   itself is checked on Post (inserted records: every masked field; edited
//   records: the masked fields that changed).
// - Data-aware controls observe a dataset through TDataSetObserver; while
//   controls are disabled they hear nothing, and the last EnableControls sends
//   one deDataSetChange when anything happened meanwhile. Dataset events
//   (AfterScroll, ...) fire whether or not controls are disabled.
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
class TField;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// What a dataset tells the controls that show it.
enum class TDataEvent {
  deFieldChange,    // a field's value changed (field given)
  deRecordChange,   // the current record's values changed as a whole
  deDataSetChange,  // rows, order or filter changed: show everything anew
  deDataSetScroll,  // the current record moved
  deLayoutChange,   // fields or their display settings changed
  deUpdateState,    // State changed
  deUpdateRecord,   // controls holding unsaved input write it into the fields now
  deDataSetDestroy  // the dataset is going away: forget it
};

class TDataSetObserver {
 public:
  virtual ~TDataSetObserver() = default;
  virtual void DataSetEvent(TDataSet* DataSet, TDataEvent Event, TField* Field) = 0;
};

class TField : public TComponent {
 public:
  TField(TComponent* Owner, TDataSet* DataSet, const std::string& fieldName, TFieldType type, int size);
  ~TField() override;

  // A persistent field is attached to its dataset (and named) before the
  // dataset opens, e.g. by a form layout; these raise on an open dataset.
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet);
  void SetFieldName(const std::string& name);
  void SetSize(int size);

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
  int FColumn = -1;  // the provider column this field reads, while open
  friend class TDataSet;
};

class TStringField : public TField {
 public:
  TStringField(TComponent* Owner, TDataSet* DataSet, const std::string& fieldName, int size);
  // For form layouts: DataSet, FieldName and Size follow (size 20 until then).
  explicit TStringField(TComponent* Owner);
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
  int MoveBy(int distance);  // returns how far it moved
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
  void FreeBookmark(TBookmark) {}  // bookmarks hold no resources

  void DisableControls();  // nested
  void EnableControls();
  bool ControlsDisabled() const;

  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Posts a pending edit when a field changed, cancels it otherwise.
  void CheckBrowseMode();
  // Asks the controls to write unsaved input into the fields.
  void UpdateRecord();
  bool Modified() const;  // a field changed since Edit/Insert
  // Fetches the rows again; raises while changes wait to be applied.
  void Refresh();

  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool ValidateWithMask() const;
  void SetValidateWithMask(bool validate);  // on by default

  void AttachObserver(TDataSetObserver* observer);
  void DetachObserver(TDataSetObserver* observer);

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

  // One per changed record: an inserted-then-edited record counts once, an
  // inserted-then-deleted record not at all.
  int ChangeCount() const;
  // Sends the change log to the provider; returns how many changes the
  // server rejected. They stay in the log, and so do the changes it withheld
  // for them, which are not counted. Raises when the server fails.
  int ApplyUpdates(int maxErrors);
  void CancelUpdates();
  // The server's reasons for the changes rejected by the last ApplyUpdates.
  const std::vector<std::string>& LastErrors() const;

 protected:
  TDataPacket FetchRows() override;

 private:
  IAppServer* FRemoteServer = nullptr;
  std::string FProviderName;
  std::vector<std::string> FLastErrors;
};

// The component pack's client dataset: the same contract.
class TwwClientDataSet : public TClientDataSet {
 public:
  using TClientDataSet::TClientDataSet;
};
