// TStringList: an ordered list of UTF-8 lines, each with an optional object
// pointer, as the class library's string list (also its TStrings).
//
// Rules:
// - Index access out of range raises Exception ("List index out of bounds").
// - SetText splits at CR LF, LF or CR; a final line terminator adds no empty
//   line, so Text() and SetText() round-trip. Text() ends every line with CR LF.
// - LoadFromFile decodes in the code page given, as ReadFileText does, and
//   raises EFOpenError (EDecodeError for invalid bytes) naming the file; SaveToFile writes CR LF line ends
//   in the code page given and raises EFCreateError naming the file.
// - Sort is ordinal (byte order) and stable; objects move with their lines.
// - Names/Values see "name=value" lines: the name is the text before the first
//   '=', matched without regard to ASCII case; a line without '=' has no name.
// - The list does not own the objects it carries.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Encoding.h"

class TStringList : public TObject {
 public:
  TStringList() = default;
  TStringList(const TStringList& other);
  TStringList& operator=(const TStringList& other);

  int Count() const { return static_cast<int>(FLines.size()); }
  const std::string& operator[](int index) const;
  std::string& operator[](int index);
  const std::string& Strings(int index) const { return (*this)[index]; }
  void SetStrings(int index, const std::string& s) { (*this)[index] = s; }
  TObject* Objects(int index) const;
  void SetObjects(int index, TObject* object);

  int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* object);
  void AddStrings(const TStringList& other);
  void Assign(const TStringList& other) { *this = other; }
  void Insert(int index, const std::string& s);  // index == Count() appends
  void InsertObject(int index, const std::string& s, TObject* object);
  void Delete(int index);
  void Exchange(int index1, int index2);
  void Clear();
  bool IsEmpty() const { return FLines.empty(); }

  int IndexOf(const std::string& s) const;          // exact; -1 when missing
  int IndexOfName(const std::string& name) const;   // case-insensitive name; -1 when missing
  int IndexOfObject(const TObject* object) const;

  std::string Text() const;
  void SetText(const std::string& text);
  // Items separated by `delimiter`, nothing quoted (the lists the library builds hold plain codes).
  std::string Join(const std::string& delimiter) const;

  void LoadFromFile(const std::string& path, TCodePage cp);
  void SaveToFile(const std::string& path, TCodePage cp = TCodePage::Utf8) const;

  void Sort();

  std::string Values(const std::string& name) const;  // "" when no line has that name
  // Replaces the value of the first line with that name, adds a line when
  // none has it, and deletes the line when value is empty (as the class library).
  void SetValues(const std::string& name, const std::string& value);
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;

  std::vector<std::string>::const_iterator begin() const { return FLines.begin(); }
  std::vector<std::string>::const_iterator end() const { return FLines.end(); }
  const std::vector<std::string>& Lines() const { return FLines; }

 private:
  void CheckIndex(int index) const;

  std::vector<std::string> FLines;
  std::vector<TObject*> FObjects;  // parallel to FLines
};

// The class library's abstract string list; here the one concrete list serves.
using TStrings = TStringList;
