#include "game/machinery/Ambience.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

const ComponentType& Ambience::StaticType()
{
    static const ComponentType type = ComponentType::Define<Ambience>("Ambience");
    return type;
}

void Ambience::VisitFields(FieldVisitor& fields)
{
    fields.Field("aud", aud);
    fields.Field("requestedTrack", requestedTrack);
}

void Ambience::Start()
{
    if (!aud) {
        aud = GetComponent<AudioSource>();
    }
    if (AudioSource* music = aud.Get()) {
        music->loop = true;
    }
}

void Ambience::WhatPlay(const std::string& name) { requestedTrack = name; }

void Ambience::Stop()
{
    if (AudioSource* music = aud ? aud.Get() : GetComponent<AudioSource>()) {
        music->Stop();
    }
}

} // namespace facility
