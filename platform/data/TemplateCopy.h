#pragma once
// Building and copying object trees inside the template store, where no hook ever runs.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace platform {

/// Adds a new component of the registered type `type` (created with `type.create`) to
/// `object`, which must belong to a template store: no Awake or OnEnable runs. Returns the
/// component, or null when the type is not a component, cannot be created, is Transform, or
/// `object` lives in a live scene.
Component* AddComponentOfType(GameObject& object, const TypeInfo& type);

/// Copies the tree of `source` into `target`, an object of a template store, the way
/// `Instantiate` copies into a live scene but without any hook: `target` takes the name,
/// tag, active flag, local pose and components of `source`, and gets a copy of each of its
/// children (in order). Then every copied component takes the fields of its original through
/// the field table, references into the source tree remapped to the copies (references
/// outside it kept), and its `apply` step runs. `target` should be empty (only its
/// transform); anything it has is kept and the copies come after. Returns an empty text, or
/// the reason nothing could be copied (a component whose type cannot be created, a target
/// inside the source tree or outside a template store); on a failure part of the tree may
/// have been copied.
std::string CopyTemplateInto(GameObject& target, const GameObject& source);

}  // namespace platform
