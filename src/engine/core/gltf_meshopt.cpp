// EXT_meshopt_compression: each compressed buffer view is decoded by meshoptimizer into the
// buffer the view falls back to; the file then reads as if it had never been compressed.
#include "engine/core/gltf_meshopt.h"

#include <meshoptimizer.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace e3d {

// Defined in gltf_read.cpp. The folder goes in as a pointer to a std::string behind a void*,
// because the same function is also handed to tinygltf as a file callback.
bool insideModelFolder(const std::string& path, void* folder);

namespace {

const char* kExt = "EXT_meshopt_compression";

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit digits; '=' stands
// in for digits with no byte behind them. The single byte 0x4D gives digits 19 and 16, so "TQ==".
std::string base64(const std::vector<unsigned char>& b) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes costs four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((b.size() + 2) / 3 * 4);
    for (size_t i = 0; i < b.size(); i += 3) {
        uint32_t v = uint32_t(b[i]) << 16;
        if (i + 1 < b.size()) v |= uint32_t(b[i + 1]) << 8;
        if (i + 2 < b.size()) v |= uint32_t(b[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < b.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < b.size() ? digits[v & 63] : '=';
    }
    return out;
}

// Decodes s from index from up to the first '=' or the end; a character outside the alphabet,
// white space included, makes it fail.
bool unbase64(const std::string& s, size_t from, std::vector<unsigned char>& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') break;
        else return false;
        // Bits already written out stay in acc and drift off the top. That is harmless, since
        // unsigned shifts discard them and the cast below keeps just the low eight.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // For "TQ==" acc is 19 * 64 + 16 = 1232 with 12 bits held; shifting right by 4 gives back
        // 0x4D, and the 4 bits left over are dropped at the end.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return true;
}

// The BIN chunk of a GLB (empty without one).
std::vector<unsigned char> binChunk(const unsigned char* bytes, size_t size) {
    // Needs at least 20 bytes, which readGlb has checked before it sets binary.
    uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, bytes + 12, 4);
    // 20 is the 12-byte file header plus the 8-byte header of the JSON chunk. The next chunk
    // starts on a multiple of four: a JSON length of 101 gives 121, rounded up to 124.
    size_t at = 20 + size_t(jsonLength);
    at = (at + 3) / 4 * 4;
    if (at + 8 > size) return {};
    uint32_t length = 0, type = 0;
    std::memcpy(&length, bytes + at, 4);
    std::memcpy(&type, bytes + at + 4, 4);
    // The length is compared with what remains after the chunk header, rather than added to at, so
    // a huge value cannot wrap past the check.
    if (type != 0x004E4942u || length > size - at - 8) return {};
    return {bytes + at + 8, bytes + at + 8 + length};
}

// The bytes buffer b of the file holds, as far as the file gives them (a fallback buffer has none).
bool bufferBytes(const nlohmann::json& doc, size_t b, const unsigned char* bytes, size_t size, bool binary,
                 const std::string& folder, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    const nlohmann::json& buf = doc["buffers"][b];
    const auto uri = buf.find("uri");
    // A buffer without an address is still a success: it is the BIN chunk when it is buffer 0 of a
    // binary file, otherwise it stays empty and bytesOf fills it with zeros.
    if (uri == buf.end() || !uri->is_string()) {
        if (binary && b == 0) out = binChunk(bytes, size);
        return true;
    }
    const std::string u = uri->get<std::string>();
    if (u.rfind("data:", 0) == 0) {
        const size_t comma = u.find(',');
        // When ";base64" is absent, find gives npos, which is greater than any comma position, so
        // data in another encoding is refused too.
        if (comma == std::string::npos || u.find(";base64", 0) > comma || !unbase64(u, comma + 1, out)) {
            error = "buffer " + std::to_string(b) + " has a damaged data address";
            return false;
        }
        return true;
    }
    std::string f = folder;
    const std::string path = folder + "/" + u;
    if (!insideModelFolder(path, &f)) {
        error = "buffer file '" + u + "' is outside the model's folder or not a plain file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// A negative, fractional or non-numeric value counts as absent and gives the fallback, so callers
// choose a fallback that is either harmless or fails their own range check.
size_t sizeField(const nlohmann::json& o, const char* key, size_t fallback) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_unsigned() ? it->get<size_t>() : fallback;
}

}  // namespace

bool usesMeshopt(const nlohmann::json& doc) {
    const auto views = doc.find("bufferViews");
    if (views == doc.end() || !views->is_array()) return false;
    for (const auto& v : *views) {
        const auto ext = v.find("extensions");
        if (ext != v.end() && ext->is_object() && ext->contains(kExt)) return true;
    }
    return false;
}

// Works on doc in place, view by view, so after a failure doc may be half converted and must be
// dropped, as readGlb does.
bool unpackMeshopt(nlohmann::json& doc, const unsigned char* bytes, size_t size, bool binary, const std::string& folder,
                   std::string& error) {
    if (!doc.contains("buffers") || !doc["buffers"].is_array()) {
        error = "compressed buffer views without buffers";
        return false;
    }
    const size_t bufferCount = doc["buffers"].size();
    std::map<size_t, std::vector<unsigned char>> data;  // every buffer's bytes, read once
    // Loads a buffer on first use and then hands out the same bytes, so views decoded into one
    // buffer add up. Pointers into a std::map survive later insertions, which lets in stay valid
    // while the target is fetched.
    auto bytesOf = [&](size_t b) -> std::vector<unsigned char>* {
        auto it = data.find(b);
        if (it != data.end()) return &it->second;
        std::vector<unsigned char> d;
        if (!bufferBytes(doc, b, bytes, size, binary, folder, d, error)) return nullptr;
        const size_t declared = sizeField(doc["buffers"][b], "byteLength", 0);
        if (d.size() < declared) d.resize(declared, 0);  // a fallback buffer: filled by decoding
        return &data.emplace(b, std::move(d)).first->second;
    };
    for (auto& view : doc["bufferViews"]) {
        if (!view.is_object() || !view.contains("extensions") || !view["extensions"].is_object() ||
            !view["extensions"].contains(kExt))
            continue;
        const nlohmann::json& e = view["extensions"][kExt];
        if (!e.is_object()) {
            error = "a compressed buffer view is damaged";
            return false;
        }
        // A missing index becomes bufferCount, which the range check below rejects.
        const size_t src = sizeField(e, "buffer", bufferCount), dst = sizeField(view, "buffer", bufferCount);
        const size_t srcOffset = sizeField(e, "byteOffset", 0), srcLength = sizeField(e, "byteLength", 0);
        const size_t stride = sizeField(e, "byteStride", 0), count = sizeField(e, "count", 0);
        const size_t dstOffset = sizeField(view, "byteOffset", 0), dstLength = sizeField(view, "byteLength", 0);
        const std::string mode = e.value("mode", std::string()), filter = e.value("filter", std::string("NONE"));
        // The limits on stride and count hold the product to 2^36 at most, so count * stride
        // cannot wrap in a 64-bit size_t.
        if (src >= bufferCount || dst >= bufferCount || stride == 0 || stride > 256 || count > (size_t(1) << 28) ||
            count * stride > dstLength) {
            error = "a compressed buffer view is damaged";
            return false;
        }
        std::vector<unsigned char>* in = bytesOf(src);
        if (!in) return false;
        if (srcOffset > in->size() || srcLength > in->size() - srcOffset) {
            error = "a compressed buffer view runs past its buffer";
            return false;
        }
        // Copied because source and target may be the same buffer, and decoding would then
        // overwrite its own input.
        const std::vector<unsigned char> packed(in->begin() + long(srcOffset), in->begin() + long(srcOffset + srcLength));
        std::vector<unsigned char>* out = bytesOf(dst);
        if (!out) return false;
        // The earlier check used the length the view claims; this one uses the bytes really held,
        // which is what bounds the decoder's writes.
        if (dstOffset > out->size() || count * stride > out->size() - dstOffset) {
            error = "a compressed buffer view runs past its buffer";
            return false;
        }
        unsigned char* target = out->data() + dstOffset;
        // Stays -1 when no branch takes the mode, stride and count, so an unknown combination ends
        // as an error.
        int rc = -1;
        if (mode == "ATTRIBUTES" && stride % 4 == 0) {
            rc = meshopt_decodeVertexBuffer(target, count, stride, packed.data(), packed.size());
            // Filters rewrite the decoded elements in place, so they run after a successful
            // decode. A filter whose stride does not fit falls through to the last branch and
            // fails: OCTAHEDRAL with stride 12, for example.
            if (rc == 0 && filter == "OCTAHEDRAL" && (stride == 4 || stride == 8)) meshopt_decodeFilterOct(target, count, stride);
            else if (rc == 0 && filter == "QUATERNION" && stride == 8) meshopt_decodeFilterQuat(target, count, stride);
            else if (rc == 0 && filter == "EXPONENTIAL") meshopt_decodeFilterExp(target, count, stride);
            else if (rc == 0 && filter != "NONE") rc = -1;
        } else if (mode == "TRIANGLES" && (stride == 2 || stride == 4) && count % 3 == 0) {
            // Here count is the number of indices, not triangles, and stride is the size of one
            // index in bytes.
            rc = meshopt_decodeIndexBuffer(target, count, stride, packed.data(), packed.size());
        } else if (mode == "INDICES" && (stride == 2 || stride == 4)) {
            rc = meshopt_decodeIndexSequence(target, count, stride, packed.data(), packed.size());
        }
        if (rc != 0) {
            error = "a compressed buffer view cannot be decoded";
            return false;
        }
        // The view's own buffer, offset and length now describe plain bytes. This comes last
        // because e refers into the object being erased.
        view["extensions"].erase(kExt);
    }
    // Every buffer the file held in a place of its own goes into the document.
    for (size_t b = 0; b < bufferCount; ++b) {
        nlohmann::json& buf = doc["buffers"][b];
        const bool embedded = buf.contains("uri") && buf["uri"].is_string() &&
                              buf["uri"].get<std::string>().rfind("data:", 0) == 0;
        // Left alone are buffers that no view touched and that are neither embedded nor the BIN
        // chunk; one named by file keeps its address. The BIN chunk must be embedded even if
        // untouched, because readGlb loads the result as text, which has no chunks.
        if (!data.count(b) && !(binary && b == 0 && !buf.contains("uri")) && !embedded) continue;
        std::vector<unsigned char>* d = bytesOf(b);
        if (!d) return false;
        buf["uri"] = "data:application/octet-stream;base64," + base64(*d);
        // The real size can exceed the declared one, for instance through padding at the end of
        // the BIN chunk, so the length is rewritten to match the embedded bytes.
        buf["byteLength"] = d->size();
        if (buf.contains("extensions") && buf["extensions"].is_object()) buf["extensions"].erase(kExt);
    }
    // The extension is no longer used anywhere in doc, so neither list may still name it; other
    // entries keep their order.
    for (const char* list : {"extensionsRequired", "extensionsUsed"}) {
        if (!doc.contains(list) || !doc[list].is_array()) continue;
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& x : doc[list])
            if (!(x.is_string() && x.get<std::string>() == kExt)) kept.push_back(x);
        doc[list] = kept;
    }
    return true;
}

}  // namespace e3d
