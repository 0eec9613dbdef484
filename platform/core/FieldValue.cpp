/*
 * Names a value's kind for error messages; the case numbers follow the order of the variant's
 * alternatives.
 */
#include "platform/core/FieldValue.h"

namespace platform {

const char* FieldValue::KindName() const {
  switch (data.index()) {
    case 0: return "null";
    case 1: return "a boolean";
    case 2: return "a number";
    case 3: return "a text";
    case 4: return "a reference";
    case 5: return "a list";
    default: return "a table";
  }
}

}  // namespace platform
