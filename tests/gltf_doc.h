// A small glTF text document written by the tests themselves: accessors over one embedded
// (base64) buffer, and the nodes, meshes and materials given as JSON text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct GltfDoc {
    std::string bin;
    std::string views, accessors;
    int count = 0;

    // An accessor over raw bytes; extra is appended to the accessor's JSON (",\"normalized\":true").
    int add(const void* data, size_t bytes, int componentType, size_t elements, const char* type,
            const std::string& extra = "") {
        while (bin.size() % 4) bin.push_back('\0');
        const size_t offset = bin.size();
        bin.append(static_cast<const char*>(data), bytes);
        const std::string n = std::to_string(count);
        views += std::string(count ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(bytes) + "}";
        accessors += std::string(count ? "," : "") + "{\"bufferView\":" + n + ",\"componentType\":" +
                     std::to_string(componentType) + ",\"count\":" + std::to_string(elements) + ",\"type\":\"" + type +
                     "\"" + extra + "}";
        return count++;
    }
    int vec3(const std::vector<float>& v, const std::string& extra = "") {
        return add(v.data(), v.size() * 4, 5126, v.size() / 3, "VEC3", extra);
    }
    int vec2(const std::vector<float>& v) { return add(v.data(), v.size() * 4, 5126, v.size() / 2, "VEC2"); }
    int vec4(const std::vector<float>& v) { return add(v.data(), v.size() * 4, 5126, v.size() / 4, "VEC4"); }
    int indices(const std::vector<uint16_t>& v) { return add(v.data(), v.size() * 2, 5123, v.size(), "SCALAR"); }

    // The whole document; body holds "nodes", "meshes" and the rest, comma-separated, without braces.
    std::string text(const std::string& body) const {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string b64;
        for (size_t i = 0; i < bin.size(); i += 3) {
            uint32_t v = uint32_t(uint8_t(bin[i])) << 16;
            if (i + 1 < bin.size()) v |= uint32_t(uint8_t(bin[i + 1])) << 8;
            if (i + 2 < bin.size()) v |= uint32_t(uint8_t(bin[i + 2]));
            b64 += digits[(v >> 18) & 63];
            b64 += digits[(v >> 12) & 63];
            b64 += i + 1 < bin.size() ? digits[(v >> 6) & 63] : '=';
            b64 += i + 2 < bin.size() ? digits[v & 63] : '=';
        }
        std::string out = "{\"asset\":{\"version\":\"2.0\"}," + body;
        if (count)
            out += ",\"accessors\":[" + accessors + "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" +
                   std::to_string(bin.size()) + ",\"uri\":\"data:application/octet-stream;base64," + b64 + "\"}]";
        return out + "}";
    }
};
