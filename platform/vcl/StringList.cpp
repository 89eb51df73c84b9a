/*
 * Implements the string list on two vectors, one of lines and one of object pointers, where
 * position i in both describes the same entry. Whatever adds, removes or reorders entries must do
 * so in both vectors, or objects would attach to the wrong lines. Public access by index passes
 * CheckIndex, which throws before anything is changed. Text and SetText convert between the list
 * and one string, and the file methods build on them. The name and value methods interpret the
 * stored lines on each call and keep no index of names.
 */
#include "platform/vcl/StringList.h"

#include <algorithm>
#include <numeric>

#include "platform/vcl/SysUtils.h"

// The base is default-constructed, and the object pointers are copied as pointers: both lists then
// refer to the same objects.
TStringList::TStringList(const TStringList& other) : TObject(), FLines(other.FLines), FObjects(other.FObjects) {}

TStringList& TStringList::operator=(const TStringList& other) {
  if (this != &other) {
    FLines = other.FLines;
    FObjects = other.FObjects;
  }
  return *this;
}

void TStringList::CheckIndex(int index) const {
  // Valid indices run from 0 to Count() - 1, so an empty list rejects every index.
  if (index < 0 || index >= Count())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::operator[](int index) const {
  CheckIndex(index);
  return FLines[static_cast<size_t>(index)];
}

std::string& TStringList::operator[](int index) {
  CheckIndex(index);
  return FLines[static_cast<size_t>(index)];
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FObjects[static_cast<size_t>(index)];
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index);
  FObjects[static_cast<size_t>(index)] = object;
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, TObject* object) {
  FLines.push_back(s);
  FObjects.push_back(object);
  return Count() - 1;
}

void TStringList::AddStrings(const TStringList& other) {
  const TStringList copy = other;  // other may be this list
  FLines.insert(FLines.end(), copy.FLines.begin(), copy.FLines.end());
  FObjects.insert(FObjects.end(), copy.FObjects.begin(), copy.FObjects.end());
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
  // An index equal to Count() is let through as an append; anything else must name an existing
  // entry.
  if (index != Count()) CheckIndex(index);
  FLines.insert(FLines.begin() + index, s);
  FObjects.insert(FObjects.begin() + index, object);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  FLines.erase(FLines.begin() + index);
  FObjects.erase(FObjects.begin() + index);
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  // Both indices are checked before the first swap, so a bad one leaves the list untouched.
  CheckIndex(index2);
  std::swap(FLines[static_cast<size_t>(index1)], FLines[static_cast<size_t>(index2)]);
  std::swap(FObjects[static_cast<size_t>(index1)], FObjects[static_cast<size_t>(index2)]);
}

void TStringList::Clear() {
  FLines.clear();
  FObjects.clear();
}

// Compares exact bytes and returns the first match, so later duplicates are never found.
int TStringList::IndexOf(const std::string& s) const {
  const auto it = std::find(FLines.begin(), FLines.end(), s);
  return it == FLines.end() ? -1 : static_cast<int>(it - FLines.begin());
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = FLines[static_cast<size_t>(i)];
    const size_t eq = line.find('=');
    // A line without '=' is skipped even if its whole text equals the name. When a name occurs
    // twice, the first line wins.
    if (eq != std::string::npos && SameText(line.substr(0, eq), name)) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
  const auto it = std::find(FObjects.begin(), FObjects.end(), object);
  return it == FObjects.end() ? -1 : static_cast<int>(it - FObjects.begin());
}

std::string TStringList::Text() const {
  std::string text;
  // An empty list gives "", while a list with one empty line gives a lone CR LF, which SetText
  // turns back into one empty line.
  for (const std::string& line : FLines) text.append(line).append("\r\n");
  return text;
}

void TStringList::SetText(const std::string& text) {
  Clear();
  // A whole data file passes here: each line is built once, in place.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    FLines.emplace_back(text, start, i - start);
    // Lines are added here without Add, so the matching null object has to be pushed by hand.
    FObjects.push_back(nullptr);
    // Skips the LF of a CR LF pair, which would otherwise end a second, empty line. In "a\r\nb"
    // the CR at 1 closes "a", i moves to 2 and the next line starts at 3.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last terminator becomes a line of its own; when the text ends with a
  // terminator, start equals its size and nothing is added.
  if (start < text.size()) Add(text.substr(start));
}

std::string TStringList::Join(const std::string& delimiter) const {
  std::string out;
  for (size_t i = 0; i < FLines.size(); ++i) {
    if (i > 0) out += delimiter;
    out += FLines[i];
  }
  return out;
}

// The file is read before SetText clears the list, so an exception from reading leaves the old
// lines in place.
void TStringList::LoadFromFile(const std::string& path, TCodePage cp) { SetText(ReadFileText(path, cp)); }

void TStringList::SaveToFile(const std::string& path, TCodePage cp) const { WriteFileText(path, Text(), cp); }

// Sorts a list of positions instead of the lines, then builds both vectors in that order, so each
// object follows its line. For "b", "a" the order becomes 1, 0.
void TStringList::Sort() {
  std::vector<size_t> order(FLines.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return FLines[a] < FLines[b]; });
  std::vector<std::string> lines;
  std::vector<TObject*> objects;
  lines.reserve(order.size());
  objects.reserve(order.size());
  for (size_t i : order) {
    // Moving is possible because sorting has finished comparing and each position occurs exactly
    // once in order.
    lines.push_back(std::move(FLines[i]));
    objects.push_back(FObjects[i]);
  }
  FLines = std::move(lines);
  FObjects = std::move(objects);
}

// Returns an empty string both for a missing name and for a line such as "name=" with nothing
// after the sign.
std::string TStringList::Values(const std::string& name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i >= 0) {
    // The whole line is rewritten, so the name takes the caller's spelling, while the entry keeps
    // its position and its object.
    FLines[static_cast<size_t>(i)] = name + "=" + value;
  } else {
    Add(name + "=" + value);
  }
}

std::string TStringList::Names(int index) const {
  const std::string& line = (*this)[index];
  const size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& line = (*this)[index];
  const size_t eq = line.find('=');
  // Splits at the first '=' only: "a=b=c" has the name "a" and the value "b=c".
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}
