// Form layouts: the text that lays out a form, and the registry of the
// component classes a layout may name.
//
// Syntax (one form per text):
//   object wSBJS: TwSBJS            the form itself: its name and class
//     Caption = 'It''s'#13#10'x'     strings: '' is a quote, #nnn a character
//                                    code (UTF-16, as the layout editor writes
//                                    them); parts join, and 'a' + 'b' too
//     Width = 400                    integers (also $hex), floats
//     KeyPreview = True              booleans and other identifiers
//     BorderIcons = [biSystemMenu]   sets of identifiers
//     OnShow = FormShow              events: a handler the form published
//     object btnOK: TButton          nested objects: owner the form, parent
//       ModalResult = 1              the enclosing object
//     end
//     object lvDW: TListView
//       Columns = <                  collections
//         item
//           Caption = 'Code'
//           Width = 60
//         end>
//     end
//     object RptTz: TComboBox
//       Items.Strings = (            string lists
//         'none'
//         'yuan')
//     end
//   end
// Properties are set in the order written; references to other components
// (ActivePage = TabSheet1, DataSource = DS ...) are resolved once every
// object exists, then events are bound, then every control's Loaded() runs,
// then the form's OnCreate. A class or property the registry does not know,
// a handler that was not published or has the wrong signature, a duplicate
// name: Exception with the line.
//
// Registering a class of another folder (one line; properties optional):
//   RegisterComponentClass<TwwDBGrid>("TwwDBGrid")
//       .Reference("DataSource", &TwwDBGrid::SetDataSource)
//       .Event("OnKeyDown", &TwwDBGrid::OnKeyDown);
// The class inherits the properties of TWinControl, TControl or TComponent
// (whichever it derives from); pass a base class name to inherit from
// another registered class. Register from a function run before the first
// layout is loaded, e.g. a static initializer in the class's own .cpp.
#pragma once

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/vcl/Forms.h"

struct TLayoutProperty;

struct TLayoutValue {
  enum TKind { String, Integer, Float, Ident, Set, List, Collection, Binary };
  TKind Kind = Ident;
  std::string Text;  // String, Ident, Binary (hex digits), Float (as written)
  long long Int = 0;
  double Real = 0;
  std::vector<TLayoutValue> Items;                     // List, Set (Ident items)
  std::vector<std::vector<TLayoutProperty>> Entries;  // Collection
  int Line = 0;
};

struct TLayoutProperty {
  std::string Name;
  TLayoutValue Value;
  int Line = 0;
};

struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  std::vector<TLayoutProperty> Properties;
  std::vector<TLayoutObject> Children;
  int Line = 0;
};

// Parses a layout text; raises Exception "form layout line N: ..." on a fault.
TLayoutObject ParseFormLayout(const std::string& text);

// What a property setter gets besides the value: the form being loaded and
// the place in the text, for errors and component references.
class TLayoutContext {
 public:
  TLayoutContext(TForm& form, int line) : FForm(form), FLine(line) {}
  TForm& Form() const { return FForm; }
  int Line() const { return FLine; }
  [[noreturn]] void Fail(const std::string& message) const;

  std::string AsString(const TLayoutValue& v) const;
  long long AsInteger(const TLayoutValue& v) const;
  double AsFloat(const TLayoutValue& v) const;
  bool AsBool(const TLayoutValue& v) const;
  const std::string& AsIdent(const TLayoutValue& v) const;
  std::vector<std::string> AsStrings(const TLayoutValue& v) const;  // a list of strings
  // The form's component named by an identifier value (Fail when missing).
  TComponent* AsComponent(const TLayoutValue& v) const;

 private:
  TForm& FForm;
  int FLine;
};

using TPropertySetter = std::function<void(TComponent& component, const TLayoutValue& value, TLayoutContext& context)>;

enum class TPropertyPass { Immediate, Reference, Event };

struct TComponentClass {
  std::string Name;
  std::string BaseName;                        // inherited properties
  std::function<TComponent*(TComponent* owner)> Create;  // empty for abstract classes
  struct TProperty {
    TPropertySetter Set;
    TPropertyPass Pass = TPropertyPass::Immediate;
  };
  std::map<std::string, TProperty> Properties;  // lower-case names; "font.*" matches a prefix

  // The property of this class or a base (nullptr when none knows it).
  const TProperty* FindProperty(const std::string& name) const;
};

// The registered class of that name (case-insensitive), or nullptr.
const TComponentClass* FindComponentClass(const std::string& name);
// Creates or replaces the class entry; the builder adds properties.
TComponentClass& RegisterComponentClassEntry(const std::string& name, const std::string& baseName,
                                             std::function<TComponent*(TComponent*)> create);

template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TComponentClass& entry) : FEntry(entry) {}

  template <class B>
  TClassBuilder& String(const std::string& name, void (B::*setter)(const std::string&)) {
    return Add(name, [setter](T& c, const TLayoutValue& v, TLayoutContext& x) { (c.*setter)(x.AsString(v)); });
  }
  template <class B>
  TClassBuilder& Int(const std::string& name, void (B::*setter)(int)) {
    return Add(name, [setter](T& c, const TLayoutValue& v, TLayoutContext& x) {
      (c.*setter)(static_cast<int>(x.AsInteger(v)));
    });
  }
  template <class B>
  TClassBuilder& Bool(const std::string& name, void (B::*setter)(bool)) {
    return Add(name, [setter](T& c, const TLayoutValue& v, TLayoutContext& x) { (c.*setter)(x.AsBool(v)); });
  }
  template <class B, class E>
  TClassBuilder& Enum(const std::string& name, void (B::*setter)(E), std::vector<std::pair<std::string, E>> values) {
    return Add(name, [setter, values](T& c, const TLayoutValue& v, TLayoutContext& x) {
      const std::string& id = x.AsIdent(v);
      for (const auto& [text, value] : values)
        if (SameIdent(text, id)) return (c.*setter)(value);
      x.Fail("unknown value " + id);
    });
  }
  // A set `[a, b]` of bits.
  template <class B>
  TClassBuilder& Set(const std::string& name, void (B::*setter)(unsigned),
                     std::vector<std::pair<std::string, unsigned>> bits) {
    return Add(name, [setter, bits](T& c, const TLayoutValue& v, TLayoutContext& x) {
      if (v.Kind != TLayoutValue::Set) x.Fail("a set [..] expected");
      unsigned value = 0;
      for (const TLayoutValue& item : v.Items) {
        bool known = false;
        for (const auto& [text, bit] : bits)
          if (SameIdent(text, item.Text)) value |= bit, known = true;
        if (!known) x.Fail("unknown set member " + item.Text);
      }
      (c.*setter)(value);
    });
  }
  // `Name.Strings = ('a' 'b')` into a list with Clear() and Add().
  template <class B, class L>
  TClassBuilder& Strings(const std::string& name, L& (B::*list)()) {
    return Add(name + ".Strings", [list](T& c, const TLayoutValue& v, TLayoutContext& x) {
      L& target = (c.*list)();
      target.Clear();
      for (const std::string& s : x.AsStrings(v)) target.Add(s);
    });
  }
  // A component reference, resolved once every object of the layout exists.
  template <class B, class R>
  TClassBuilder& Reference(const std::string& name, void (B::*setter)(R*)) {
    return Add(
        name,
        [setter, name](T& c, const TLayoutValue& v, TLayoutContext& x) {
          TComponent* target = x.AsComponent(v);
          R* typed = dynamic_cast<R*>(target);
          if (!typed) x.Fail(v.Text + " cannot be the " + name);
          (c.*setter)(typed);
        },
        TPropertyPass::Reference);
  }
  // An event bound to a handler the form published under the value's name.
  template <class B, class Sig>
  TClassBuilder& Event(const std::string& name, std::function<Sig> B::*member) {
    return Add(
        name,
        [member, name](T& c, const TLayoutValue& v, TLayoutContext& x) {
          const std::string& handler = x.AsIdent(v);
          const std::any* published = x.Form().PublishedHandler(handler);
          if (!published) x.Fail("handler " + handler + " is not published by " + x.Form().ClassName());
          const auto* fn = std::any_cast<std::function<Sig>>(published);
          if (!fn) x.Fail("handler " + handler + " does not fit " + name);
          c.*member = *fn;
        },
        TPropertyPass::Event);
  }
  TClassBuilder& Custom(const std::string& name, std::function<void(T&, const TLayoutValue&, TLayoutContext&)> set,
                        TPropertyPass pass = TPropertyPass::Immediate) {
    return Add(name, std::move(set), pass);
  }
  // Accepted and ignored (looks only: fonts, colours, glyphs ...). A name
  // ending in ".*" covers every property under that prefix.
  TClassBuilder& Inert(const std::string& name) {
    return Add(name, [](T&, const TLayoutValue&, TLayoutContext&) {});
  }

 private:
  static bool SameIdent(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  }
  TClassBuilder& Add(const std::string& name, std::function<void(T&, const TLayoutValue&, TLayoutContext&)> set,
                     TPropertyPass pass = TPropertyPass::Immediate) {
    std::string key = name;
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    FEntry.Properties[key] = {[set = std::move(set)](TComponent& c, const TLayoutValue& v, TLayoutContext& x) {
                                if constexpr (std::is_same_v<T, TComponent>) {
                                  set(c, v, x);
                                } else {
                                  T* typed = dynamic_cast<T*>(&c);
                                  if (!typed) x.Fail("a property of another class on " + c.ClassName());
                                  set(*typed, v, x);
                                }
                              },
                              pass};
    return *this;
  }
  TComponentClass& FEntry;
};

template <class T>
const char* DefaultBaseClassName() {
  if constexpr (std::is_base_of_v<TForm, T>) return "TForm";
  else if constexpr (std::is_base_of_v<TWinControl, T>) return "TWinControl";
  else if constexpr (std::is_base_of_v<TControl, T>) return "TControl";
  else return "TComponent";
}

template <class T>
TClassBuilder<T> RegisterComponentClass(const std::string& name, const std::string& baseName = DefaultBaseClassName<T>()) {
  std::function<TComponent*(TComponent*)> create;
  if constexpr (std::is_constructible_v<T, TComponent*> && !std::is_abstract_v<T>)
    create = [](TComponent* owner) -> TComponent* { return new T(owner); };
  return TClassBuilder<T>(RegisterComponentClassEntry(name, baseName, std::move(create)));
}
