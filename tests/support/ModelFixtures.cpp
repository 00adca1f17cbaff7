/*
 * Builds a small skinned and animated glTF model as JSON for tests, packs its numeric data into
 * base64 buffers, and turns the finished JSON into bytes. The model is assembled bottom up: raw
 * arrays become buffer views, views become accessors, and meshes, skin and animation then refer to
 * those accessors by plain index numbers. Because the indexes are written out by hand, the order
 * in which accessors and nodes are added is part of the design. The functions that add an accessor
 * later append to the same JSON arrays, so indexes already in use stay valid.
 */
#include "tests/support/ModelFixtures.hpp"

#include <cmath>
#include <cstring>
#include <string>

namespace facility::test {

namespace {

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit digits. A short
// last group is filled with zero bits, and '=' marks each byte that was not there: the single byte
// 0x4D gives the digits 19 and 16, so "TQ==". Empty input gives an empty text.
std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t a = bytes[i];
        const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t triple = (a << 16U) | (b << 8U) | c;
        text += digits[(triple >> 18U) & 63U];
        text += digits[(triple >> 12U) & 63U];
        text += i + 1 < bytes.size() ? digits[(triple >> 6U) & 63U] : '=';
        text += i + 2 < bytes.size() ? digits[triple & 63U] : '=';
    }
    return text;
}

// Appends the values to the buffer as one buffer view and returns the view's index.
template <typename T>
int AddView(nlohmann::json& model, std::vector<std::uint8_t>& buffer, const std::vector<T>& values)
{
    // glTF wants accessor data aligned to its component size. Padding to four bytes suits floats
    // even after an odd number of 16-bit values, and it must come before the offset is taken.
    while (buffer.size() % 4 != 0) {
        buffer.push_back(0);
    }
    const std::size_t offset = buffer.size();
    buffer.resize(offset + values.size() * sizeof(T));
    std::memcpy(buffer.data() + offset, values.data(), values.size() * sizeof(T));
    model["bufferViews"].push_back(
        nlohmann::json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    return static_cast<int>(model["bufferViews"].size()) - 1;
}

// The count is in whole elements, not numbers: 18 floats read as "VEC3" are 6 elements.
int AddAccessor(nlohmann::json& model, int view, int componentType, std::size_t count, const char* type)
{
    model["accessors"].push_back(
        nlohmann::json{{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(model["accessors"].size()) - 1;
}

constexpr int floatType = 5126;
constexpr int ushortType = 5123;

} // namespace

nlohmann::json SkinnedStripModel()
{
    nlohmann::json model;
    model["asset"]["version"] = "2.0";
    model["scene"] = 0;
    model["bufferViews"] = nlohmann::json::array();
    model["accessors"] = nlohmann::json::array();
    std::vector<std::uint8_t> buffer;
    const std::vector<float> positions = {-0.1F, 0, 0, 0.1F, 0, 0, -0.1F, 1, 0, 0.1F, 1, 0, -0.1F, 2, 0, 0.1F, 2, 0};
    std::vector<float> normals;
    for (int i = 0; i < 6; ++i) {
        normals.insert(normals.end(), {0.0F, 0.0F, 1.0F});
    }
    // Four joint slots per vertex. The values index the skin's own joint list, not the model's
    // nodes: 0 means node 1 and 1 means node 2.
    const std::vector<std::uint16_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Two triangles for each half, all counter-clockwise seen from +z, which agrees with the
    // normals.
    const std::vector<std::uint16_t> indices = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    // Matrices are column by column, so the translation sits in the last four numbers. The second
    // one moves by -1 in y to undo the rest position of "Tip": a top vertex at (0.1, 2) becomes
    // (0.1, 1) relative to the joint, and after the full turn it ends at (-1, 1.1).
    const std::vector<float> inverseBinds = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                                             1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    // A quaternion holds the sine and cosine of half the angle; for 90 degrees both are the square
    // root of 0.5. The order is x, y, z, w.
    const float half = std::sqrt(0.5F);
    const std::vector<float> times = {0.0F, 1.0F};
    const std::vector<float> rotations = {0, 0, 0, 1, 0, 0, half, half};

    // Each call adds one view and one accessor, so both get the same number, 0 to 7 in this order.
    // The primitive, skin and sampler below use these numbers; a new accessor belongs at the end.
    AddAccessor(model, AddView(model, buffer, positions), floatType, 6, "VEC3");
    AddAccessor(model, AddView(model, buffer, normals), floatType, 6, "VEC3");
    AddAccessor(model, AddView(model, buffer, joints), ushortType, 6, "VEC4");
    AddAccessor(model, AddView(model, buffer, weights), floatType, 6, "VEC4");
    AddAccessor(model, AddView(model, buffer, indices), ushortType, 12, "SCALAR");
    AddAccessor(model, AddView(model, buffer, inverseBinds), floatType, 2, "MAT4");
    AddAccessor(model, AddView(model, buffer, times), floatType, 2, "SCALAR");
    AddAccessor(model, AddView(model, buffer, rotations), floatType, 2, "VEC4");

    using nlohmann::json;
    // Must follow the last view, since the length and the base64 text are taken from the finished
    // buffer.
    model["buffers"] = json::array(
        {json{{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}});
    json red = {{"name", "Red"}};
    red["pbrMetallicRoughness"]["baseColorFactor"] = json::array({1.0, 0.1, 0.1, 1.0});
    model["materials"] = json::array({red});
    json primitive = {{"indices", 4}, {"material", 0}};
    primitive["attributes"] = {{"POSITION", 0}, {"NORMAL", 1}, {"JOINTS_0", 2}, {"WEIGHTS_0", 3}};
    json strip = {{"name", "Strip"}};
    strip["primitives"] = json::array({primitive});
    model["meshes"] = json::array({strip});
    json root = {{"name", "Root"}};
    root["children"] = json::array({2});
    json tip = {{"name", "Tip"}};
    tip["translation"] = json::array({0.0, 1.0, 0.0});
    // The positions here are the node numbers used by the root's children, the skin's joints, the
    // scene and the animation target.
    model["nodes"] = json::array({json{{"name", "Strip"}, {"mesh", 0}, {"skin", 0}}, root, tip});
    json skin = {{"inverseBindMatrices", 5}};
    skin["joints"] = json::array({1, 2});
    model["skins"] = json::array({skin});
    json scene;
    scene["nodes"] = json::array({0, 1});
    model["scenes"] = json::array({scene});
    json sampler = {{"input", 6}, {"output", 7}, {"interpolation", "LINEAR"}};
    json channel = {{"sampler", 0}};
    channel["target"] = {{"node", 2}, {"path", "rotation"}};
    json bend = {{"name", "bend"}};
    bend["extras"]["wrapMode"] = "Loop";
    bend["samplers"] = json::array({sampler});
    bend["channels"] = json::array({channel});
    model["animations"] = json::array({bend});
    return model;
}

namespace {

template <typename T>
int AddSeparateAccessor(nlohmann::json& model, const std::vector<T>& values, int componentType, const char* type)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    model["buffers"].push_back(
        nlohmann::json{{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bytes)}});
    // The new buffer is already the last one, hence size minus one. Without a byteOffset the view
    // starts at 0.
    model["bufferViews"].push_back(
        nlohmann::json{{"buffer", model["buffers"].size() - 1}, {"byteLength", bytes.size()}});
    // Numbers per element. Names other than "SCALAR" and "VEC3" count as four wide, so nine floats
    // as "VEC3" make 3 elements and eight as "VEC4" make 2.
    const std::size_t width = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC3" ? 3 : 4;
    return AddAccessor(model, static_cast<int>(model["bufferViews"].size()) - 1, componentType, values.size() / width,
                       type);
}

} // namespace

int AddFloatAccessor(nlohmann::json& model, const std::vector<float>& values, const char* type)
{
    return AddSeparateAccessor(model, values, floatType, type);
}

int AddShortAccessor(nlohmann::json& model, const std::vector<std::uint16_t>& values, const char* type)
{
    return AddSeparateAccessor(model, values, ushortType, type);
}

// The buffers are data URIs within the JSON, so these bytes are the whole model and need no file
// beside them.
std::vector<std::uint8_t> ModelBytes(const nlohmann::json& model)
{
    const std::string text = model.dump();
    return {text.begin(), text.end()};
}

} // namespace facility::test
