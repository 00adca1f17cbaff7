/*
 * Creates scene objects through the manager and keeps the chain from the root to the current
 * object in the path, whose last entry the other calls change. Object or Template must come first,
 * because the current object is read without a check for an empty path.
 */
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {

SceneBuilder& SceneBuilder::Object(std::string name)
{
    path.assign(1, &manager.CreateObject(std::move(name)));
    return *this;
}

SceneBuilder& SceneBuilder::Template(std::string name)
{
    path.assign(1, &manager.CreateTemplate(std::move(name)));
    return *this;
}

SceneBuilder& SceneBuilder::Child(std::string name)
{
    path.push_back(&manager.CreateObject(std::move(name), &current().transform()));
    return *this;
}

// Stops at the root, so the path never becomes empty here.
SceneBuilder& SceneBuilder::Up()
{
    if (path.size() > 1) {
        path.pop_back();
    }
    return *this;
}

SceneBuilder& SceneBuilder::Tag(std::string tag)
{
    current().SetTag(std::move(tag));
    return *this;
}

SceneBuilder& SceneBuilder::Layer(int layer)
{
    current().SetLayer(layer);
    return *this;
}

SceneBuilder& SceneBuilder::At(const Vector3& localPosition)
{
    current().transform().SetLocalPosition(localPosition);
    return *this;
}

SceneBuilder& SceneBuilder::Inactive()
{
    current().SetActive(false);
    return *this;
}

} // namespace facility::test
