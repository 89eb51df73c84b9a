/*
 * Turns the text of a form layout into components on a live form. TTokenizer cuts the text into
 * tokens, TParser builds a tree of objects, properties and values from them, and TLayoutLoader
 * walks that tree, looking up classes and properties in a registry shared by the whole process.
 * The parser knows only the shape of a value; whether it suits a property is decided when the
 * setter runs and reads it through TLayoutContext. Properties that need other components, and
 * events, wait until the whole tree has been created. Errors found on the way raise Exception with
 * a line of the layout.
 */
#include "platform/vcl/FormLayout.h"

#include "platform/vcl/Encoding.h"

#include <cctype>
#include <cstdlib>

void RegisterStandardComponentClasses();  // StdClasses.cpp

namespace {

// Names are compared and stored as keys in this form. The cast matters: tolower is undefined for
// the negative char values that UTF-8 bytes can give.
std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Being noreturn, it can end a function that must return a value, as in ParseValue.
[[noreturn]] void FailAt(int line, const std::string& message) {
  throw Exception("form layout line " + std::to_string(line) + ": " + message);
}


// --- tokens ---

struct TToken {
  enum TKind { End, Ident, String, Number, Symbol, Binary };
  // A fresh token is an End token, which lets Advance simply return when the text runs out.
  TKind Kind = End;
  std::string Text;  // identifier, decoded string, number text, symbol, hex digits
  int Line = 0;
};

// Holds one token read ahead: the constructor reads the first, and Next hands out the current one
// and reads another.
class TTokenizer {
 public:
  explicit TTokenizer(const std::string& text) : FText(text) { Advance(); }
  // The reference is to the current token, which the following Next overwrites; copy what is
  // needed beyond that.
  const TToken& Peek() const { return FCurrent; }
  TToken Next() {
    TToken t = FCurrent;
    Advance();
    return t;
  }

 private:
  // Reading past the end gives a zero character, so looking ahead needs no bounds check of its
  // own.
  char At(size_t i) const { return i < FText.size() ? FText[i] : '\0'; }

  void SkipSpace() {
    for (;;) {
      const char c = At(FPos);
      if (c == '\n') {
        ++FLine;
        ++FPos;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++FPos;
      } else if (c == '/' && At(FPos + 1) == '/') {
        while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
      } else {
        return;
      }
    }
  }

  // A string: quoted parts and #nnn codes written next to each other.
  std::string ReadString() {
    // The result is UTF-8: 'It''s' gives It's, and 'a'#13#10'b' gives a and b with CR LF between
    // them.
    std::string out;
    unsigned pendingHigh = 0;  // a UTF-16 high surrogate waiting for its low half
    for (;;) {
      const char c = At(FPos);
      if (c == '\'') {
        ++FPos;
        for (;;) {
          // A quoted part must close on the line it opens on, so a forgotten quote is reported
          // there and does not swallow the lines below.
          if (FPos >= FText.size() || FText[FPos] == '\n') FailAt(FLine, "unterminated string");
          if (FText[FPos] == '\'') {
            if (At(FPos + 1) == '\'') {
              out += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          out += FText[FPos++];
        }
      } else if (c == '#') {
        ++FPos;
        unsigned code = 0;
        const size_t start = FPos;
        if (At(FPos) == '$') {
          ++FPos;
          while (std::isxdigit(static_cast<unsigned char>(At(FPos))))
            code = code * 16 + static_cast<unsigned>(std::stoi(std::string(1, FText[FPos++]), nullptr, 16));
        } else {
          while (std::isdigit(static_cast<unsigned char>(At(FPos)))) code = code * 10 + static_cast<unsigned>(FText[FPos++] - '0');
        }
        if (FPos == start || code > 0xFFFF) FailAt(FLine, "bad character code");
        if (code >= 0xD800 && code < 0xDC00) {
          pendingHigh = code;
          continue;
        }
        if (code >= 0xDC00 && code < 0xE000 && pendingHigh) {
          // For #$D83D#$DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character
          // written as two codes.
          code = 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00);
          pendingHigh = 0;
        }
        AppendUtf8(out, code);
      } else {
        // Anything else ends the string, even a blank; parts set apart by blanks or line ends need
        // a +, which ParseValue handles.
        return out;
      }
    }
  }

  void Advance() {
    SkipSpace();
    FCurrent = TToken{};
    // The line is taken after the blanks and before the token, so errors name the line where the
    // token starts.
    FCurrent.Line = FLine;
    const char c = At(FPos);
    if (c == '\0') return;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // Dots are part of an identifier, so Font.Color arrives as one token and FindProperty can
      // look at both halves.
      const size_t start = FPos;
      while (std::isalnum(static_cast<unsigned char>(At(FPos))) || At(FPos) == '_' || At(FPos) == '.') ++FPos;
      FCurrent.Kind = TToken::Ident;
      FCurrent.Text = FText.substr(start, FPos - start);
    } else if (c == '\'' || c == '#') {
      FCurrent.Kind = TToken::String;
      FCurrent.Text = ReadString();
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
               ((c == '-' || c == '+') && (std::isdigit(static_cast<unsigned char>(At(FPos + 1))) || At(FPos + 1) == '$'))) {
      // A sign gets here only with a digit or $ right after it; otherwise it becomes a symbol, as
      // the + between two strings does.
      const size_t start = FPos;
      if (c == '-' || c == '+') ++FPos;
      if (At(FPos) == '$') {
        ++FPos;
        while (std::isxdigit(static_cast<unsigned char>(At(FPos)))) ++FPos;
      } else {
        // A sign inside the number is taken only right after e or E, so 1.5e-3 is one token.
        while (std::isdigit(static_cast<unsigned char>(At(FPos))) || At(FPos) == '.' || At(FPos) == 'e' ||
               At(FPos) == 'E' || ((At(FPos) == '-' || At(FPos) == '+') && (At(FPos - 1) == 'e' || At(FPos - 1) == 'E')))
          ++FPos;
      }
      FCurrent.Kind = TToken::Number;
      FCurrent.Text = FText.substr(start, FPos - start);
    } else if (c == '{') {
      ++FPos;
      std::string hex;
      while (FPos < FText.size() && FText[FPos] != '}') {
        // SkipSpace does not see the text between the braces, so line ends must be counted here or
        // later errors would name the wrong line.
        if (FText[FPos] == '\n') ++FLine;
        // Everything but hex digits is dropped, so 0A FF spread over two lines gives 0AFF.
        if (std::isxdigit(static_cast<unsigned char>(FText[FPos]))) hex += FText[FPos];
        ++FPos;
      }
      // FLine has moved to the end of the text by now; the token's own line points at the opening
      // brace.
      if (FPos >= FText.size()) FailAt(FCurrent.Line, "unterminated binary data");
      ++FPos;
      FCurrent.Kind = TToken::Binary;
      FCurrent.Text = hex;
    } else {
      FCurrent.Kind = TToken::Symbol;
      FCurrent.Text = std::string(1, c);
      ++FPos;
    }
  }

  // Only a reference is held, so the text must outlive the tokenizer and the parser around it.
  const std::string& FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FCurrent;
};

// --- parser ---

class TParser {
 public:
  explicit TParser(const std::string& text) : FTokens(text) {}

  TLayoutObject ParseRoot() {
    TLayoutObject root = ParseObject();
    // A layout is exactly one object; a second one after its end is an error.
    if (FTokens.Peek().Kind != TToken::End) FailAt(FTokens.Peek().Line, "text after the form's end");
    return root;
  }

 private:
  bool IsSymbol(const char* s) const { return FTokens.Peek().Kind == TToken::Symbol && FTokens.Peek().Text == s; }
  // Only the token is lowered, so s must be given in lower case.
  bool IsKeyword(const char* s) const {
    return FTokens.Peek().Kind == TToken::Ident && Lower(FTokens.Peek().Text) == s;
  }
  void Expect(const char* s) {
    if (!IsSymbol(s)) FailAt(FTokens.Peek().Line, std::string("'") + s + "' expected");
    FTokens.Next();
  }
  std::string ExpectIdent(const char* what) {
    if (FTokens.Peek().Kind != TToken::Ident) FailAt(FTokens.Peek().Line, std::string(what) + " expected");
    return FTokens.Next().Text;
  }

  // Nesting deeper than any form needs is refused before it can exhaust the stack.
  static constexpr int kMaxDepth = 64;
  // Counts one level for as long as it is in scope. Objects and values share the count: an object
  // at level 64 still parses, but a property value in it would be level 65 and fails. Copying is
  // barred because each copy would take a level off again.
  class TNesting {
   public:
    TNesting(int& depth, int line) : FDepth(depth) {
      if (++FDepth > kMaxDepth) {
        // A destructor does not run when its constructor throws, so the level is taken back here.
        --FDepth;
        FailAt(line, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
      }
    }
    ~TNesting() { --FDepth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

   private:
    int& FDepth;
  };

  TLayoutObject ParseObject() {
    // The three words are treated alike, and which one was used is not kept.
    if (!IsKeyword("object") && !IsKeyword("inherited") && !IsKeyword("inline"))
      FailAt(FTokens.Peek().Line, "'object' expected");
    TNesting nesting(FDepth, FTokens.Peek().Line);
    TLayoutObject obj;
    obj.Line = FTokens.Next().Line;
    std::string first = ExpectIdent("a name");
    // With a colon the first word is the name, as in Panel1: TPanel; without one it is the class
    // and the name stays empty, which the loader refuses for child objects.
    if (IsSymbol(":")) {
      FTokens.Next();
      obj.Name = first;
      obj.ClassName = ExpectIdent("a class name");
    } else {
      obj.ClassName = first;
    }
    if (IsSymbol("[")) {  // creation order index: not needed here
      FTokens.Next();
      FTokens.Next();
      Expect("]");
    }
    for (;;) {
      // Reported at the line where the object opens, since the end of the text would not show
      // which object is left open.
      if (FTokens.Peek().Kind == TToken::End) FailAt(obj.Line, "object " + obj.Name + " has no 'end'");
      if (IsKeyword("end")) {
        FTokens.Next();
        return obj;
      }
      if (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline")) {
        // Properties and children may be mixed in the text; each list keeps its own order.
        obj.Children.push_back(ParseObject());
        continue;
      }
      obj.Properties.push_back(ParseProperty());
    }
  }

  TLayoutProperty ParseProperty() {
    TLayoutProperty p;
    p.Line = FTokens.Peek().Line;
    p.Name = ExpectIdent("a property name");
    Expect("=");
    p.Value = ParseValue();
    return p;
  }

  TLayoutValue ParseValue() {
    TNesting nesting(FDepth, FTokens.Peek().Line);
    TLayoutValue v;
    // This refers to the tokenizer's current token and changes with Next. The last FailAt may
    // still use it because no token has been taken on the way there.
    const TToken& t = FTokens.Peek();
    v.Line = t.Line;
    switch (t.Kind) {
      case TToken::String: {
        v.Kind = TLayoutValue::String;
        v.Text = FTokens.Next().Text;
        while (IsSymbol("+")) {
          FTokens.Next();
          if (FTokens.Peek().Kind != TToken::String) FailAt(FTokens.Peek().Line, "a string expected after '+'");
          v.Text += FTokens.Next().Text;
        }
        return v;
      }
      case TToken::Number: {
        const std::string text = FTokens.Next().Text;
        const bool negative = text[0] == '-';
        const size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        // The $ is tested before the search for e or E, because a hex number such as $1E holds an
        // E and would be taken for a float.
        if (text[digits] == '$') {
          v.Kind = TLayoutValue::Integer;
          // strtoll starts after the $, so the sign is applied by hand: -$10 is read as 16 and
          // becomes -16.
          v.Int = std::strtoll(text.c_str() + digits + 1, nullptr, 16) * (negative ? -1 : 1);
        } else if (text.find_first_of(".eE") != std::string::npos) {
          v.Kind = TLayoutValue::Float;
          v.Text = text;
          v.Real = std::strtod(text.c_str(), nullptr);
        } else {
          v.Kind = TLayoutValue::Integer;
          v.Int = std::strtoll(text.c_str(), nullptr, 10);
        }
        return v;
      }
      case TToken::Ident:
        v.Kind = TLayoutValue::Ident;
        v.Text = FTokens.Next().Text;
        return v;
      case TToken::Binary:
        v.Kind = TLayoutValue::Binary;
        v.Text = FTokens.Next().Text;
        return v;
      case TToken::Symbol:
        break;
      case TToken::End:
        FailAt(t.Line, "a value expected");
    }
    if (IsSymbol("[")) {
      FTokens.Next();
      v.Kind = TLayoutValue::Set;
      // Commas are optional. The loop cannot run past the end of the text, because ExpectIdent
      // fails on an End token.
      while (!IsSymbol("]")) {
        TLayoutValue item;
        item.Line = FTokens.Peek().Line;
        item.Kind = TLayoutValue::Ident;
        item.Text = ExpectIdent("a set member");
        v.Items.push_back(item);
        if (IsSymbol(",")) FTokens.Next();
      }
      FTokens.Next();
      return v;
    }
    if (IsSymbol("(")) {
      FTokens.Next();
      v.Kind = TLayoutValue::List;
      // Items follow each other without separators, but strings joined by + count as one item.
      while (!IsSymbol(")")) {
        if (FTokens.Peek().Kind == TToken::End) FailAt(v.Line, "unterminated list");
        v.Items.push_back(ParseValue());
      }
      FTokens.Next();
      return v;
    }
    if (IsSymbol("<")) {
      FTokens.Next();
      v.Kind = TLayoutValue::Collection;
      while (!IsSymbol(">")) {
        if (!IsKeyword("item")) FailAt(FTokens.Peek().Line, "'item' expected");
        FTokens.Next();
        // Each entry is the property list between item and end, so a collection of two items gives
        // two lists, and an empty item gives an empty one.
        std::vector<TLayoutProperty> entry;
        while (!IsKeyword("end")) {
          if (FTokens.Peek().Kind == TToken::End) FailAt(v.Line, "unterminated collection");
          entry.push_back(ParseProperty());
        }
        FTokens.Next();
        v.Entries.push_back(std::move(entry));
      }
      FTokens.Next();
      return v;
    }
    FailAt(t.Line, "unexpected '" + t.Text + "'");
  }

  TTokenizer FTokens;
  int FDepth = 0;
};

// --- registry ---

std::map<std::string, TComponentClass>& Registry() {
  static std::map<std::string, TComponentClass> registry;
  static bool standard = false;
  if (!standard) {
    // The flag is set before the call because RegisterComponentClassEntry comes back into this
    // function; set afterwards, the standard classes would be registered again without end.
    standard = true;
    RegisterStandardComponentClasses();
  }
  return registry;
}

}  // namespace

TLayoutObject ParseFormLayout(const std::string& text) { return TParser(text).ParseRoot(); }

// FLine is the line the loader gave for the property, so a bad item in a long list is reported
// where its property starts.
void TLayoutContext::Fail(const std::string& message) const { FailAt(FLine, message); }

std::string TLayoutContext::AsString(const TLayoutValue& v) const {
  if (v.Kind != TLayoutValue::String) Fail("a string expected");
  return v.Text;
}

long long TLayoutContext::AsInteger(const TLayoutValue& v) const {
  if (v.Kind != TLayoutValue::Integer) Fail("an integer expected");
  return v.Int;
}

// A whole number such as 12 is parsed as an integer, so both kinds are accepted here. AsInteger
// does not do the reverse: 12.0 is refused there.
double TLayoutContext::AsFloat(const TLayoutValue& v) const {
  if (v.Kind == TLayoutValue::Integer) return static_cast<double>(v.Int);
  if (v.Kind != TLayoutValue::Float) Fail("a number expected");
  return v.Real;
}

bool TLayoutContext::AsBool(const TLayoutValue& v) const {
  if (v.Kind == TLayoutValue::Ident) {
    if (Lower(v.Text) == "true") return true;
    if (Lower(v.Text) == "false") return false;
  }
  Fail("True or False expected");
}

const std::string& TLayoutContext::AsIdent(const TLayoutValue& v) const {
  if (v.Kind != TLayoutValue::Ident) Fail("an identifier expected");
  return v.Text;
}

std::vector<std::string> TLayoutContext::AsStrings(const TLayoutValue& v) const {
  if (v.Kind != TLayoutValue::List) Fail("a list ( ... ) expected");
  std::vector<std::string> out;
  for (const TLayoutValue& item : v.Items) out.push_back(AsString(item));
  return out;
}

TComponent* TLayoutContext::AsComponent(const TLayoutValue& v) const {
  const std::string& name = AsIdent(v);
  // The form's own name is tried first, so a property can refer to the form itself.
  if (Lower(name) == Lower(FForm.Name())) return &FForm;
  TComponent* c = FForm.FindComponent(name);
  if (!c) Fail("no component " + name);
  return c;
}

const TComponentClass::TProperty* TComponentClass::FindProperty(const std::string& name) const {
  const std::string key = Lower(name);
  // Goes from the class up through its bases, so the nearest class wins. At each level the exact
  // name is tried before the wildcard: Font.Color looks for font.color, then font.*, and only then
  // moves to the base. Keys in Properties must be lower case to be found.
  for (const TComponentClass* c = this; c; c = c->BaseName.empty() ? nullptr : FindComponentClass(c->BaseName)) {
    auto it = c->Properties.find(key);
    if (it != c->Properties.end()) return &it->second;
    const auto dot = key.find('.');
    if (dot != std::string::npos) {
      it = c->Properties.find(key.substr(0, dot) + ".*");
      if (it != c->Properties.end()) return &it->second;
    }
    // A class naming itself as its base would keep this loop going for ever.
    if (c->BaseName.empty() || Lower(c->BaseName) == Lower(c->Name)) break;
  }
  return nullptr;
}

const TComponentClass* FindComponentClass(const std::string& name) {
  auto& registry = Registry();
  auto it = registry.find(Lower(name));
  // Entries of a std::map stay in place when others are added, so the pointer remains good after
  // later registrations.
  return it == registry.end() ? nullptr : &it->second;
}

TComponentClass& RegisterComponentClassEntry(const std::string& name, const std::string& baseName,
                                             std::function<TComponent*(TComponent*)> create) {
  // Registering a name again reuses its entry: the name, base and creator are replaced, but
  // properties already added remain.
  TComponentClass& entry = Registry()[Lower(name)];
  entry.Name = name;
  entry.BaseName = Lower(baseName) == Lower(name) ? std::string() : baseName;
  entry.Create = std::move(create);
  return entry;
}

// --- loading a form ---

namespace {

// Holds plain pointers into the form, the registry and the parsed tree, all of which must live
// until Load is done.
struct TPendingProperty {
  TComponent* Component;
  const TComponentClass::TProperty* Property;
  const TLayoutProperty* Source;
};

class TLayoutLoader {
 public:
  explicit TLayoutLoader(TForm& form) : FForm(form) {}

  void Load(const TLayoutObject& root) {
    const TComponentClass* formClass = FindComponentClass(root.ClassName);
    // The class must match the form's exactly, letter case included, or be the plain TForm, which
    // fits any form.
    if (root.ClassName != FForm.ClassName() && (!formClass || Lower(root.ClassName) != "tform"))
      FailAt(root.Line, "layout of " + root.ClassName + " loaded into " + FForm.ClassName());
    // The name is set before the children are created, because Create and AsComponent compare
    // names with it.
    FForm.SetName(root.Name);
    // The form's own properties are looked up in the TForm entry, whatever its actual class is.
    Apply(FForm, *FindComponentClass("TForm"), root);
    for (const TLayoutObject& child : root.Children) Create(child, FForm);
    // By now every component exists, so a property may name one that comes later in the text.
    for (TPendingProperty& p : FReferences) Set(p);
    // Events come after all other properties, so a setter that fires an event does not yet reach a
    // handler from this layout.
    for (TPendingProperty& p : FEvents) Set(p);
    // Loaded runs in creation order, a container before the controls on it, then for the form;
    // OnCreate comes last and sees the finished form.
    for (TControl* c : FControls) c->Loaded();
    FForm.Loaded();
    if (FForm.OnCreate) FForm.OnCreate(&FForm);
  }

 private:
  void Set(TPendingProperty& p) {
    TLayoutContext context(FForm, p.Source->Line);
    p.Property->Set(*p.Component, p.Source->Value, context);
  }

  void Apply(TComponent& component, const TComponentClass& cls, const TLayoutObject& obj) {
    for (const TLayoutProperty& prop : obj.Properties) {
      const TComponentClass::TProperty* property = cls.FindProperty(prop.Name);
      if (!property) FailAt(prop.Line, "unknown property " + prop.Name + " of " + obj.ClassName);
      TPendingProperty pending{&component, property, &prop};
      switch (property->Pass) {
        case TPropertyPass::Immediate: Set(pending); break;
        case TPropertyPass::Reference: FReferences.push_back(pending); break;
        case TPropertyPass::Event: FEvents.push_back(pending); break;
      }
    }
  }

  void Create(const TLayoutObject& obj, TComponent& parent) {
    const TComponentClass* cls = FindComponentClass(obj.ClassName);
    // A class may be registered without a creator, for instance only to pass on its properties; it
    // cannot be placed in a layout.
    if (!cls || !cls->Create) FailAt(obj.Line, "unknown class " + obj.ClassName);
    if (obj.Name.empty()) FailAt(obj.Line, "object without a name");
    // Names must be unique in the whole form, not just within one parent, because references look
    // them up by name alone.
    if (FForm.FindComponent(obj.Name) || Lower(obj.Name) == Lower(FForm.Name()))
      FailAt(obj.Line, "duplicate name " + obj.Name);
    // The creator is given the form, not the parent object; Place sets up the nesting.
    TComponent* component = cls->Create(&FForm);
    component->SetName(obj.Name);
    // Placed before its properties are applied, so immediate setters already find the control on
    // its parent.
    Place(*component, parent, obj);
    Apply(*component, *cls, obj);
    if (auto* control = dynamic_cast<TControl*>(component)) FControls.push_back(control);
    for (const TLayoutObject& child : obj.Children) Create(child, *component);
  }

  void Place(TComponent& component, TComponent& parent, const TLayoutObject& obj);

  TForm& FForm;
  std::vector<TPendingProperty> FReferences;
  std::vector<TPendingProperty> FEvents;
  std::vector<TControl*> FControls;
};

}  // namespace

#include "platform/vcl/Menus.h"

void TLayoutLoader::Place(TComponent& component, TComponent& parent, const TLayoutObject& obj) {
  // A control needs a TWinControl to sit on. A menu item goes to the top level of a menu or under
  // another item. Any other component has no place, and where it stands in the layout makes no
  // difference.
  if (auto* control = dynamic_cast<TControl*>(&component)) {
    auto* container = dynamic_cast<TWinControl*>(&parent);
    if (!container) FailAt(obj.Line, obj.Name + " cannot be placed on " + parent.Name());
    control->SetParent(container);
  } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
    if (auto* menu = dynamic_cast<TMenu*>(&parent))
      menu->Items().Add(item);
    else if (auto* parentItem = dynamic_cast<TMenuItem*>(&parent))
      parentItem->Add(item);
    else
      FailAt(obj.Line, "menu item " + obj.Name + " outside a menu");
  }
}

void TForm::LoadLayout(const char* text) {
  if (!text) throw Exception("no form layout for " + ClassName());
  // The parsed tree is a temporary that lives to the end of this statement, which covers the
  // pointers the loader keeps into it.
  TLayoutLoader(*this).Load(ParseFormLayout(text));
}
