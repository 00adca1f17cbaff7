/*
 * Keeps a component's enabled switch and hands its timed calls and routines to the scheduler of
 * its scene manager. The behaviour passes itself along as the owner, which is how the calls
 * without a method name or handle reach everything it holds; stopping a single routine needs only
 * the handle.
 */
#include "engine/scene/Behaviour.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

void Behaviour::SetEnabled(bool value)
{
    if (enabledFlag == value) {
        return;
    }
    // Set before Refresh, so that isActiveAndEnabled already gives the new answer while it runs.
    // Setting the value it already has never gets here.
    enabledFlag = value;
    scenes().Refresh(*this);
}

bool Behaviour::isActiveAndEnabled() const
{
    return enabledFlag && gameObject().activeInHierarchy() && !gameObject().IsTemplate();
}

const Time& Behaviour::time() const { return scenes().time(); }

void Behaviour::Invoke(std::string_view method, double delay)
{
    scenes().scheduler().Invoke(*this, method, delay, false, 0.0);
}

void Behaviour::InvokeRepeating(std::string_view method, double firstDelay, double period)
{
    scenes().scheduler().Invoke(*this, method, firstDelay, true, period);
}

void Behaviour::CancelInvoke() { scenes().scheduler().CancelInvoke(*this); }

void Behaviour::CancelInvoke(std::string_view method) { scenes().scheduler().CancelInvoke(*this, method); }

bool Behaviour::IsInvoking() const { return scenes().scheduler().IsInvoking(*this); }

bool Behaviour::IsInvoking(std::string_view method) const { return scenes().scheduler().IsInvoking(*this, method); }

RoutineHandle Behaviour::StartCoroutine(Routine routine)
{
    return scenes().scheduler().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle routine) { scenes().scheduler().StopRoutine(routine); }

void Behaviour::StopAllCoroutines() { scenes().scheduler().StopRoutines(*this); }

} // namespace facility
