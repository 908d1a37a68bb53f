// Unpacking glTF buffer views compressed with EXT_meshopt_compression (meshoptimizer's codecs)
// before tinygltf reads the file.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace e3d {

// True when some buffer view of doc is compressed.
bool usesMeshopt(const nlohmann::json& doc);

// Decodes every compressed buffer view of doc into the buffer it falls back to and puts each
// buffer's bytes into doc as an embedded (base64) buffer, so that doc reads as a plain text glTF
// file. bytes/size are the whole file (binary: a GLB, whose BIN chunk is buffer 0); buffers named
// by file are read from folder. False with error when the file is damaged.
bool unpackMeshopt(nlohmann::json& doc, const unsigned char* bytes, size_t size, bool binary, const std::string& folder,
                   std::string& error);

}  // namespace e3d
