#pragma once
// A designer value on its way into a field: what a data file holds, with references already
// resolved to objects. The field table turns it into the member's own type.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Object;

/// A resolved reference; a null target is an explicit empty reference.
struct ObjectLink {
  Object* target = nullptr;
};

/// One value of a data file: null, boolean, number, text, reference, list or a table of
/// named values (for fields that are records).
struct FieldValue {
  using List = std::vector<FieldValue>;
  using Map = std::vector<std::pair<std::string, FieldValue>>;
  std::variant<std::monostate, bool, double, std::string, ObjectLink, List, Map> data;

  FieldValue() = default;
  FieldValue(bool b) : data(b) {}
  FieldValue(double d) : data(d) {}
  FieldValue(int i) : data(static_cast<double>(i)) {}
  FieldValue(std::string s) : data(std::move(s)) {}
  FieldValue(const char* s) : data(std::string(s)) {}
  FieldValue(ObjectLink link) : data(link) {}
  FieldValue(List list) : data(std::move(list)) {}
  FieldValue(Map map) : data(std::move(map)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
  const bool* AsBool() const { return std::get_if<bool>(&data); }
  const double* AsNumber() const { return std::get_if<double>(&data); }
  const std::string* AsString() const { return std::get_if<std::string>(&data); }
  const ObjectLink* AsLink() const { return std::get_if<ObjectLink>(&data); }
  const List* AsList() const { return std::get_if<List>(&data); }
  const Map* AsMap() const { return std::get_if<Map>(&data); }
  /// "null", "a boolean", "a number", "a text", "a reference", "a list" or "a table".
  const char* KindName() const;
};

}  // namespace platform
