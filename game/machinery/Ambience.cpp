#include "game/machinery/Ambience.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& Ambience::StaticType()
{
    static const ComponentType type = ComponentType::Define<Ambience>("Ambience");
    return type;
}

void Ambience::VisitFields(FieldVisitor& fields) { fields.Field("requestedTrack", requestedTrack); }

void Ambience::WhatPlay(const std::string& name) { requestedTrack = name; }

} // namespace facility
