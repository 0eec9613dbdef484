/*
 * Turns the JSON values of a unit's components and assets into FieldValues and hands them to the
 * types' field tables. SetMember is the path each key takes: Convert shapes the value, then the
 * field's assign judges and stores it. Convert, ConvertRecord and ConvertRef look for references
 * only where the field's type allows one, and pass everything else through Plain, so a value of
 * the wrong kind reaches assign unchanged. Helpers report trouble as a text, empty meaning
 * success, and each caller puts its own place in front. A type's apply step runs only after all
 * keys are set.
 */
#include "platform/data/AssetBuilder.h"

#include <cstdint>
#include <utility>
#include <variant>

namespace platform::assets_detail {

// A data value with no field to guide it: texts stay texts. Built without recursion, from
// an explicit list of the values still to convert, so no nesting of lists and tables can
// exhaust the stack.
FieldValue Plain(const Json& root) {
  // A single value is answered here, without the work list. Null gives an empty FieldValue.
  switch (root.type()) {
    case Json::value_t::boolean: return FieldValue(root.get<bool>());
    // Numbers all become doubles, so whole numbers beyond 2^53 may be rounded: 9007199254740993
    // arrives as 9007199254740992.
    case Json::value_t::number_integer: return FieldValue(static_cast<double>(root.get<std::int64_t>()));
    case Json::value_t::number_unsigned: return FieldValue(static_cast<double>(root.get<std::uint64_t>()));
    case Json::value_t::number_float: return FieldValue(root.get<double>());
    case Json::value_t::string: return FieldValue(root.get<std::string>());
    case Json::value_t::array:
    case Json::value_t::object: break;
    default: return FieldValue();
  }
  struct Pending {
    const Json* from;
    FieldValue* to;
  };
  FieldValue result;
  std::vector<Pending> pending{{&root, &result}};
  while (!pending.empty()) {
    // The entry is copied before the pop, since popping destroys it and the pushes below may move
    // the vector's storage.
    const auto [from, to] = pending.back();
    pending.pop_back();
    const Json& j = *from;
    switch (j.type()) {
      case Json::value_t::boolean: *to = FieldValue(j.get<bool>()); break;
      case Json::value_t::number_integer: *to = FieldValue(static_cast<double>(j.get<std::int64_t>())); break;
      case Json::value_t::number_unsigned: *to = FieldValue(static_cast<double>(j.get<std::uint64_t>())); break;
      case Json::value_t::number_float: *to = FieldValue(j.get<double>()); break;
      case Json::value_t::string: *to = FieldValue(j.get<std::string>()); break;
      case Json::value_t::array: {
        // Sized before any element is filled: the elements stay where they are.
        *to = FieldValue(FieldValue::List(j.size()));
        FieldValue::List& list = std::get<FieldValue::List>(to->data);
        // The last entry pushed is converted first, which is harmless because each entry writes
        // only its own slot. For [1, [2, 3]] two slots are made, the inner list is taken first and
        // adds two entries, then 3, 2 and finally 1 are filled in.
        for (std::size_t i = 0; i < list.size(); ++i) pending.push_back({&j[i], &list[i]});
        break;
      }
      case Json::value_t::object: {
        FieldValue::Map map;
        map.reserve(j.size());
        for (const auto& item : j.items()) map.emplace_back(item.key(), FieldValue());
        *to = FieldValue(std::move(map));
        // Addresses are taken only now, with all keys in and the table in its final place; adding
        // keys later could move the values that pending entries point to.
        FieldValue::Map& placed = std::get<FieldValue::Map>(to->data);
        std::size_t i = 0;
        // This second walk meets the members in the same order as the first, so placed[i] belongs
        // to the i-th key.
        for (const auto& item : j.items()) pending.push_back({&item.value(), &placed[i++].second});
        break;
      }
      default: *to = FieldValue(); break;
    }
  }
  return result;
}

// Components get their own data and run their apply steps before the first set is applied. With
// the loops swapped, a component's own data could overwrite what a set had put in the same field.
void AssetBuilder::AssignValues(Unit& unit) {
  for (std::size_t i = 0; i < unit.components.size(); ++i) AssignComponent(unit, unit.components[i]);
  for (std::size_t i = 0; i < unit.sets.size(); ++i) ApplySet(unit, unit.sets[i]);
}

void AssetBuilder::AssignComponent(Unit& unit, const PendingComponent& pending) {
  const TypeInfo& type = *pending.component->type();
  const std::string prefix = Prefix(unit, pending.objectPath) + ": component " + type.name;
  for (const auto& item : pending.data->items()) {
    // These two keys belong to the component's entry, not to its fields, so a field with either
    // name cannot be set through this path.
    if (item.key() == "type" || item.key() == "enabled") continue;
    SetMember(unit, *pending.component, type, item.key(), item.value(), prefix);
  }
  RunApply(type, *pending.component, prefix);
}

// Running is set before the first value is converted and Done only after the apply step, so code
// reached in between, such as the resolving of a reference, can tell an asset in progress from a
// finished one.
void AssetBuilder::AssignAsset(Unit& unit) {
  const TypeInfo& type = *unit.assetType;
  unit.values = Progress::Running;
  const std::string prefix = unit.display + ": " + type.name + " " + Quote(unit.name);
  // An asset's name is its file's name; a type with a text field "name" is told it.
  const FieldInfo* nameField = type.FindField("name");
  // A "name" written in the file wins over the file's name. A list, or a field that is not set
  // from data, is left alone.
  if (nameField && nameField->kind == FieldKind::String && !nameField->isList && nameField->use == FieldUse::Designer &&
      !unit.doc.contains("name")) {
    const std::string why = nameField->assign(static_cast<void*>(unit.asset), FieldValue(unit.name));
    if (!why.empty()) Fail(prefix + ": field \"name\": " + why);
  }
  // Unlike a component's entry, no key is skipped here: each one must be a field or be accepted by
  // the type's extra handler.
  for (const auto& item : unit.doc.items()) SetMember(unit, *unit.asset, type, item.key(), item.value(), prefix);
  RunApply(type, *unit.asset, prefix);
  unit.values = Progress::Done;
}

// The field table is asked first, so extra sees only keys the table lacks. It receives them
// through Plain, where "#x" stays a text and is not resolved.
void AssetBuilder::SetMember(Unit& unit, Object& target, const TypeInfo& type, const std::string& key, const Json& value,
    const std::string& prefix) {
  if (const FieldInfo* field = type.FindField(key)) {
    if (field->use != FieldUse::Designer) Fail(prefix + ": field " + Quote(key) + ": is not set from data");
    FieldValue converted;
    // Assign runs only on a converted value, so the message carries the first reason found.
    std::string why = Convert(unit, value, *field, converted);
    if (why.empty()) why = field->assign(static_cast<void*>(&target), converted);
    if (!why.empty()) Fail(prefix + ": field " + Quote(key) + ": " + why);
  } else if (type.extra) {
    const std::string why = type.extra(target, key, Plain(value));
    if (!why.empty()) Fail(prefix + ": field " + Quote(key) + ": " + why);
  } else {
    Fail(prefix + ": unknown field " + Quote(key));
  }
}

// The type's apply step; its refusal of the values taken together fails the load.
void AssetBuilder::RunApply(const TypeInfo& type, Object& target, const std::string& prefix) {
  if (!type.apply) return;
  const std::string why = type.apply(static_cast<void*>(&target));
  if (!why.empty()) Fail(prefix + ": " + why);
}

// The value of `j` for `field`: texts become references only where the field holds
// references, so a text field may hold "#x" as plain text.
std::string AssetBuilder::Convert(Unit& unit, const Json& j, const FieldInfo& field, FieldValue& out) {
  // For a list of references, ["#A", null] becomes a link followed by an empty value.
  const bool many = field.isList && j.is_array();
  if (field.kind != FieldKind::Ref && !(field.kind == FieldKind::Struct && field.structType)) {
    out = Plain(j);
    return {};
  }
  if (field.isList && !many) {
    out = Plain(j);  // the field table names the wrong kind
    return {};
  }
  // Past the first test a field that is not a reference is a struct with a structType, so the
  // dereference below is sound.
  auto one = [&](const Json& element, FieldValue& result) {
    return field.kind == FieldKind::Ref ? ConvertRef(unit, element, result)
                                        : ConvertRecord(unit, element, *field.structType, result);
  };
  // A list given to a field that holds one value also comes this way, and both converters pass it
  // on as plain data.
  if (!many) return one(j, out);
  FieldValue::List list(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Reasons grow from the inside out: a bad reference in member "target" of the third record
    // reads "element 2: target: expected a reference...". The first failure ends the conversion
    // and leaves `out` unset.
    std::string why = one(j[i], list[i]);
    if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
  }
  out = FieldValue(std::move(list));
  return {};
}

// Convert and this method call each other, but each record goes one table deeper into the data, so
// the recursion ends even for a record type that contains itself.
std::string AssetBuilder::ConvertRecord(Unit& unit, const Json& j, const TypeInfo& record, FieldValue& out) {
  if (!j.is_object()) {
    out = Plain(j);
    return {};
  }
  FieldValue::Map map;
  map.reserve(j.size());
  for (const auto& item : j.items()) {
    FieldValue value;
    if (const FieldInfo* inner = record.FindField(item.key())) {
      std::string why = Convert(unit, item.value(), *inner, value);
      if (!why.empty()) return item.key() + ": " + why;
    } else {
      value = Plain(item.value());  // the record's table names the unknown field
    }
    map.emplace_back(item.key(), std::move(value));
  }
  out = FieldValue(std::move(map));
  return {};
}

std::string AssetBuilder::ConvertRef(Unit& unit, const Json& j, FieldValue& out) {
  if (!j.is_string()) {
    out = Plain(j);  // null is an empty reference; anything else the field table refuses
    return {};
  }
  const std::string& text = j.get_ref<const std::string&>();
  Object* target = nullptr;
  std::string why;
  if (text.starts_with("#")) {
    why = ResolvePath(unit, text, target);
  } else if (text.starts_with("@")) {
    why = ResolveName(text, target);
  } else {
    // A text without either mark is refused rather than guessed at; the empty text ends here too.
    return "expected a reference (\"#Child/Name\" or \"@folder/Name\"), found the text " + Quote(text);
  }
  if (!why.empty()) return why;
  // The link is made whatever the target's type; this method does not compare it with the field.
  out = FieldValue(ObjectLink{target});
  return {};
}

}  // namespace platform::assets_detail
