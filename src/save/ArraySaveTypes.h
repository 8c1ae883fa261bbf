#pragma once
// Arrays of one component class: the element count under "Length", then every entry of
// element i under "[i]" + its key. Each element is read back by the element's own save type.
#include <span>

#include "services/SaveService.h"

namespace kakera {

class ArraySaveType {
 public:
  explicit ArraySaveType(SaveType& element) : element_(element) {}
  virtual ~ArraySaveType() = default;
  void Write(std::span<Component* const> items, SaveWriter& out);
  // Fills as many of the given elements as the stored array holds; extra stored ones are skipped.
  void Read(std::span<Component* const> items, SaveReader& in);

 private:
  SaveType& element_;
};

class GameManagerSaveArrayType : public ArraySaveType {
 public:
  GameManagerSaveArrayType();
};

class SoundManagerSaveArrayType : public ArraySaveType {
 public:
  SoundManagerSaveArrayType();
};

}  // namespace kakera
