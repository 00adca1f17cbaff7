/*
 * Forwards a component's shortcuts to its transform, scenes, name and tag to the GameObject that
 * owns it, so owner must be set before they are called; the base declares no fields.
 */
#include "engine/scene/Component.hpp"

#include "engine/scene/GameObject.hpp"

namespace facility {

void Component::VisitFields(FieldVisitor& /*fields*/) {}

Transform& Component::transform() const { return owner->transform(); }

SceneManager& Component::scenes() const { return owner->scenes(); }

const std::string& Component::name() const { return owner->name(); }

const std::string& Component::tag() const { return owner->tag(); }

bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

bool Component::IsPendingDestroy() const { return markedForDestroy || owner->IsPendingDestroy(); }

} // namespace facility
