// TObject and TComponent: run-time class names and the ownership tree.
//
// Rules:
// - ClassName() is the exact name of the object's most derived class, without
//   namespaces; a derived class reports its own name.
// - A component destroys the components it owns, last created first; a
//   component destroyed on its own removes itself from its owner's list.
// - Owner is not Parent: ownership decides lifetime, parenting (TControl)
//   decides where a control is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/System.h"

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  std::string ClassName() const;
  // True when this object's class is `name` or derives from a class of that name
  // is not needed by the library, so only the exact test is offered.
  bool ClassNameIs(const std::string& name) const { return ClassName() == name; }
};

// Event types shared by all components.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* Owner);
  ~TComponent() override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  TComponent* Owner() const { return FOwner; }
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
  // The owned component with this name (case-insensitive, as the class library), or nullptr.
  TComponent* FindComponent(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const { return dynamic_cast<T*>(FindComponent(name)); }

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

 private:
  std::string FName;
  TComponent* FOwner = nullptr;
  int FTag = 0;
  std::vector<TComponent*> FComponents;
};
