#include "engine/services/model/ModelData.hpp"

namespace facility {

std::string ModelData::NodePath(int node) const
{
    std::string path;
    // The reader refuses cycles, but a hand-made model is walked no further than its node count.
    for (std::size_t steps = 0; node >= 0 && static_cast<std::size_t>(node) < nodes.size() && steps < nodes.size();
         ++steps) {
        const ModelNode& current = nodes[static_cast<std::size_t>(node)];
        path = path.empty() ? current.name : current.name + "/" + path;
        node = current.parent;
    }
    return path;
}

int ModelData::FirstMeshNode() const
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].mesh >= 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace facility
